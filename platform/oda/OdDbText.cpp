#include "platform/oda/OdDbText.h"
#include "platform/oda/OdDbAuditInfo.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbSymbolTable.h"
#include "platform/oda/OdDxfFiler.h"
#include <cmath>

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
void OdDbText::mirrorInX(bool mirror) { assertWriteEnabled(); m_generation = mirror ? m_generation | 2 : m_generation & ~2; }
void OdDbText::mirrorInY(bool mirror) { assertWriteEnabled(); m_generation = mirror ? m_generation | 4 : m_generation & ~4; }

void OdDbText::audit(OdDbAuditInfo& info)
{
    OdDbEntity::audit(info);
    OdDbDatabase* db = database();
    if (!db || m_style.isEmpty() || !db->getTextStyleTableId().isValid()
        || static_cast<OdDbSymbolTable*>(db->getTextStyleTableId().stub()->object)->has(m_style))
        return;
    info.errorsFound(QStringLiteral("%1 %2: text style \"%3\" does not exist").arg(dxfName(), handle().ascii(), m_style),
                     QStringLiteral("set to Standard"));
    if (info.fixErrors())
        m_style = QStringLiteral("Standard");
}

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
    const OdGePoint3d base = isDefaultAlignment() ? m_position : m_alignment;
    double left = 0, bottom = 0;
    switch (m_horizontal) {
    case OdDb::kTextCenter: case OdDb::kTextMid: left = -width / 2; break;
    case OdDb::kTextRight: left = -width; break;
    default: break;
    }
    if (m_horizontal == OdDb::kTextMid || m_vertical == OdDb::kTextVertMid)
        bottom = -m_height / 2;
    else if (m_vertical == OdDb::kTextTop)
        bottom = -m_height;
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
    for (const auto& corner : corners)
        extents.addPoint(corner);
    return true;
}

bool OdDbText::transformBy(const OdGePlacement& placement)
{
    assertWriteEnabled();
    m_position = placement.apply(m_position);
    m_alignment = placement.apply(m_alignment);
    m_height *= std::abs(placement.scale.sy);
    m_widthFactor *= std::abs(placement.scale.sx / (placement.scale.sy == 0 ? 1 : placement.scale.sy));
    m_rotation += placement.rotation;
    return true;
}

bool OdDbText::dxfInTextTag(const OdDxfTag& tag, OdDxfIn& in)
{
    switch (tag.code) {
    case 10: m_position.x = in.real(tag); return true;
    case 20: m_position.y = in.real(tag); return true;
    case 30: m_position.z = in.real(tag); return true;
    case 11: m_alignment.x = in.real(tag); return true;
    case 21: m_alignment.y = in.real(tag); return true;
    case 31: m_alignment.z = in.real(tag); return true;
    case 210: m_normal.x = in.real(tag); return true;
    case 220: m_normal.y = in.real(tag); return true;
    case 230: m_normal.z = in.real(tag); return true;
    case 1: m_text = in.storedText(tag); return true;
    case 7: m_style = in.name(tag); return true;
    case 39: m_thickness = in.real(tag); return true;
    case 40: m_height = in.real(tag); return true;
    case 41: m_widthFactor = in.real(tag); return true;
    case 50: m_rotation = in.real(tag) * M_PI / 180; return true;
    case 51: m_oblique = in.real(tag) * M_PI / 180; return true;
    case 71: m_generation = int(in.integer(tag)); return true;
    case 72: m_horizontal = int(in.integer(tag)); return true;
    }
    return false;
}

void OdDbText::dxfOutTextFields(OdDxfOut& out) const
{
    out.subclass("AcDbText");
    if (m_thickness != 0)
        out.real(39, m_thickness);
    out.point(10, m_position);
    out.real(40, m_height);
    out.text(1, m_text.view());
    if (m_rotation != 0)
        out.real(50, m_rotation * 180 / M_PI);
    if (m_widthFactor != 1)
        out.real(41, m_widthFactor);
    if (m_oblique != 0)
        out.real(51, m_oblique * 180 / M_PI);
    out.text(7, m_style.isEmpty() ? QStringLiteral("Standard") : m_style);
    if (m_generation)
        out.integer(71, m_generation);
    if (m_horizontal)
        out.integer(72, m_horizontal);
    if (!isDefaultAlignment())
        out.point(11, m_alignment);
    out.normal(210, m_normal);
}

bool OdDbText::dxfInTag(const OdDxfTag& tag, OdDxfIn& in)
{
    if (tag.code == 73) {
        m_vertical = int(in.integer(tag));
        return true;
    }
    return dxfInTextTag(tag, in);
}

void OdDbText::dxfOutFields(OdDxfOut& out) const
{
    OdDbEntity::dxfOutFields(out);
    dxfOutTextFields(out);
    out.subclass("AcDbText");
    if (m_vertical)
        out.integer(73, m_vertical);
    out.raw(extraTags());
}
