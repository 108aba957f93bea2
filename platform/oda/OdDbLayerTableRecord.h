/*
 * Declares the layer record. Off is its own flag, frozen and locked live in the record flags, and
 * colour, line type, line weight and the plot flag are plain members. A new layer is on, colour 7,
 * line type Continuous and plottable.
 */
#pragma once
// A layer: visibility (on, frozen), locking, colour, line type, lineweight.
#include "platform/oda/OdDbSymbolTable.h"

class OdDbLayerTableRecord : public OdDbSymbolTableRecord {
    ODDB_DECLARE_MEMBERS(OdDbLayerTableRecord, "LAYER")
    ODDB_DXF_FIELDS(OdDbLayerTableRecord)
public:
    bool isOff() const { return m_off; }
    void setIsOff(bool off);
    bool isFrozen() const { return flags() & 1; }
    void setIsFrozen(bool frozen);
    bool isLocked() const { return flags() & 4; }
    void setIsLocked(bool locked);
    int colorIndex() const { return m_color; }   // 1..255, always positive (off is separate)
    void setColorIndex(int color);
    QString linetype() const { return m_linetype; }
    void setLinetype(const QString& name);
    int lineWeight() const { return m_lineWeight; }
    void setLineWeight(int weight);
    bool isPlottable() const { return m_plottable; }
    void setIsPlottable(bool plottable);

    bool dxfInTag(const OdDxfTag& tag, OdDxfIn& in) override;
    void dxfOutFields(OdDxfOut& out) const override;

protected:
    const char* recordSubclass() const override { return "AcDbLayerTableRecord"; }

private:
    QString m_linetype = QStringLiteral("Continuous");
    int m_color = 7;
    // The same value as OdDbEntity::kLnWtByLwDefault.
    int m_lineWeight = -3;
    int m_trueColor = -1;   // 420, -1 none
    bool m_off = false;
    bool m_plottable = true;
};
using OdDbLayerTableRecordPtr = OdSmartPtr<OdDbLayerTableRecord>;
