#pragma once
// Base of the drawn objects: layer, colour, line type and the other common properties.
#include "platform/oda/OdDbObject.h"
#include "platform/oda/OdGe.h"
#include <vector>

class OdDbEntityCopier;

class OdDbEntity : public OdDbObject {
    ODDB_DXF_FIELDS(OdDbEntity)
public:
    enum { kColorByBlock = 0, kColorByLayer = 256 };
    enum { kLnWtByLayer = -1, kLnWtByBlock = -2, kLnWtByLwDefault = -3 };

    const QString& layer() const { return m_layer; }    // 8
    void setLayer(const QString& name);
    OdDbObjectId layerId() const;                       // null when the layer does not exist
    int colorIndex() const { return m_color; }           // 62: 0 by block, 256 by layer
    void setColorIndex(int color);
    int trueColor() const { return m_trueColor; }        // 420 (0xRRGGBB), -1 when none
    void setTrueColor(int rgb);
    QString linetype() const { return m_linetype; }     // 6, "ByLayer" when absent
    void setLinetype(const QString& name);
    double linetypeScale() const { return m_linetypeScale; }   // 48
    void setLinetypeScale(double scale);
    int lineWeight() const { return m_lineWeight; }      // 370, hundredths of mm
    void setLineWeight(int weight);
    int transparency() const { return m_transparency; }  // 440 raw value, -1 when by layer
    void setTransparency(int value);
    bool isVisible() const { return !m_invisible; }      // 60
    void setVisibility(bool visible);
    OdDbObjectId blockId() const { return ownerId(); }

    // Bounding box in world coordinates; false when the entity has no extents.
    virtual bool getGeomExtents(OdGeExtents3d& extents) const;
    // Adds the extents of the entity as the placement puts it (a block's entity placed
    // by a reference); false when it has none. Every kind has them: by default the
    // corners of its own box, placed.
    virtual bool addPlacedExtents(const OdGePlacement& placement, OdGeExtents3d& extents) const;
    // Moves, scales and rotates the entity; false when this kind cannot be transformed.
    virtual bool transformBy(const OdGePlacement& placement);
    // A copy open for write and in no database, without the original's application
    // groups (its reactors belong to the original).
    OdSmartPtr<OdDbEntity> clone() const;
    // The simpler entities this one stands for, appended as copies open for write and in
    // no database: a reference's block entities placed, a lightweight polyline's lines
    // and arcs. False, adding nothing, for kinds that cannot be exploded.
    virtual bool explode(std::vector<OdSmartPtr<OdDbEntity>>& entities) const;
    bool isInObjectsSection() const override { return false; }
    // Copies the common properties (layer, colour, line type ...) from another entity.
    void setPropertiesFrom(const OdDbEntity& other);

    bool dxfInTag(const OdDxfTag& tag, OdDxfIn& in) override;
    void dxfOutFields(OdDxfOut& out) const override;
    void audit(OdDbAuditInfo& info) override;
    // The entities this one owns, which follow it in DXF and go with its copies: a
    // reference's attributes, an old-style polyline's vertices; erased ones among them.
    virtual std::span<const OdDbObjectId> ownedEntityIds() const { return {}; }
    // The SEQEND that DXF writes after the owned entities; null when none is written.
    virtual const OdDbSequenceEnd* dxfSequenceEnd() const { return nullptr; }
    // Writes the entity as an R12 file holds a kind R12 lacks (a lightweight polyline as
    // POLYLINE, VERTEX ..., SEQEND), numbering what it adds from nextHandle on; false
    // when R12 writes it as itself.
    virtual bool dxfOutR12(OdDxfOut& out, uint64_t& nextHandle) const;
    // How many handles dxfOutR12 numbers (counted before the header names the next free one).
    virtual uint64_t dxfR12HandleCount() const { return 0; }

    // For copies into another drawing. Brings the records the entity names: its layer
    // and line type, a text's style; before the copy is added.
    virtual void bringNamedRecords(OdDbEntityCopier& copier) const;
    // Completes the copy of this entity just added to the other drawing: the block it
    // draws through, the entities it owns. Nothing by default.
    virtual void completeCopy(OdDbEntity& copy, OdDbEntityCopier& copier) const;

    // Internal: the reader passes tags of the common part here.
    bool dxfInCommonTag(const OdDxfTag& tag, OdDxfIn& in);
    OdDbRawTags& commonExtraTags() { return m_commonExtra; }

protected:
    OdDbEntity() = default;
    // Gives part, which takes the place of whole (a piece of it exploded), the properties
    // setPropertiesFrom copies and the paper-space flag.
    static void takeCommonPart(OdDbEntity& part, const OdDbEntity& whole);

private:
    friend struct OdDbInternals;
    QString m_layer = QStringLiteral("0");
    QString m_linetype;   // empty: by layer (not written)
    double m_linetypeScale = 1;
    int m_color = kColorByLayer;
    int m_trueColor = -1;
    int m_lineWeight = kLnWtByLayer;
    int m_transparency = -1;
    bool m_invisible = false;
    bool m_paperSpace = false;   // 67
    OdDbRawTags m_commonExtra;   // uninterpreted tags of the common part
};
using OdDbEntityPtr = OdSmartPtr<OdDbEntity>;
