#!/usr/bin/python3
"""Writes a project drawing with N components for the benchmarks.

usage: make_project.py N output.dxf

Per ten components: four relays with two contacts each, four terminals on
strips of fifty; every component carries three attributes and "RUR_VX"
identity, relays also budget data. One wire per component, one cable per
twenty-five, one manual connection per hundred, fifty components per page.
About one object in a hundred is made to break a rule, so the rule check
has findings to print at every size.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "demo"))
import vxproject as vx  # noqa: E402
from catalogue import KEYS  # noqa: E402

COMPONENTS_PER_PAGE = 50
COLUMNS, ROWS = 10, 5
CELL_W, CELL_H = 38.0, 50.0


def build(count):
    drawing = vx.ProjectDrawing()
    drawing.define_symbol("K-REL", ["RELACAO", "DESCRICAO", "FABRICANTE"], 10, 14)
    drawing.define_symbol("NA-K", ["RELACAO", "POSICAO_CTT", "DESCRICAO"], 6, 10)
    drawing.define_symbol("BORNE_PASS", ["REGUA", "NUMERO", "LIGACAO"], 4, 8)

    relay, contact, terminal = KEYS["relay"], KEYS["contact"], KEYS["terminal"]
    wire, cable = KEYS["wire"], KEYS["cable"]
    page = 0
    x0, layer = 0.0, ""
    for n in range(count):
        if n % COMPONENTS_PER_PAGE == 0:
            page += 1
            group = (page - 1) // 10 + 1
            x0, layer = drawing.add_page("F%04d" % page, "Folha %d" % page, group=group, page="%02d" % page)
        cell = n % COMPONENTS_PER_PAGE
        at = (x0 + 20 + (cell % COLUMNS) * CELL_W, 30 + (cell // COLUMNS) * CELL_H)
        kind = n % 10
        broken = n % 100 == 99
        if kind < 4:
            relation = "K%d" % (n // 10 * 4 + kind)
            drawing.place("K-REL", at, layer,
                          [("RELACAO", relation), ("DESCRICAO", "Rele auxiliar"), ("FABRICANTE", "FAB-A")],
                          [vx.component_identity(*relay), vx.budget(relay[0], 1)])
        elif kind < 6:
            relation = "K%d" % (n // 10 * 4 + kind - 4)
            drawing.place("NA-K", at, layer,
                          [("RELACAO", relation), ("POSICAO_CTT", "13-14"), ("DESCRICAO", "Contato NA")],
                          [vx.component_identity(*contact)])
        else:
            strip = "X%d" % (n // 50 + 1)
            number = "" if broken else str(n)
            drawing.place("BORNE_PASS", at, layer,
                          [("REGUA", strip), ("NUMERO", number), ("LIGACAO", "1")],
                          [vx.component_identity(*terminal)])
        x, y = at
        key = wire if not broken else KEYS["wire_missing"]
        drawing.wire([(x + 5, y - 5), (x + 5, y - 15), (x + 30, y - 15)], layer, key[0], key[1], "W%d" % n)
        if n % 25 == 0:
            key = cable if not broken else KEYS["cable_missing"]
            drawing.cable("C%d" % n, key[0], key[1], "CB-%d" % n, "3x2,5")
        if n % 100 == 0:
            drawing.manual_connection("CON_%d" % n)
    return drawing


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    build(int(sys.argv[1])).save(sys.argv[2])


if __name__ == "__main__":
    main()
