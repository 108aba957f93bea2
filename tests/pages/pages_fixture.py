#!/usr/bin/python3
"""Writes pages.dxf, the drawing the page tests read.

Three pages side by side: the cover CAPA (its base layer carries
"RUR_VX_CAPA"), P1 (current at start) and P2, each with its four layers, plus
a layer of another page (P3, no companions). Every entity carries its own
name in XData "TESTE" so the tests can find it.
usage: pages_fixture.py output.dxf
"""
import sys

import ezdxf

doc = ezdxf.new("R2018")
doc.appids.new("TESTE")
doc.appids.new("RUR_VX_CAPA")
for base in ("CAPA", "P1", "P2"):
    layer = doc.layers.add(base)
    for suffix in ("$DE", "$FORMATO", "$SELO"):
        doc.layers.add(base + suffix)
doc.layers.get("CAPA").set_xdata("RUR_VX_CAPA", [(1000, "Capa")])
doc.layers.add("P3")
doc.header["$CLAYER"] = "P1"

relay = doc.blocks.new("K-REL")
relay.add_lwpolyline([(0, 0), (10, 0), (10, 20), (0, 20)], close=True)
relay.add_attdef("RELACAO", (12, 0), dxfattribs={"height": 2.0})

msp = doc.modelspace()


def named(entity, name):
    entity.set_xdata("TESTE", [(1000, name)])
    return entity


named(msp.add_text("Projeto", dxfattribs={"layer": "CAPA", "height": 10, "insert": (100, 150)}), "cover title")
named(msp.add_circle((600, 150), 20, dxfattribs={"layer": "P1"}), "circle on P1")
named(msp.add_text("Folha 1", dxfattribs={"layer": "P1$SELO", "height": 3, "insert": (800, 20)}), "title on P1$SELO")
named(msp.add_line((1000, 0), (1100, 50), dxfattribs={"layer": "P2"}), "line on P2")
named(msp.add_text("I", dxfattribs={"layer": "P2", "height": 1, "width": 1, "insert": (1200, 200)}), "narrow text on P2")
ref = msp.add_blockref("K-REL", (1300, 100), dxfattribs={"layer": "P2", "xscale": 2, "yscale": 3})
ref.add_auto_attribs({"RELACAO": "K1"})
named(ref, "relay on P2")
named(msp.add_line((0, -50), (10, -50), dxfattribs={"layer": "0"}), "line on 0")
named(msp.add_point((1500, 100), dxfattribs={"layer": "P2"}), "point on P2")

doc.saveas(sys.argv[1])
