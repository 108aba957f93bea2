#pragma once
// A reference (insertion) of a block, with its attributes.
#include "platform/oda/OdDbEntity.h"
#include "platform/oda/OdDbSequenceEnd.h"

class OdDbAttribute;
using OdDbAttributePtr = OdSmartPtr<OdDbAttribute>;

class OdDbBlockReference final : public OdDbEntity {
    ODDB_DECLARE_MEMBERS(OdDbBlockReference, "INSERT")
    ODDB_DXF_FIELDS(OdDbBlockReference)
public:
    OdDbBlockReference() = default;
    // A copy has no attributes: they are separate objects, copied by whoever copies.
    OdDbBlockReference(const OdDbBlockReference& other);
    OdDbObjectId blockTableRecord() const { return OdDbObjectId(m_block); }   // 2 (by name)
    void setBlockTableRecord(OdDbObjectId block);
    OdGePoint3d position() const { return m_position; }          // 10
    void setPosition(const OdGePoint3d& p);
    OdGeScale3d scaleFactors() const { return m_scale; }         // 41, 42, 43
    void setScaleFactors(const OdGeScale3d& scale);
    double rotation() const { return m_rotation; }               // 50, radians
    void setRotation(double angle);
    OdGeVector3d normal() const { return m_normal; }             // 210
    // A multiple insertion (MINSERT) places the block on a grid of columns and rows,
    // spaced along the reference's rotated axes.
    int columnCount() const { return m_columns; }                // 70
    int rowCount() const { return m_rows; }                      // 71
    double columnSpacing() const { return m_columnSpacing; }     // 44
    double rowSpacing() const { return m_rowSpacing; }           // 45
    void setNormal(const OdGeVector3d& normal);
    // How the block's geometry lands in the drawing (base point of the block to position).
    OdGePlacement placement() const;

    // Attribute ids in order, erased ones skipped unless asked for.
    OdDbObjectIdArray attributeIds(bool includeErased = false) const;
    // The ids attributeIds() lists, visited in order without building the list.
    template <class Visit>
    void forEachAttributeId(Visit visit) const
    {
        for (const OdDbObjectId& id : m_attributes)
            if (id.isValid() && !id.isErased())
                visit(id);
    }
    // Appends a new attribute owned by this reference; the reference must be in a
    // database and open for write.
    OdDbObjectId appendAttribute(const OdDbAttributePtr& attribute);

    // Copies of the block's entities placed as this reference places them, attribute
    // definitions included; the reference's own attributes are not among them (callers
    // that keep their values make texts of them). Entities of kinds that cannot be moved
    // are left out and make the result false.
    bool explode(std::vector<OdDbEntityPtr>& entities) const override;
    // The block's entities placed, together with the attributes.
    bool getGeomExtents(OdGeExtents3d& extents) const override;
    bool transformBy(const OdGePlacement& placement) override;

    bool dxfInTag(const OdDxfTag& tag, OdDxfIn& in) override;
    void dxfOutFields(OdDxfOut& out) const override;
    void erase(bool erasing = true) override;
    void audit(OdDbAuditInfo& info) override;
    std::span<const OdDbObjectId> ownedEntityIds() const override { return m_attributes; }
    // The copy places the block's copy and owns copies of the attributes.
    void completeCopy(OdDbEntity& copy, OdDbEntityCopier& copier) const override;
    // The SEQEND when an attribute is written (DXF marks the reference with 66 then).
    const OdDbSequenceEnd* dxfSequenceEnd() const override;

    OdDbSequenceEnd& sequenceEnd() { return m_seqEnd; }
    const OdDbSequenceEnd& sequenceEnd() const { return m_seqEnd; }

private:
    friend struct OdDbInternals;
    void useArena(OdDbObjectArena& arena) override;
    OdDbSequenceEnd* closingSequenceEnd() override { return m_attributes.empty() ? nullptr : &m_seqEnd; }
    OdDbStub* m_block = nullptr;
    QString m_blockName;   // as read, until the block is resolved
    OdGePoint3d m_position;
    OdGeScale3d m_scale;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis();
    double m_rotation = 0;
    int m_columns = 1, m_rows = 1;          // 70, 71 (MINSERT)
    double m_columnSpacing = 0, m_rowSpacing = 0;   // 44, 45
    OdDbArenaVector<OdDbObjectId> m_attributes;
    OdDbSequenceEnd m_seqEnd;
};
using OdDbBlockReferencePtr = OdSmartPtr<OdDbBlockReference>;
