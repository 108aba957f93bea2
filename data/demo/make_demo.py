#!/usr/bin/python3
"""Writes the demo project drawings.

usage: make_demo.py output-folder

demo.dxf breaks each of the fifteen consistency rules at least once;
demo_limpo.dxf is the same project without the faults, so the rule check
finds nothing in it. Both open with demo.lsp and the demo database.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vxproject as vx  # noqa: E402
from catalogue import KEYS  # noqa: E402

STEP = 60.0  # spacing of symbols: wide enough that no two of them overlap


def symbols(drawing):
    drawing.define_symbol("Q-DISJ", ["RELACAO", "DESCRICAO", "FABRICANTE"], 10, 16)
    drawing.define_symbol("M-MOTOR", ["RELACAO", "DESCRICAO", "FABRICANTE"], 16, 16)
    drawing.define_symbol("K-REL", ["RELACAO", "DESCRICAO", "FABRICANTE"], 10, 14)
    drawing.define_symbol("H-LAMP", ["DESCRICAO"], 8, 8)
    drawing.define_symbol("NA-K", ["RELACAO", "POSICAO_CTT"], 6, 10)
    drawing.define_symbol("NF-K", ["RELACAO", "POSICAO_CTT"], 6, 10)
    drawing.define_symbol("BT-NA", ["RELACAO", "DESCRICAO"], 8, 10)
    drawing.define_symbol("BORNE_PASS", ["REGUA", "NUMERO"], 4, 8)
    drawing.define_symbol("BORNE_TERRA", ["REGUA", "NUMERO"], 4, 8)
    drawing.define_symbol("ACESS_PLACA", ["DESCRICAO"], 6, 4)


def component(drawing, block, at, layer, kind, relation, extra=(), description="", maker="FAB-A"):
    attributes = [("RELACAO", relation), ("DESCRICAO", description), ("FABRICANTE", maker)]
    return drawing.place(block, at, layer, attributes, [vx.component_identity(*KEYS[kind])] + list(extra))


def power_page(drawing, clean):
    x0, layer = drawing.add_page("1", "Potencia", group=1, page="01")
    y = 200.0
    component(drawing, "Q-DISJ", (x0 + 40, y), layer, "breaker", "Q1", [vx.budget(KEYS["breaker"][0], 1)],
              "Disjuntor motor")
    component(drawing, "K-REL", (x0 + 40 + STEP, y), layer, "relay", "K1",
              [vx.budget(KEYS["relay"][0], 2), vx.accessories(KEYS["accessory"][1], KEYS["accessory"][0])],
              "Contator principal")
    component(drawing, "M-MOTOR", (x0 + 40 + 2 * STEP, y), layer, "motor", "M1", [vx.budget(KEYS["motor"][0], 3)],
              "Motor bomba")
    # An accessory placed on its own, counted in the budget.
    drawing.place("ACESS_PLACA", (x0 + 40 + 3 * STEP, y), layer, [("DESCRICAO", "Placa")],
                  [vx.placed_accessory(KEYS["accessory"][0], 4, 2)])
    if clean:
        return
    y = 120.0
    # 1009: a component whose catalogue row was deleted.
    component(drawing, "M-MOTOR", (x0 + 40, y), layer, "component_missing", "M2", description="Motor retirado")
    # 1101: an accessory link to a deleted catalogue row.
    component(drawing, "K-REL", (x0 + 40 + STEP, y), layer, "relay", "K2",
              [vx.accessories(KEYS["accessory_missing"][1], KEYS["accessory_missing"][0])], "Contator")
    # 1100: an accessory from another maker than the component's.
    component(drawing, "K-REL", (x0 + 40 + 2 * STEP, y), layer, "relay", "K3",
              [vx.accessories(KEYS["accessory_other_maker"][1], KEYS["accessory_other_maker"][0])], "Contator")
    # 1006: a motor drawn over another on the same layer.
    component(drawing, "M-MOTOR", (x0 + 40 + 3 * STEP, y), layer, "motor", "M3", description="Motor ventilador")
    component(drawing, "M-MOTOR", (x0 + 44 + 3 * STEP, y + 4), layer, "motor", "M4", description="Motor exaustor")


def control_page(drawing, clean):
    x0, layer = drawing.add_page("2", "Comando", group=2, page="02")
    y = 200.0
    # Contacts and push-buttons share their coil's relation; that is no duplicate.
    drawing.place("NA-K", (x0 + 40, y), layer, [("RELACAO", "K1"), ("POSICAO_CTT", "13-14")],
                  [vx.component_identity(*KEYS["contact"])])
    drawing.place("NF-K", (x0 + 40 + STEP, y), layer, [("RELACAO", "K1"), ("POSICAO_CTT", "21-22")],
                  [vx.component_identity(*KEYS["contact"])])
    drawing.place("BT-NA", (x0 + 40 + 2 * STEP, y), layer, [("RELACAO", "S1"), ("DESCRICAO", "Liga")],
                  [vx.component_identity(*KEYS["pushbutton"])])
    drawing.place("BT-NA", (x0 + 40 + 3 * STEP, y), layer, [("RELACAO", "S1"), ("DESCRICAO", "Liga (porta)")],
                  [vx.component_identity(*KEYS["pushbutton"])])
    component(drawing, "K-REL", (x0 + 40 + 4 * STEP, y), layer, "relay", "K5", [vx.budget(KEYS["relay"][0], 2)],
              "Rele auxiliar")

    wires = [("W1", "wire"), ("W2", "wire"), ("W3", "wire")]
    if not clean:
        # 1007: a wire deleted from the catalogue; 2000: two wires of one key kept
        # out of the wire list give one finding.
        wires += [("W4", "wire_missing"), ("W5", "wire_unlisted"), ("W6", "wire_unlisted")]
    for i, (name, kind) in enumerate(wires):
        x = x0 + 40 + i * STEP
        drawing.wire([(x, 150), (x, 130), (x + 30, 130)], layer, *KEYS[kind], name)

    if clean:
        return
    y = 60.0
    # 1000: a relation left empty (215) and an object without relation attribute (216).
    component(drawing, "K-REL", (x0 + 40, y), layer, "relay", "", description="Rele sem relacao")
    drawing.place("H-LAMP", (x0 + 40 + STEP, y), layer, [("DESCRICAO", "Sinaleiro")],
                  [vx.component_identity(*KEYS["lamp"])])
    # 1005: a second relay named K5.
    component(drawing, "K-REL", (x0 + 40 + 2 * STEP, y), layer, "relay", "K5", description="Rele repetido")


def terminal_page(drawing, clean):
    x0, layer = drawing.add_page("3", "Bornes", group=3, page="03")
    terminal = [vx.component_identity(*KEYS["terminal"])]
    for i in range(4):
        drawing.place("BORNE_PASS", (x0 + 40 + i * STEP, 200), layer, [("REGUA", "X1"), ("NUMERO", str(i + 1))],
                      terminal)
    drawing.place("BORNE_TERRA", (x0 + 40 + 4 * STEP, 200), layer, [("REGUA", "X1"), ("NUMERO", "PE")], terminal)
    if clean:
        return
    y = 120.0
    # 1001 and 1002: terminals missing their number or their strip attribute.
    drawing.place("BORNE_PASS", (x0 + 40, y), layer, [("REGUA", "X1")], terminal)
    drawing.place("BORNE_PASS", (x0 + 40 + STEP, y), layer, [("NUMERO", "5")], terminal)
    # 1003: a blank number; 1004: number 2 used again (on another strip too).
    drawing.place("BORNE_PASS", (x0 + 40 + 2 * STEP, y), layer, [("REGUA", "X2"), ("NUMERO", "   ")], terminal)
    drawing.place("BORNE_PASS", (x0 + 40 + 3 * STEP, y), layer, [("REGUA", "X2"), ("NUMERO", "2")], terminal)


def dictionaries(drawing, clean):
    drawing.cable("CB1", *KEYS["cable"], "CB-01", "Cabo motor M1")
    drawing.manual_connection("CON_1")
    drawing.virtual_object("V1", "K-REL", *KEYS["relay"], "K10", 5)
    drawing.virtual_object("V2", "NA-K", *KEYS["contact"], "K10", 6)
    if clean:
        return
    # 1008: a cable deleted from the catalogue; 3000: a cable kept out of its list.
    drawing.cable("CB2", *KEYS["cable_missing"], "CB-02", "Cabo retirado")
    drawing.cable("CB3", *KEYS["cable_unlisted"], "CB-03", "Cabo de reserva")
    # 2050: the Lisp code answers differently for the two modes of this entry.
    drawing.manual_connection("CON_2")


def build(clean):
    drawing = vx.ProjectDrawing()
    symbols(drawing)
    drawing.add_page("CAPA", "Projeto demonstracao", cover=True)
    drawing.add_page("INDICE", "Indice", index=True)
    power_page(drawing, clean)
    control_page(drawing, clean)
    terminal_page(drawing, clean)
    dictionaries(drawing, clean)
    return drawing


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    build(clean=False).save(os.path.join(folder, "demo.dxf"))
    build(clean=True).save(os.path.join(folder, "demo_limpo.dxf"))


if __name__ == "__main__":
    main()
