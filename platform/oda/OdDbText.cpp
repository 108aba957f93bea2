/*
 * Implements single-line text: setters that require write access, DXF reading and writing through
 * two field tables, an audit of the text style, and geometry. The shared table kText serves TEXT,
 * ATTRIB and ATTDEF through dxfInTextTag and dxfOutTextFields. The vertical mode under 73 is read
 * and written only by TEXT's own dxfInTag and dxfOutFields. Extents and placed extents both come
 * from getBoundingPoints, which estimates the box without font metrics.
 */
#include "platform/oda/OdDbText.h"
#include "platform/oda/OdDbAuditInfo.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbEntityCopier.h"
#include "platform/oda/OdDbSymbolTable.h"
#include "platform/oda/OdDxfFields.h"
#include <cmath>

// In this field table the width factor's default is 1, the style name is written in every case
// with "Standard" as its default, and the alignment point (11) is written only when the text is
// not left-justified on the baseline.
template <> struct OdDxfFieldsOf<OdDbText> {
    using F = OdDxfField<OdDbText>;
    // shared by TEXT, ATTRIB and ATTDEF
    static constexpr OdDxfFields kText{"AcDbText", std::array{
        F::real(39, &OdDbText::m_thickness, OdDxfWrite::kUnlessDefault),
        F::point(10, &OdDbText::m_position),
        F::real(40, &OdDbText::m_height),
        F::storedText(1, &OdDbText::m_text),
        F::angle(50, &OdDbText::m_rotation, OdDxfWrite::kUnlessDefault),
        F::real(41, &OdDbText::m_widthFactor, OdDxfWrite::kUnlessDefault, 1),
        F::angle(51, &OdDbText::m_oblique, OdDxfWrite::kUnlessDefault),
        F::name(7, &OdDbText::m_style, OdDxfWrite::kAlways, "Standard"),
        F::integer(71, &OdDbText::m_generation, OdDxfWrite::kUnlessDefault),
        F::integer(72, &OdDbText::m_horizontal, OdDxfWrite::kUnlessDefault),
        F::point(11, &OdDbText::m_alignment).onlyIf([](const OdDbText& t) { return !t.isDefaultAlignment(); }),
        F::normal(210, &OdDbText::m_normal)}};
    // TEXT only: attributes keep the vertical mode under 74
    static constexpr OdDxfFields kTextVertical{"AcDbText", std::array{
        F::integer(73, &OdDbText::m_vertical, OdDxfWrite::kUnlessDefault)}};
};

void OdDbText::setPosition(const OdGePoint3d& p) { assertWriteEnabled(); m_position = p; }
void OdDbText::setAlignmentPoint(const OdGePoint3d& p) { assertWriteEnabled(); m_alignment = p; }
void OdDbText::setTextString(const QString& text) { assertWriteEnabled(); m_text = text; }
void OdDbText::setHeight(double height) { assertWriteEnabled(); m_height = height; }
void OdDbText::setRotation(double angle) { assertWriteEnabled(); m_rotation = angle; }
void OdDbText::setWidthFactor(double factor) { assertWriteEnabled(); m_widthFactor = factor; }
void OdDbText::setOblique(double angle) { assertWriteEnabled(); m_oblique = angle; }
void OdDbText::setThickness(double thickness) { assertWriteEnabled(); m_thickness = thickness; }
void OdDbText::setTextStyle(const QString& name) { assertWriteEnabled(); m_style = name; }
void OdDbText::setHorizontalMode(OdDb::TextHorzMode mode) { assertWriteEnabled(); m_horizontal = mode; }
void OdDbText::setVerticalMode(OdDb::TextVertMode mode) { assertWriteEnabled(); m_vertical = mode; }
void OdDbText::setNormal(const OdGeVector3d& normal) { assertWriteEnabled(); m_normal = normal; }
// Generation flags, group 71: bit value 2 mirrors in X and 4 mirrors in Y, and the other bits are
// kept. Starting from 0, mirrorInX(true) gives 2 and then mirrorInY(true) gives 6.
void OdDbText::mirrorInX(bool mirror) { assertWriteEnabled(); m_generation = mirror ? m_generation | 2 : m_generation & ~2; }
void OdDbText::mirrorInY(bool mirror) { assertWriteEnabled(); m_generation = mirror ? m_generation | 4 : m_generation & ~4; }

void OdDbText::bringNamedRecords(OdDbEntityCopier& copier) const
{
    OdDbEntity::bringNamedRecords(copier);
    // After the entity's own named records, the text style is brought along by name from the STYLE
    // table.
    copier.bringRecord(QStringLiteral("STYLE"), textStyle());
}

void OdDbText::audit(OdDbAuditInfo& info)
{
    OdDbEntity::audit(info);
    OdDbDatabase* db = database();
    // Nothing is reported when there is no database, the style name is empty, there is no text
    // style table, or the style exists. The lookup ignores case and skips erased records.
    if (!db || m_style.isEmpty() || !db->getTextStyleTableId().isValid()
        || static_cast<OdDbSymbolTable*>(db->getTextStyleTableId().stub()->object)->has(m_style))
        return;
    info.errorsFound(QStringLiteral("%1 %2: text style \"%3\" does not exist").arg(dxfName(), handle().ascii(), m_style),
                     QStringLiteral("set to Standard"));
    // The error is reported either way; the style is replaced with "Standard" only when errors are
    // being fixed.
    if (info.fixErrors())
        m_style = QStringLiteral("Standard");
}

// Copies the formatting but not the insertion point, the alignment point or the string.
void OdDbText::copyTextPropertiesFrom(const OdDbText& other)
{
    m_style = other.m_style;
    m_height = other.m_height;
    m_rotation = other.m_rotation;
    m_widthFactor = other.m_widthFactor;
    m_oblique = other.m_oblique;
    m_thickness = other.m_thickness;
    m_horizontal = other.m_horizontal;
    m_vertical = other.m_vertical;
    m_generation = other.m_generation;
    m_normal = other.m_normal;
}

void OdDbText::getBoundingPoints(OdGePoint3d corners[4]) const
{
    // Without font metrics: a character cell is as wide as the text is high.
    const double width = m_height * m_widthFactor * double(m_text.view().size());
    // A non-default alignment anchors the box at the alignment point (11); otherwise it anchors at
    // the insertion point (10).
    const OdGePoint3d base = isDefaultAlignment() ? m_position : m_alignment;
    double left = 0, bottom = 0;
    // This sets the left edge relative to the anchor. Center and middle shift it by half the width
    // (-5 in the example above), and right shifts it by the whole width. Left, aligned and fit
    // leave it at 0.
    switch (m_horizontal) {
    case OdDb::kTextCenter: case OdDb::kTextMid: left = -width / 2; break;
    case OdDb::kTextRight: left = -width; break;
    default: break;
    }
    // Middle alignment or vertical middle puts the anchor halfway up the box (bottom -1.25 for
    // height 2.5), and top puts it at the top edge. Baseline and bottom leave the box's bottom at
    // the anchor.
    if (m_horizontal == OdDb::kTextMid || m_vertical == OdDb::kTextVertMid)
        bottom = -m_height / 2;
    else if (m_vertical == OdDb::kTextTop)
        bottom = -m_height;
    // Corners are rotated about the anchor in the XY plane and keep the anchor's z. Neither the
    // oblique angle nor the normal is applied.
    const double c = std::cos(m_rotation), s = std::sin(m_rotation);
    const double xs[4] = {left, left + width, left, left + width};
    const double ys[4] = {bottom, bottom, bottom + m_height, bottom + m_height};
    for (int i = 0; i < 4; ++i)
        corners[i] = {base.x + xs[i] * c - ys[i] * s, base.y + xs[i] * s + ys[i] * c, base.z};
}

bool OdDbText::getGeomExtents(OdGeExtents3d& extents) const
{
    OdGePoint3d corners[4];
    getBoundingPoints(corners);
    // The corners are added to the extents passed in, which are not reset first, so existing
    // extents only grow.
    for (const auto& corner : corners)
        extents.addPoint(corner);
    return true;
}

bool OdDbText::addPlacedExtents(const OdGePlacement& placement, OdGeExtents3d& extents) const
{
    OdGePoint3d corners[4];
    getBoundingPoints(corners);
    // Same estimated corners as getGeomExtents, each mapped through the placement before it is
    // added.
    for (const auto& corner : corners)
        extents.addPoint(placement.apply(corner));
    return true;
}

bool OdDbText::transformBy(const OdGePlacement& placement)
{
    assertWriteEnabled();
    m_position = placement.apply(m_position);
    // The alignment point is transformed even when the default alignment leaves it unused.
    m_alignment = placement.apply(m_alignment);
    // Height follows the y scale, and the width factor follows the ratio of x to y scale. For
    // example, sx 2 and sy 1 keep the height and double the width factor. A y scale of 0 counts as
    // 1 in the ratio but still makes the height 0. The normal and the oblique angle are left
    // unchanged.
    m_height *= std::abs(placement.scale.sy);
    m_widthFactor *= std::abs(placement.scale.sx / (placement.scale.sy == 0 ? 1 : placement.scale.sy));
    m_rotation += placement.rotation;
    return true;
}

bool OdDbText::dxfInTextTag(const OdDxfTag& tag, OdDxfIn& in) { return odDxfInField<OdDxfFieldsOf<OdDbText>::kText>(*this, tag, in); }

void OdDbText::dxfOutTextFields(OdDxfOut& out) const { odDxfOutFields<OdDxfFieldsOf<OdDbText>::kText>(*this, out); }

bool OdDbText::dxfInTag(const OdDxfTag& tag, OdDxfIn& in)
{
    // The vertical-mode table is tried first, so 73 is taken here; every other tag falls through
    // to the shared AcDbText fields.
    return odDxfInField<OdDxfFieldsOf<OdDbText>::kTextVertical>(*this, tag, in) || dxfInTextTag(tag, in);
}

// Writes in this order: entity fields, shared AcDbText fields, the group holding 73, then the kept
// extra tags as they stand.
void OdDbText::dxfOutFields(OdDxfOut& out) const
{
    OdDbEntity::dxfOutFields(out);
    dxfOutTextFields(out);
    odDxfOutFields<OdDxfFieldsOf<OdDbText>::kTextVertical>(*this, out);
    out.raw(extraTags());
}
