"""Compares our pieces of an exploded lightweight polyline with ezdxf's own.

Usage: ezdxf_explode.py POLYLINE_DXF PIECES_DXF
Prints "pieces N" and exits 0 when the pieces of the one LWPOLYLINE in the first
drawing (ezdxf's virtual entities) match the entities of the second in order, type,
geometry and common properties; otherwise prints each difference and exits 1.
"""
import math
import sys

import ezdxf
from ezdxf.math import Vec3


def close(a, b):
    return Vec3(a).isclose(Vec3(b), abs_tol=1e-9)


def angle_close(a, b):
    d = (a - b) % 360
    return min(d, 360 - d) < 1e-7


def main():
    polyline = next(iter(ezdxf.readfile(sys.argv[1]).modelspace().query("LWPOLYLINE")))
    theirs = list(polyline.virtual_entities())
    ours = list(ezdxf.readfile(sys.argv[2]).modelspace())
    problems = []
    if len(theirs) != len(ours):
        problems.append(f"{len(ours)} pieces, ezdxf makes {len(theirs)}")
    for i, (mine, expected) in enumerate(zip(ours, theirs)):
        where = f"piece {i} ({expected.dxftype()})"
        if mine.dxftype() != expected.dxftype():
            problems.append(f"{where}: is {mine.dxftype()}")
            continue
        # ezdxf's pieces leave out the thickness, and its lines the extrusion direction
        # (their points are in world coordinates either way); ours keep both
        for name in ("layer", "color", "linetype", "lineweight"):
            if mine.dxf.get(name) != expected.dxf.get(name):
                problems.append(f"{where}: {name} {mine.dxf.get(name)!r}, ezdxf {expected.dxf.get(name)!r}")
        if mine.dxftype() == "LINE":
            for name in ("start", "end"):
                if not close(mine.dxf.get(name), expected.dxf.get(name)):
                    problems.append(f"{where}: {name} {mine.dxf.get(name)}, ezdxf {expected.dxf.get(name)}")
        else:
            if not close(mine.dxf.extrusion, expected.dxf.extrusion):
                problems.append(f"{where}: extrusion {mine.dxf.extrusion}, ezdxf {expected.dxf.extrusion}")
            if not close(mine.dxf.center, expected.dxf.center):
                problems.append(f"{where}: centre {mine.dxf.center}, ezdxf {expected.dxf.center}")
            if not math.isclose(mine.dxf.radius, expected.dxf.radius, abs_tol=1e-9):
                problems.append(f"{where}: radius {mine.dxf.radius}, ezdxf {expected.dxf.radius}")
            for name in ("start_angle", "end_angle"):
                if not angle_close(mine.dxf.get(name), expected.dxf.get(name)):
                    problems.append(f"{where}: {name} {mine.dxf.get(name)}, ezdxf {expected.dxf.get(name)}")
    for problem in problems:
        print(problem)
    print(f"pieces {len(ours)}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
