/*
 * Setters and DXF reading and writing for a block's attribute definition. It adds a prompt to the
 * fields it shares with attributes.
 */
#include "platform/oda/OdDbAttributeDefinition.h"
#include "platform/oda/OdDxfFiler.h"
#include "odinternal/OdDbInternals.h"

void OdDbAttributeDefinition::setTag(const QString& tag) { assertWriteEnabled(); m_fields.tag = tag; }
void OdDbAttributeDefinition::setPrompt(const QString& prompt) { assertWriteEnabled(); m_prompt = prompt; }
void OdDbAttributeDefinition::setInvisible(bool invisible) { assertWriteEnabled(); m_fields.setFlag(1, invisible); }
void OdDbAttributeDefinition::setConstant(bool constant) { assertWriteEnabled(); m_fields.setFlag(2, constant); }

bool OdDbAttributeDefinition::dxfInTag(const OdDxfTag& tag, OdDxfIn& in)
{
    // Tag 3 is the prompt, and it is taken here before the shared fields see it.
    if (tag.code == 3) {
        m_prompt = in.text(tag);
        return true;
    }
    return m_fields.dxfIn(tag, in, OdDbInternals::verticalMode(*this)) || dxfInTextTag(tag, in);
}

void OdDbAttributeDefinition::dxfOutFields(OdDxfOut& out) const
{
    OdDbEntity::dxfOutFields(out);
    dxfOutTextFields(out);
    // Passing the prompt makes dxfOut write tag 3 after the version marker. An attribute passes
    // none.
    m_fields.dxfOut(out, "AcDbAttributeDefinition", verticalMode(), &m_prompt);
    out.raw(extraTags());
}
