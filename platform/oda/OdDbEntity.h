#pragma once
// Base of the drawn objects: layer, colour, line type and the other common properties.
#include "platform/oda/OdDbObject.h"
#include "platform/oda/OdGe.h"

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
    bool isInObjectsSection() const override { return false; }
    // Copies the common properties (layer, colour, line type ...) from another entity.
    void setPropertiesFrom(const OdDbEntity& other);

    bool dxfInTag(const OdDxfTag& tag, OdDxfIn& in) override;
    void dxfOutFields(OdDxfOut& out) const override;
    void audit(OdDbAuditInfo& info) override;

    // Internal: the reader passes tags of the common part here.
    bool dxfInCommonTag(const OdDxfTag& tag, OdDxfIn& in);
    OdDbRawTags& commonExtraTags() { return m_commonExtra; }

protected:
    OdDbEntity() = default;

private:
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
