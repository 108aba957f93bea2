#pragma once
// An attribute definition in a block: tag, prompt and default text of the attributes
// that references of the block carry.
#include "platform/oda/OdDbText.h"

class OdDbAttributeDefinition : public OdDbText {
    ODDB_DECLARE_MEMBERS(OdDbAttributeDefinition, "ATTDEF")
public:
    QString tag() const { return m_tag; }            // 2
    void setTag(const QString& tag);
    QString prompt() const { return m_prompt; }      // 3
    void setPrompt(const QString& prompt);
    // textString() is the default text.
    bool isInvisible() const { return m_flags & 1; } // 70 bit 1
    void setInvisible(bool invisible);
    bool isConstant() const { return m_flags & 2; }
    void setConstant(bool constant);
    bool isVerifiable() const { return m_flags & 4; }
    bool isPreset() const { return m_flags & 8; }
    int attributeFlags() const { return m_flags; }
    int fieldLength() const { return m_fieldLength; }

    bool dxfInTag(const OdDxfTag& tag, OdDxfIn& in) override;
    void dxfOutFields(OdDxfOut& out) const override;

private:
    QString m_tag, m_prompt;
    int m_flags = 0, m_fieldLength = 0, m_lockPosition = 0;
};
using OdDbAttributeDefinitionPtr = OdSmartPtr<OdDbAttributeDefinition>;
