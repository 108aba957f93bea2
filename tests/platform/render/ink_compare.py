"""Compares our pictures of drawings with ezdxf's drawing add-on (matplotlib).

usage: ink_compare.py MANIFEST [WORKERS]
MANIFEST lines: name <TAB> drawing.dxf <TAB> our.png <TAB> layers ("|"-joined; empty: all)
Prints "name<TAB>agreement" per drawing, agreement being the harmonic mean of the
share of each picture's ink within 3 pixels of the other's ink, both cropped to
their ink and scaled to 400 x 400.
"""
import multiprocessing
import sys

import numpy
from PIL import Image

SIZE = 400
REACH = 3
# A pixel is ink when some channel is this far from the white background.
INK_THRESHOLD = 48

_figure = None
_axes = None


def ink_mask(rgb):
    return (255 - rgb[:, :, :3].astype(numpy.int16)).max(axis=2) > INK_THRESHOLD


def normalised(mask):
    rows = numpy.flatnonzero(mask.any(axis=1))
    columns = numpy.flatnonzero(mask.any(axis=0))
    if rows.size == 0:
        return None
    cropped = mask[rows[0]:rows[-1] + 1, columns[0]:columns[-1] + 1]
    image = Image.fromarray(cropped.astype(numpy.uint8) * 255).resize((SIZE, SIZE), Image.BILINEAR)
    return numpy.asarray(image) > 0


def dilated(mask):
    grown = mask.copy()
    for dy in range(-REACH, REACH + 1):
        for dx in range(-REACH, REACH + 1):
            if dx * dx + dy * dy > REACH * REACH:
                continue
            shifted = numpy.zeros_like(mask)
            shifted[max(dy, 0):SIZE + min(dy, 0), max(dx, 0):SIZE + min(dx, 0)] = \
                mask[max(-dy, 0):SIZE + min(-dy, 0), max(-dx, 0):SIZE + min(-dx, 0)]
            grown |= shifted
    return grown


def agreement(ours, theirs):
    if ours is None or theirs is None:
        return 1.0 if ours is None and theirs is None else 0.0
    share_ours = (ours & dilated(theirs)).sum() / ours.sum()
    share_theirs = (theirs & dilated(ours)).sum() / theirs.sum()
    if share_ours + share_theirs == 0:
        return 0.0
    return 2 * share_ours * share_theirs / (share_ours + share_theirs)


def start_worker():
    global _figure, _axes
    import matplotlib
    matplotlib.use("Agg")
    from matplotlib.figure import Figure
    from matplotlib.backends.backend_agg import FigureCanvasAgg
    _figure = Figure(figsize=(8, 8), dpi=100)
    FigureCanvasAgg(_figure)
    _axes = _figure.add_axes([0, 0, 1, 1])


def emptied_axes():
    """The one axes, without the last drawing: making axes anew costs more than drawing."""
    from matplotlib.transforms import Bbox
    for artists in (_axes.collections, _axes.lines, _axes.patches, _axes.texts, _axes.images):
        for artist in list(artists):
            artist.remove()
    _axes.dataLim = Bbox.null()
    _axes.ignore_existing_data_limits = True
    return _axes


def ezdxf_picture(path, layers):
    import ezdxf
    from ezdxf.addons.drawing import Frontend, RenderContext
    from ezdxf.addons.drawing.matplotlib import MatplotlibBackend
    from ezdxf.addons.drawing.properties import LayoutProperties
    document = ezdxf.readfile(path)
    if layers is not None:
        shown = {name.casefold() for name in layers}
        for layer in document.layers:
            if layer.dxf.name.casefold() in shown:
                layer.thaw()
            else:
                layer.freeze()
    modelspace = document.modelspace()
    axes = emptied_axes()
    properties = LayoutProperties.from_layout(modelspace)
    properties.set_colors("#ffffff")
    # The figure keeps its size, as our pictures fit the same square.
    Frontend(RenderContext(document), MatplotlibBackend(axes, adjust_figure=False)).draw_layout(
        modelspace, finalize=True, layout_properties=properties)
    _figure.canvas.draw()
    return numpy.asarray(_figure.canvas.buffer_rgba())


def compare(entry):
    name, drawing, ours_png, layers = entry
    try:
        ours = normalised(ink_mask(numpy.asarray(Image.open(ours_png).convert("RGB"))))
        theirs = normalised(ink_mask(ezdxf_picture(drawing, layers)))
        return name, agreement(ours, theirs), ""
    except Exception as error:  # a drawing either side cannot draw counts as disagreeing
        return name, 0.0, f"{type(error).__name__}: {error}"


def main():
    entries = []
    with open(sys.argv[1], encoding="utf-8") as manifest:
        for line in manifest:
            name, drawing, png, layers = line.rstrip("\n").split("\t")
            entries.append((name, drawing, png, layers.split("|") if layers else None))
    workers = int(sys.argv[2]) if len(sys.argv) > 2 else 2
    with multiprocessing.Pool(workers, initializer=start_worker) as pool:
        for name, value, problem in pool.imap(compare, entries, chunksize=8):
            print(f"{name}\t{value:.4f}\t{problem}", flush=True)


if __name__ == "__main__":
    main()
