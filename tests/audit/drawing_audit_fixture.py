#!/usr/bin/python3
"""Writes drawing_audit_fixture.dxf, the drawing the drawing-audit tests repair.

Model-space references are told apart by the x of their position:
  10 M-KEEP   main object (RUR_VX) whose RELACAO holds "K1": keeps it
  20 M-EMPTY  main object with an empty RELACAO: gets its default relation
  30 M-NONE   main object without attributes: gains an invisible RELACAO
  40 T-BARE   terminal without strip and number: gains both
  50 T-FULL   terminal with REGUA and NUMERO: left alone
  60 L-V2     panel-layout copy of virtual object V2: takes V2's new relation
  70 L-V1     panel-layout copy of V1, whose relation stands: left alone
  80 R-LIST   representation whose handle list holds a null and a duplicate
  90 C-CTR    page-control block with RUR_VX: never a component
Paper space holds a main object without a relation, which stays without one.
Virtual objects (entries of ESQ_VIRTUAL_VX, named after their role):
  V1 MOTOR   RELACAO Q1      keeps Q1
  V2 MOTOR   RELACAO Q1      clashes with V1: default relation
  V3 BORNE   RELACAO X9      terminal: loses the relation silently
  V4 NA-     RELACAO K7      contact: erased
  V5 MOTOR   no relation     gets a RELACAO record
  V6 MOTOR   TAG K1          K1 is M-KEEP's: replaced in the last step
usage: drawing_audit_fixture.py output.dxf
"""
import sys

import ezdxf

FF = "\x0c"

doc = ezdxf.new("R2018")
for app in ("RUR_VX", "RUR_LAYOUT_PAINEL", "RUR_VX_REPRESENTACAO_ESQ", "RUR_VX_ATT_VIRTUAL"):
    doc.appids.new(app)


def block(name, tags=()):
    definition = doc.blocks.new(name)
    definition.add_lwpolyline([(0, 0), (8, 0), (8, 8), (0, 8)], close=True)
    for i, tag in enumerate(tags):
        definition.add_attdef(tag, (0, 9 + 3 * i), dxfattribs={"height": 2.0})
    return definition


block("MOTOR", ["RELACAO"])
block("BORNE_SAK", ["REGUA", "NUMERO"])
block("PAINEL_MOTOR", ["RELACAO"])
block("REPRESENTACAO")
block("BLK_CTR_PAGINA")

msp = doc.modelspace()
psp = doc.layout("Layout1")

# Virtual objects first, so that the layout copies can name their handles.
virtual = doc.rootdict.add_new_dict("ESQ_VIRTUAL_VX")


def virtual_object(name, block_name, items):
    record = virtual.add_xrecord(name)
    record.reset([(1, name), (2, block_name)])
    record.set_xdata("RUR_VX_ATT_VIRTUAL", [(1000, tag + FF + value) for tag, value in items])
    return record


v1 = virtual_object("V1", "MOTOR", [("RELACAO", "Q1"), ("DESCRICAO", "motor")])
v2 = virtual_object("V2", "MOTOR", [("RELACAO", "Q1")])
virtual_object("V3", "BORNE_2", [("RELACAO", "X9"), ("REGUA", "X1"), ("NUMERO", "3")])
virtual_object("V4", "NA-13", [("RELACAO", "K7")])
virtual_object("V5", "MOTOR", [("DESCRICAO", "bomba")])
virtual_object("V6", "MOTOR", [("TAG", "K1")])


def insert(layout, name, x, attributes=(), xdata=()):
    reference = layout.add_blockref(name, (x, 0))
    for tag, text in attributes:
        reference.add_attrib(tag, text, (x, 10), dxfattribs={"height": 2.0})
    for app, items in xdata:
        reference.set_xdata(app, items)
    return reference


main = ("RUR_VX", [(1000, "MOT-1" + FF + "IEC")])
insert(msp, "MOTOR", 10, [("RELACAO", "K1")], [main])
insert(msp, "MOTOR", 20, [("RELACAO", "")], [main])
insert(msp, "MOTOR", 30, [], [main])
insert(msp, "BORNE_SAK", 40)
insert(msp, "BORNE_SAK", 50, [("REGUA", "X1"), ("NUMERO", "1")])
insert(msp, "PAINEL_MOTOR", 60, [("RELACAO", "Q1")], [("RUR_LAYOUT_PAINEL", [(1000, v2.dxf.handle)])])
insert(msp, "PAINEL_MOTOR", 70, [("RELACAO", "Q1")], [("RUR_LAYOUT_PAINEL", [(1000, v1.dxf.handle)])])
insert(msp, "REPRESENTACAO", 80, [], [("RUR_VX_REPRESENTACAO_ESQ",
                                       [(1000, v1.dxf.handle), (1000, "0"), (1000, v2.dxf.handle),
                                        (1000, v1.dxf.handle), (1000, "")])])
insert(msp, "BLK_CTR_PAGINA", 90, [], [main])
insert(psp, "MOTOR", 10, [], [main])

doc.saveas(sys.argv[1])
