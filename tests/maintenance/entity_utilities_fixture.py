#!/usr/bin/python3
"""Writes entity_utilities_points.dxf for the entity-utility tests.

Model space in this order: a point on VX_FREEZE at x 1, a point on layer 0 at
x 2, a line on VX_FREEZE, a point on vx_freeze (other case) at x 3, a circle,
a point on VX_FREEZE at x 4. Every entity carries its name in XData "TESTE".
usage: entity_utilities_fixture.py output.dxf
"""
import sys

import ezdxf

doc = ezdxf.new("R2018")
doc.appids.new("TESTE")
doc.layers.add("VX_FREEZE")
msp = doc.modelspace()


def named(entity, name):
    entity.set_xdata("TESTE", [(1000, name)])


named(msp.add_point((1, 0), dxfattribs={"layer": "VX_FREEZE"}), "P1")
named(msp.add_point((2, 0), dxfattribs={"layer": "0"}), "P-OTHER")
named(msp.add_line((0, 0), (5, 5), dxfattribs={"layer": "VX_FREEZE"}), "LINE")
named(msp.add_point((3, 0), dxfattribs={"layer": "vx_freeze"}), "P2")
named(msp.add_circle((0, 0), 1), "CIRCLE")
named(msp.add_point((4, 0), dxfattribs={"layer": "VX_FREEZE"}), "P3")

doc.saveas(sys.argv[1])
