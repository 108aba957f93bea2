#!/usr/bin/python3
"""Writes layer_export_drawing.dxf, the drawing the layer-export tests read.

Page FL1 has its base layer, its three companions and a notes layer; FL2 is
another page. Block MOTOR nests ROTOR; UNUSED is referenced by nothing.
Every entity carries its own name in XData "TESTE" so the tests can tell
exactly which entities an export wrote.
usage: layer_export_fixture.py output.dxf
"""
import sys

import ezdxf

doc = ezdxf.new("R2018")
doc.appids.new("TESTE")
for name in ("FL1", "FL1$DE", "FL1$SELO", "FL1$FORMATO", "FL1$NOTAS", "FL2"):
    doc.layers.add(name)


def block(name, width, height, tags=()):
    definition = doc.blocks.new(name)
    definition.add_lwpolyline([(0, 0), (width, 0), (width, height), (0, height)], close=True)
    for i, tag in enumerate(tags):
        definition.add_attdef(tag, (0, height + 1 + 3 * i), dxfattribs={"height": 2.0})
    return definition


block("PAGINA_A3", 420, 297)
block("FORMATO_A3", 400, 277)
block("SELO_PADRAO", 180, 40, ["TITULO"])
block("DE_SETA", 10, 2, ["DESTINO"])
block("K-REL", 10, 14, ["RELACAO"])
block("ROTOR", 4, 4).add_circle((2, 2), 2)
block("MOTOR", 16, 16).add_blockref("ROTOR", (6, 6))
block("UNUSED", 5, 5)

msp = doc.modelspace()


def named(entity, name):
    entity.set_xdata("TESTE", [(1000, name)])
    return entity


def reference(name, block_name, at, layer, attributes=None):
    ref = msp.add_blockref(block_name, at, dxfattribs={"layer": layer})
    if attributes:
        ref.add_auto_attribs(attributes)
    return named(ref, name)


named(msp.add_line((0, 0), (100, 0), dxfattribs={"layer": "0"}), "line on 0")
named(msp.add_line((10, 10), (110, 60), dxfattribs={"layer": "FL1"}), "line on FL1")
reference("relay K1", "K-REL", (50, 100), "FL1", {"RELACAO": "K1"})
reference("motor M1", "MOTOR", (100, 100), "FL1")
reference("page frame", "PAGINA_A3", (0, 0), "FL1")
named(msp.add_text("nota", dxfattribs={"layer": "FL1", "height": 2.5, "insert": (20, 200)}), "text on FL1")
reference("frame", "FORMATO_A3", (10, 10), "FL1$FORMATO")
reference("title block", "SELO_PADRAO", (230, 10), "FL1$SELO", {"TITULO": "Folha 1"})
reference("sheet reference", "DE_SETA", (390, 270), "FL1$DE", {"DESTINO": "FL2"})
named(msp.add_circle((200, 150), 5, dxfattribs={"layer": "FL1$NOTAS"}), "circle on FL1$NOTAS")
reference("relay K2", "K-REL", (550, 100), "FL2", {"RELACAO": "K2"})
named(msp.add_line((500, 0), (600, 0), dxfattribs={"layer": "FL2"}), "line on FL2")

doc.saveas(sys.argv[1])
