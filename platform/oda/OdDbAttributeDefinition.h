#pragma once
// An attribute definition in a block: tag, prompt and default text of the attributes
// that references of the block carry.
#include "platform/oda/OdDbAttributeFields.h"
#include "platform/oda/OdDbText.h"

class OdDbAttributeDefinition final : public OdDbText {
    ODDB_DECLARE_MEMBERS(OdDbAttributeDefinition, "ATTDEF")
public:
    const QString& tag() const { return m_fields.tag; }       // 2
    void setTag(const QString& tag);
    QString prompt() const { return m_prompt; }      // 3
    void setPrompt(const QString& prompt);
    // textString() is the default text.
    bool isInvisible() const { return m_fields.flags & 1; }   // 70 bit 1
    void setInvisible(bool invisible);
    bool isConstant() const { return m_fields.flags & 2; }
    void setConstant(bool constant);
    bool isVerifiable() const { return m_fields.flags & 4; }
    bool isPreset() const { return m_fields.flags & 8; }
    int attributeFlags() const { return m_fields.flags; }
    int fieldLength() const { return m_fields.fieldLength; }

    bool dxfInTag(const OdDxfTag& tag, OdDxfIn& in) override;
    void dxfOutFields(OdDxfOut& out) const override;

private:
    OdDbAttributeFields m_fields;
    QString m_prompt;
};
using OdDbAttributeDefinitionPtr = OdSmartPtr<OdDbAttributeDefinition>;
