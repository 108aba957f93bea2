#include "platform/oda/OdDbAttribute.h"
#include "platform/oda/OdDbAttributeDefinition.h"
#include "platform/oda/OdDxfFiler.h"

void OdDbAttribute::setTag(const QString& tag) { assertWriteEnabled(); m_tag = tag; }
void OdDbAttribute::setInvisible(bool invisible) { assertWriteEnabled(); m_flags = invisible ? m_flags | 1 : m_flags & ~1; }

void OdDbAttribute::setAttributeFromBlock(const OdDbAttributeDefinition& definition, const OdGePlacement& placement)
{
    assertWriteEnabled();
    setPropertiesFrom(definition);
    copyTextPropertiesFrom(definition);
    m_tag = definition.tag();
    m_flags = definition.attributeFlags();
    m_fieldLength = definition.fieldLength();
    setTextString(definition.textString());
    setPosition(definition.position());
    setAlignmentPoint(definition.alignmentPoint());
    transformBy(placement);
}

bool OdDbAttribute::dxfInTag(const OdDxfTag& tag, OdDxfIn& in)
{
    switch (tag.code) {
    case 2: m_tag = in.name(tag); return true;
    case 70: m_flags = int(in.integer(tag)); return true;
    case 73: m_fieldLength = int(in.integer(tag)); return true;
    case 74: verticalModeRaw() = int(in.integer(tag)); return true;
    case 280:
        // version comes before the tag, the lock flag after it
        if (!m_tag.isEmpty())
            m_lockPosition = int(in.integer(tag));
        return true;
    }
    return dxfInTextTag(tag, in);
}

void OdDbAttribute::dxfOutFields(OdDxfOut& out) const
{
    OdDbEntity::dxfOutFields(out);
    dxfOutTextFields(out);
    out.subclass("AcDbAttribute");
    if (out.version() >= 1024)
        out.integer(280, 0);
    out.text(2, m_tag);
    out.integer(70, m_flags);
    if (m_fieldLength)
        out.integer(73, m_fieldLength);
    if (verticalMode())
        out.integer(74, verticalMode());
    if (out.version() >= 1024 && m_lockPosition)
        out.integer(280, m_lockPosition);
    out.raw(extraTags());
}
