"""A drawing with attributes, XData under several applications, nested dictionaries
and Xrecords. "make <path> <dxfversion>" writes it with ezdxf; "verify <path>" reads a
copy with ezdxf and checks every value (exit 1 with the first difference)."""
import sys
import ezdxf

VX = [(1000, "CAT\x0cSTD"), (1070, 3), (1040, 2.5), (1071, 70000), (1010, (1.0, 2.0, 3.0))]
WIRE = [(1002, "{"), (1000, "w1"), (1002, "}")]
ENTRY = [(1, "x"), (2, "NA-1"), (10, (1.0, 2.0, 3.0)), (70, 5), (40, 1.5)]
INNER = [(1, "inner"), (300, "Ação")]


def make(path, version):
    doc = ezdxf.new(version)
    for app in ("RUR_VX", "RUR_VX_WIRE", "RUR_VX_CAPA"):
        doc.appids.new(app)
    page = doc.layers.add("PAGE1", color=3)
    page.set_xdata("RUR_VX_CAPA", [(1000, "cover")])
    block = doc.blocks.new("BORNE1", base_point=(0, 0))
    block.add_circle((0, 0), 1)
    block.add_attdef("NUMERO", (1, 0), text="0", dxfattribs={"height": 2.0, "prompt": "Number?"})
    block.add_attdef("REGUA", (1, -3), text="", dxfattribs={"flags": 1})
    msp = doc.modelspace()
    ref = msp.add_blockref("BORNE1", (10, 20), dxfattribs={"layer": "PAGE1", "rotation": 90, "xscale": 2, "yscale": 2})
    ref.add_auto_attribs({"NUMERO": "12", "REGUA": "X1"})
    ref.set_xdata("RUR_VX", VX)
    ref.set_xdata("RUR_VX_WIRE", WIRE)
    msp.add_text("Ação 1", dxfattribs={"height": 2.5, "layer": "PAGE1"}).set_placement((5, 5))
    msp.add_lwpolyline([(0, 0), (10, 0), (10, 5)], close=True)
    msp.add_ellipse((0, 0), major_axis=(4, 0), ratio=0.5)
    msp.add_point((7, 7), dxfattribs={"layer": "VX_FREEZE"})
    virtual = doc.rootdict.add_new_dict("ESQ_VIRTUAL_VX")
    virtual.add_xrecord("E1").extend(ENTRY)
    virtual.add_new_dict("INNER").add_xrecord("I1").extend(INNER)
    doc.saveas(path)


def fail(message):
    print(message)
    sys.exit(1)


def same(tags, expected):
    got = [(code, tuple(value) if hasattr(value, "x") else value) for code, value in tags]
    want = [(code, tuple(value) if isinstance(value, tuple) else value) for code, value in expected]
    return got == want


def verify(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    if auditor.has_errors:
        fail("audit errors: %s" % [str(e.message) for e in auditor.errors])
    page = doc.layers.get("PAGE1")
    if page.dxf.color != 3 or not same(page.get_xdata("RUR_VX_CAPA"), [(1000, "cover")]):
        fail("layer PAGE1 lost colour or XData")
    refs = [e for e in doc.modelspace() if e.dxftype() == "INSERT"]
    if len(refs) != 1:
        fail("expected one block reference, found %d" % len(refs))
    ref = refs[0]
    if ref.dxf.name != "BORNE1" or tuple(ref.dxf.insert) != (10, 20, 0) or ref.dxf.rotation != 90 or ref.dxf.xscale != 2:
        fail("block reference placement changed")
    values = {a.dxf.tag: (a.dxf.text, a.is_invisible) for a in ref.attribs}
    if values != {"NUMERO": ("12", False), "REGUA": ("X1", True)}:
        fail("attributes changed: %r" % values)
    if not same(ref.get_xdata("RUR_VX"), VX) or not same(ref.get_xdata("RUR_VX_WIRE"), WIRE):
        fail("XData changed: %r / %r" % (ref.get_xdata("RUR_VX"), ref.get_xdata("RUR_VX_WIRE")))
    prompts = {d.dxf.tag: d.dxf.prompt for d in doc.blocks.get("BORNE1") if d.dxftype() == "ATTDEF"}
    if prompts.get("NUMERO") != "Number?":
        fail("attribute definition prompt lost: %r" % prompts)
    texts = [e.dxf.text for e in doc.modelspace() if e.dxftype() == "TEXT"]
    if texts != ["Ação 1"]:
        fail("text changed: %r" % texts)
    types = sorted(e.dxftype() for e in doc.modelspace())
    if types != ["ELLIPSE", "INSERT", "LWPOLYLINE", "POINT", "TEXT"]:
        fail("model space holds %r" % types)
    virtual = doc.rootdict.get("ESQ_VIRTUAL_VX")
    if not same(virtual.get("E1").tags, ENTRY):
        fail("Xrecord E1 changed: %r" % list(virtual.get("E1").tags))
    if not same(virtual.get("INNER").get("I1").tags, INNER):
        fail("nested Xrecord changed: %r" % list(virtual.get("INNER").get("I1").tags))
    print("OK")


if sys.argv[1] == "make":
    make(sys.argv[2], sys.argv[3])
else:
    verify(sys.argv[2])
