#pragma once
// An entity of a kind this model does not interpret (ARC, MTEXT, DIMENSION, SPLINE,
// POLYLINE ...): its DXF name and tags are kept and written back; the common
// properties (layer, colour ...) are still read and may be changed. Old-style
// polylines keep their VERTEX entities as sub-entities closed by a SEQEND.
#include "platform/oda/OdDbEntity.h"
#include "platform/oda/OdDbSequenceEnd.h"

class OdDbRawEntity : public OdDbEntity {
public:
    explicit OdDbRawEntity(const QString& dxfName) : m_dxfName(dxfName) {}
    // A copy has no sub-entities: they are separate objects, copied by whoever copies.
    OdDbRawEntity(const OdDbRawEntity& other) : OdDbEntity(other), m_dxfName(other.m_dxfName) { m_seqEnd.layer = other.m_seqEnd.layer; }
    static OdSmartPtr<OdDbRawEntity> createObject(const QString& dxfName)
    {
        auto* entity = new OdDbRawEntity(dxfName);
        return OdSmartPtr<OdDbRawEntity>(static_cast<OdDbRawEntity*>(openNew(entity)));
    }
    QString dxfName() const override { return m_dxfName; }
    OdDbObject* cloneObject() const override { return new OdDbRawEntity(*this); }
    OdDbTypedValues tags() const { return extraTags().typedValues(); }

    const OdDbObjectIdArray& subEntityIds() const { return m_subEntities; }
    OdDbSequenceEnd& sequenceEnd() { return m_seqEnd; }
    const OdDbSequenceEnd& sequenceEnd() const { return m_seqEnd; }
    std::span<const OdDbObjectId> ownedEntityIds() const override { return m_subEntities; }
    const OdDbSequenceEnd* dxfSequenceEnd() const override { return m_subEntities.empty() ? nullptr : &m_seqEnd; }
    // The copy owns copies of the sub-entities; a dimension's or table's copy names the
    // copy of the block it draws through (and a dimension brings its style).
    void completeCopy(OdDbEntity& copy, OdDbEntityCopier& copier) const override;
    void erase(bool erasing = true) override;
    void dxfOutFields(OdDxfOut& out) const override;
    // Also: an MTEXT's text style missing from its table becomes the standard style.
    void audit(OdDbAuditInfo& info) override;
    // From the points among the tags (group codes 10-18).
    bool getGeomExtents(OdGeExtents3d& extents) const override;

private:
    friend struct OdDbInternals;
    OdDbSequenceEnd* closingSequenceEnd() override { return m_subEntities.empty() ? nullptr : &m_seqEnd; }
    QString m_dxfName;
    OdDbObjectIdArray m_subEntities;
    OdDbSequenceEnd m_seqEnd;
};
using OdDbRawEntityPtr = OdSmartPtr<OdDbRawEntity>;
