"""Building blocks of a project drawing, written with ezdxf.

A project drawing holds its pages side by side in model space. A page with
base layer B lives on B, B$DE (sheet references), B$FORMATO (frame) and
B$SELO (title block); its schematic sits on layers "group$page$name" so that
findings can name the group and the page. Electrical objects are block
references recognised by block-name prefix, attribute tags and extended data
under "RUR_..." applications. Used by the demo project and the benchmark
drawings alike.
"""
import ezdxf

FF = "\x0c"  # separator inside identity texts: catalogue key, FF, standard key

APPLICATIONS = (
    "RUR_VX", "RUR_VX_WIRE", "RUR_VX_CABO", "VX_VINC_ADITIVO", "VX_LEMAG_ORC",
    "VX_ORC", "RUR_VX_CAPA", "RUR_VX_INDICE", "RUR_VX_ATT_VIRTUAL",
    "RUR_LAYOUT_ESQUEMA", "RUR_LAYOUT_PAINEL", "RUR_VX_UNIFILAR",
)

PAGE_WIDTH, PAGE_HEIGHT, PAGE_GAP = 420.0, 297.0, 80.0


def identity(key, standard):
    return key + FF + standard


class ProjectDrawing:
    """An ezdxf document with the page layers, blocks and dictionaries of a project."""

    def __init__(self):
        self.doc = ezdxf.new("R2018")
        self.msp = self.doc.modelspace()
        for name in APPLICATIONS:
            self.doc.appids.new(name)
        self._page_count = 0
        self._dictionaries = {}
        self._define_page_blocks()

    # --- pages -------------------------------------------------------------

    def _define_page_blocks(self):
        page = self.doc.blocks.new("PAGINA_A3")
        page.add_lwpolyline([(0, 0), (PAGE_WIDTH, 0), (PAGE_WIDTH, PAGE_HEIGHT), (0, PAGE_HEIGHT)], close=True)
        frame = self.doc.blocks.new("FORMATO_A3")
        frame.add_lwpolyline([(10, 10), (PAGE_WIDTH - 10, 10), (PAGE_WIDTH - 10, PAGE_HEIGHT - 10),
                              (10, PAGE_HEIGHT - 10)], close=True)
        title = self.doc.blocks.new("SELO_PADRAO")
        title.add_lwpolyline([(0, 0), (180, 0), (180, 40), (0, 40)], close=True)
        title.add_attdef("TITULO", (5, 25), dxfattribs={"height": 4.0})
        title.add_attdef("FOLHA", (5, 10), dxfattribs={"height": 3.0})
        sheet_ref = self.doc.blocks.new("DE_SETA")
        sheet_ref.add_line((0, 0), (10, 0))
        sheet_ref.add_attdef("DESTINO", (0, 2), dxfattribs={"height": 2.5})

    def add_page(self, base, title, cover=False, index=False, group=None, page=None):
        """Creates the four page layers of base and draws frame, title block and a
        sheet reference; returns (origin x, schematic layer). Cover and index
        pages carry their mark on the base layer and show no title block."""
        x0 = self._page_count * (PAGE_WIDTH + PAGE_GAP)
        self._page_count += 1
        layer = self.doc.layers.add(base)
        if cover:
            layer.set_xdata("RUR_VX_CAPA", [(1000, title)])
        if index:
            layer.set_xdata("RUR_VX_INDICE", [(1000, title)])
        for suffix in ("$DE", "$FORMATO", "$SELO"):
            self.doc.layers.add(base + suffix)
        self.msp.add_blockref("PAGINA_A3", (x0, 0), dxfattribs={"layer": base})
        self.msp.add_blockref("FORMATO_A3", (x0, 0), dxfattribs={"layer": base + "$FORMATO"})
        title_block = self.msp.add_blockref("SELO_PADRAO", (x0 + PAGE_WIDTH - 190, 10),
                                            dxfattribs={"layer": base + "$SELO"})
        title_block.add_auto_attribs({"TITULO": title, "FOLHA": base})
        sheet_ref = self.msp.add_blockref("DE_SETA", (x0 + PAGE_WIDTH - 30, PAGE_HEIGHT - 30),
                                          dxfattribs={"layer": base + "$DE"})
        sheet_ref.add_auto_attribs({"DESTINO": base})
        schematic = base
        if group is not None:
            schematic = "%s$%s$ESQ" % (group, page)
            self.doc.layers.add(schematic)
        return x0, schematic

    # --- symbols -----------------------------------------------------------

    def define_symbol(self, name, tags, width=10.0, height=10.0):
        """A block drawn as a rectangle with one attribute definition per tag."""
        if name in self.doc.blocks:
            return
        block = self.doc.blocks.new(name)
        block.add_lwpolyline([(0, 0), (width, 0), (width, height), (0, height)], close=True)
        for i, tag in enumerate(tags):
            block.add_attdef(tag, (width + 1, height - 2.5 * (i + 1)), dxfattribs={"height": 2.0})

    def place(self, block, at, layer, attributes=(), xdata=()):
        """A block reference with the attributes given as (tag, text) pairs, in that
        order, and extended data given as (application, [(code, value) ...])."""
        reference = self.msp.add_blockref(block, at, dxfattribs={"layer": layer})
        x, y = at
        for i, (tag, text) in enumerate(attributes):
            reference.add_attrib(tag, text, (x + 11, y + 7.5 - 2.5 * i), dxfattribs={"height": 2.0, "layer": layer})
        for application, items in xdata:
            reference.set_xdata(application, list(items))
        return reference

    def wire(self, points, layer, key, standard, name):
        """A wire: a lightweight polyline carrying "RUR_VX_WIRE" identity and name."""
        polyline = self.msp.add_lwpolyline(points, dxfattribs={"layer": layer})
        polyline.set_xdata("RUR_VX_WIRE", [
            (1000, identity(key, standard)),
            (1000, "FIO"),
            (1000, "W" + FF + name),
        ])
        return polyline

    # --- dictionaries ------------------------------------------------------

    def dictionary(self, name):
        if name not in self._dictionaries:
            self._dictionaries[name] = self.doc.rootdict.add_new_dict(name)
        return self._dictionaries[name]

    def cable(self, entry, key, standard, name, description):
        """An entry of "VX_CABOS". Its first string over all applications names the
        cable (id, FF, name, FF, description); "RUR_VX_CABO" holds its identity."""
        record = self.dictionary("VX_CABOS").add_xrecord(entry)
        record.reset([(1, "CABO")])
        record.set_xdata("RUR_VX", [(1000, entry + FF + name + FF + description)])
        record.set_xdata("RUR_VX_CABO", [(1000, identity(key, standard))])
        return record

    def manual_connection(self, entry):
        """An entry of "VX_WIRE_CON": the add-in's Lisp code answers for its name."""
        record = self.dictionary("VX_WIRE_CON").add_xrecord(entry)
        record.reset([(1, entry)])
        return record

    def virtual_object(self, entry, block, key, standard, relation, index):
        """An entry of the virtual schematic "ESQ_VIRTUAL_VX": a schematic object
        without a drawn block, with its identity, budget data and attributes."""
        record = self.dictionary("ESQ_VIRTUAL_VX").add_xrecord(entry)
        record.reset([(1, "ESQ_VIRTUAL"), (2, block)])
        record.set_xdata("RUR_VX", [(1000, identity(key, standard))])
        record.set_xdata("VX_LEMAG_ORC", [(1000, "ORC"), (1000, key), (1070, index)])
        record.set_xdata("RUR_LAYOUT_ESQUEMA", [(1000, "ESQ")])
        record.set_xdata("RUR_VX_ATT_VIRTUAL", [(1000, "RELACAO" + FF + relation)])
        return record

    def save(self, path):
        self.doc.saveas(path)


def budget(key, index):
    """Budget data of a component: element 3 is its list index."""
    return ("VX_LEMAG_ORC", [(1000, "ORC"), (1000, key), (1070, index)])


def component_identity(key, standard):
    return ("RUR_VX", [(1000, identity(key, standard))])


def accessories(standard, *keys):
    """Accessory links: one (standard, key) pair of strings per accessory."""
    items = []
    for key in keys:
        items += [(1000, standard), (1000, key)]
    return ("VX_VINC_ADITIVO", items)


def placed_accessory(key, index, quantity):
    return ("VX_ORC", [(1000, key), (1000, str(index)), (1000, str(quantity))])
