"""Checks drawings written by the drawing database with ezdxf.

Each line of the manifest names an original drawing and our copy of it, separated by a
tab. The copy must load with no audit errors and, when ezdxf reads the original too,
hold the same entities, layers, blocks, XData and dictionaries. Prints one line per
pair: "OK <copy>" or "FAIL <copy>: <reason>".
"""
import sys
import ezdxf


def norm(value):
    if isinstance(value, float):
        return float("%.9g" % value)
    if isinstance(value, (tuple, list)) or hasattr(value, "x"):
        return tuple(norm(v) for v in value)
    return value


def tags(entity_tags):
    return [(t.code, norm(t.value)) for t in entity_tags]


def xdata_of(entity):
    if not entity.xdata:
        return []
    return sorted((entity.dxftype(), app, repr(tags(t))) for app, t in entity.xdata.data.items())


def dictionary(doc, d, depth=0):
    out = {}
    if depth > 8:
        return out
    for name, value in d.items():
        if isinstance(value, str):
            value = doc.entitydb.get(value)
        if value is None:
            out[name] = None
        elif value.dxftype() == "DICTIONARY":
            out[name] = dictionary(doc, value, depth + 1)
        elif value.dxftype() == "XRECORD":
            out[name] = repr(tags(value.tags))
        else:
            out[name] = value.dxftype()
    return out


INVALID_IN_NAMES = set('<>/\\":;?*|=\'')


def layer_name(name):
    """Our writer replaces characters that names may not hold with "_"."""
    return "".join("_" if c in INVALID_IN_NAMES else c for c in name).lower()


def summary(doc):
    entities = sorted(e.dxftype() for e in doc.modelspace())
    layers = sorted(layer_name(layer.dxf.name) for layer in doc.layers)
    blocks = {}
    for block in doc.blocks:
        name = block.name.lower()
        if name.startswith("*paper_space") or name.startswith("*model_space"):
            continue
        blocks[name] = sorted(e.dxftype() for e in block)
    xdata = []
    for layout in [doc.modelspace()] + [b for b in doc.blocks]:
        for e in layout:
            xdata += xdata_of(e)
            if e.dxftype() == "INSERT":
                for a in e.attribs:
                    xdata += xdata_of(a)
                    xdata.append(("ATTRIB", a.dxf.tag, a.dxf.text))
    for layer in doc.layers:
        xdata += xdata_of(layer)
    objects = dictionary(doc, doc.rootdict)
    return {"entities": entities, "layers": layers, "blocks": blocks, "xdata": sorted(xdata), "objects": objects}


def check(original, copy):
    try:
        doc = ezdxf.readfile(copy)
    except Exception as error:  # noqa: BLE001 - any failure to read is the finding
        return "ezdxf cannot read it: %s" % error
    ours = summary(doc)   # before the audit, which may change what it finds
    auditor = doc.audit()
    if auditor.has_errors:
        return "audit errors: %s" % "; ".join(str(e.message) for e in auditor.errors[:5])
    try:
        theirs = summary(ezdxf.readfile(original))
    except Exception:  # noqa: BLE001 - an original ezdxf cannot read is not compared
        return None
    for key in ours:
        if ours[key] != theirs[key]:
            return "%s differ: %s" % (key, difference(ours[key], theirs[key]))
    return None


def difference(ours, theirs):
    if isinstance(ours, dict) and isinstance(theirs, dict):
        for name in sorted(set(ours) | set(theirs)):
            if ours.get(name) != theirs.get(name):
                return "[%s] %s" % (name, difference(ours.get(name), theirs.get(name)))
    if isinstance(ours, list) and isinstance(theirs, list):
        return "only ours %.300r, only original %.300r" % (
            [x for x in ours if x not in theirs], [x for x in theirs if x not in ours])
    return "ours %.300r, original %.300r" % (ours, theirs)


def main():
    for line in open(sys.argv[1], encoding="utf-8"):
        original, copy = line.rstrip("\n").split("\t")
        problem = check(original, copy)
        print(("FAIL %s: %s" % (copy, problem)) if problem else ("OK %s" % copy), flush=True)


main()
