#pragma once
// An attribute of a block reference: a tagged text value.
#include "platform/oda/OdDbAttributeFields.h"
#include "platform/oda/OdDbText.h"

class OdDbAttributeDefinition;

class OdDbAttribute final : public OdDbText {
    ODDB_DECLARE_MEMBERS(OdDbAttribute, "ATTRIB")
public:
    const QString& tag() const { return m_fields.tag; }       // 2
    void setTag(const QString& tag);
    bool isInvisible() const { return m_fields.flags & 1; }   // 70 bit 1
    void setInvisible(bool invisible);
    bool isConstant() const { return m_fields.flags & 2; }
    bool isVerifiable() const { return m_fields.flags & 4; }
    bool isPreset() const { return m_fields.flags & 8; }
    int attributeFlags() const { return m_fields.flags; }
    bool lockPositionInBlock() const { return m_fields.lockPosition != 0; }

    // Takes tag, flags, text properties (style, height, modes, rotation, width factor,
    // oblique, thickness, normal, mirroring) and the common properties (colour, line
    // type and scale, lineweight, transparency, layer) and the default text from a
    // definition, placed by the reference's placement.
    void setAttributeFromBlock(const OdDbAttributeDefinition& definition, const OdGePlacement& placement);

    bool dxfInTag(const OdDxfTag& tag, OdDxfIn& in) override;
    void dxfOutFields(OdDxfOut& out) const override;

private:
    OdDbAttributeFields m_fields;
};
using OdDbAttributePtr = OdSmartPtr<OdDbAttribute>;
