"""ezdxf's side of the fidelity tests: drawings made by ezdxf for us to read, and what
ezdxf sees in the drawings we write, printed as JSON.

  texts FILE..                       code page, TEXT values, audit messages: a line each
  coded VERSION (FILE CODEPAGE HEX).. for each triple a drawing with that text (UTF-8
                                     in hexadecimal, whatever the locale) in that code page
  dimensioned FILE LENGTH            a dimension LENGTH long and an anonymous block
                                     that nests the block NESTED
  summary FILE..                     audit messages, dimensions and anonymous references
                                     with their blocks, the *ACTIVE view: a line each
"""
import json
import sys

import ezdxf


def audit_messages(doc):
    return [error.message for error in doc.audit().errors]


def block_content(doc, name):
    if name not in doc.blocks:
        return None
    content = []
    for entity in doc.blocks[name]:
        if entity.dxftype() == "INSERT":
            content.append({"INSERT": entity.dxf.name, "content": block_content(doc, entity.dxf.name)})
        else:
            content.append(entity.dxftype())
    return sorted(content, key=json.dumps)


def texts(path):
    doc = ezdxf.readfile(path)
    values = [entity.dxf.text for entity in doc.modelspace().query("TEXT")]
    print(json.dumps({"codepage": doc.header.get("$DWGCODEPAGE", ""), "texts": values,
                      "audit": audit_messages(doc)}))


def coded(version, path, codepage, value):
    doc = ezdxf.new(version)
    doc.encoding = codepage
    doc.modelspace().add_text(bytes.fromhex(value).decode("utf-8"))
    doc.saveas(path)


def dimensioned(path, length):
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    msp.add_linear_dim(base=(0, 3), p1=(0, 0), p2=(float(length), 0)).render()
    nested = doc.blocks.new("NESTED")
    nested.add_circle((0, 0), 1)
    anonymous = doc.blocks.new_anonymous_block()
    anonymous.add_line((0, 0), (float(length), 0))
    anonymous.add_blockref("NESTED", (1, 1))
    msp.add_blockref(anonymous.name, (0, 10))
    doc.saveas(path)


def summary(path):
    doc = ezdxf.readfile(path)
    msp = doc.modelspace()
    dimensions = [{"block": d.dxf.get("geometry", ""), "dimstyle": d.dxf.get("dimstyle", ""),
                   "content": block_content(doc, d.dxf.get("geometry", ""))} for d in msp.query("DIMENSION")]
    anonymous = [{"block": i.dxf.name, "content": block_content(doc, i.dxf.name)}
                 for i in msp.query("INSERT") if i.dxf.name.startswith("*")]
    active = doc.viewports.get("*Active")[0]
    print(json.dumps({"audit": audit_messages(doc), "dimensions": dimensions, "anonymous": anonymous,
                      "view": {"center": list(active.dxf.center)[:2], "height": active.dxf.height,
                               "aspect": active.dxf.aspect_ratio},
                      "viewctr": list(doc.header.get("$VIEWCTR", (0, 0)))[:2],
                      "viewsize": doc.header.get("$VIEWSIZE", 0)}))


if __name__ == "__main__":
    command, arguments = sys.argv[1], sys.argv[2:]
    if command == "texts":
        for path in arguments:
            texts(path)
    elif command == "coded":
        for at in range(1, len(arguments), 3):
            coded(arguments[0], *arguments[at:at + 3])
    elif command == "dimensioned":
        dimensioned(arguments[0], arguments[1])
    elif command == "summary":
        for path in arguments:
            summary(path)
    else:
        sys.exit("unknown command " + command)
