#!/usr/bin/python3
"""Prints, as JSON, what ezdxf sees in an exported drawing: its audit errors,
its version, the names (XData "TESTE") of its model-space entities in order and
its block definitions other than layouts and anonymous blocks.
usage: layer_export_inspect.py drawing.dxf"""
import json
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
entities = []
for entity in doc.modelspace():
    name = ""
    if entity.has_xdata("TESTE"):
        name = entity.get_xdata("TESTE")[0][1]
    entities.append(name)
blocks = sorted(b.name for b in doc.blocks if not b.name.startswith("*"))
print(json.dumps({"errors": len(auditor.errors), "version": doc.dxfversion, "entities": entities,
                  "blocks": blocks}))
