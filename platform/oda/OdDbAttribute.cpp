/*
 * Setters and DXF reading and writing for an attribute of a block reference. The attribute's own
 * fields live in m_fields, and the text parts are handled by the OdDbText base.
 */
#include "platform/oda/OdDbAttribute.h"
#include "platform/oda/OdDbAttributeDefinition.h"
#include "platform/oda/OdDxfFiler.h"
#include "odinternal/OdDbInternals.h"

void OdDbAttribute::setTag(const QString& tag) { assertWriteEnabled(); m_fields.tag = tag; }
void OdDbAttribute::setInvisible(bool invisible) { assertWriteEnabled(); m_fields.setFlag(1, invisible); }

void OdDbAttribute::setAttributeFromBlock(const OdDbAttributeDefinition& definition, const OdGePlacement& placement)
{
    assertWriteEnabled();
    setPropertiesFrom(definition);
    copyTextPropertiesFrom(definition);
    m_fields.tag = definition.tag();
    m_fields.flags = definition.attributeFlags();
    m_fields.fieldLength = definition.fieldLength();
    setTextString(definition.textString());
    setPosition(definition.position());
    setAlignmentPoint(definition.alignmentPoint());
    // The transform comes last, so the position, the alignment point and the copied text
    // properties move together from the block's space into the reference's.
    transformBy(placement);
}

bool OdDbAttribute::dxfInTag(const OdDxfTag& tag, OdDxfIn& in)
{
    // Attribute tags are tried first, and the text's tags only when those do not take the tag. The
    // vertical mode is passed by reference so that tag 74 updates the text.
    return m_fields.dxfIn(tag, in, OdDbInternals::verticalMode(*this)) || dxfInTextTag(tag, in);
}

void OdDbAttribute::dxfOutFields(OdDxfOut& out) const
{
    // Writes the entity fields, then the text fields, then the AcDbAttribute subclass with its own
    // tags, and last extraTags() as they are.
    OdDbEntity::dxfOutFields(out);
    dxfOutTextFields(out);
    m_fields.dxfOut(out, "AcDbAttribute", verticalMode());
    out.raw(extraTags());
}
