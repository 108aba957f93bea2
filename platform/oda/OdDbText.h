/*
 * Declares the single-line text entity. Each accessor maps to one DXF group code, and each setter
 * needs write access. The protected members let attribute classes reuse the shared AcDbText fields
 * and copy the formatting. Justification and mirroring are held as plain integers and exposed as
 * enums or bit tests.
 */
#pragma once
// Single-line text; the base of attributes and attribute definitions.
#include "platform/oda/OdDbEntity.h"

namespace OdDb {
// Stored under 72. For the estimated box, only center, middle and right shift the text; aligned
// and fit are treated like left.
enum TextHorzMode { kTextLeft = 0, kTextCenter = 1, kTextRight = 2, kTextAlign = 3, kTextMid = 4, kTextFit = 5 };
// Base and bottom both put the bottom of the estimated box at the anchor.
enum TextVertMode { kTextBase = 0, kTextBottom = 1, kTextVertMid = 2, kTextTop = 3 };
}

class OdDbText : public OdDbEntity {
    ODDB_DECLARE_MEMBERS(OdDbText, "TEXT")
    ODDB_DXF_FIELDS(OdDbText)
public:
    OdGePoint3d position() const { return m_position; }             // 10
    void setPosition(const OdGePoint3d& p);
    OdGePoint3d alignmentPoint() const { return m_alignment; }      // 11
    void setAlignmentPoint(const OdGePoint3d& p);
    // The string is held as stored text and converted to a QString on each call.
    QString textString() const { return m_text.toString(); }        // 1
    void setTextString(const QString& text);
    double height() const { return m_height; }                      // 40
    void setHeight(double height);
    double rotation() const { return m_rotation; }                  // 50, radians
    void setRotation(double angle);
    double widthFactor() const { return m_widthFactor; }            // 41
    void setWidthFactor(double factor);
    double oblique() const { return m_oblique; }                    // 51, radians
    void setOblique(double angle);
    double thickness() const { return m_thickness; }                // 39
    void setThickness(double thickness);
    QString textStyle() const { return m_style; }                   // 7, style name
    void setTextStyle(const QString& name);
    // Also: a text style missing from its table becomes the standard style.
    void audit(OdDbAuditInfo& info) override;
    void bringNamedRecords(OdDbEntityCopier& copier) const override;   // also its style
    OdDb::TextHorzMode horizontalMode() const { return OdDb::TextHorzMode(m_horizontal); }  // 72
    void setHorizontalMode(OdDb::TextHorzMode mode);
    OdDb::TextVertMode verticalMode() const { return OdDb::TextVertMode(m_vertical); }      // 73 (74 in attributes)
    void setVerticalMode(OdDb::TextVertMode mode);
    OdGeVector3d normal() const { return m_normal; }                // 210
    void setNormal(const OdGeVector3d& normal);
    bool isMirroredInX() const { return m_generation & 2; }         // 71 bit 2
    void mirrorInX(bool mirror);
    bool isMirroredInY() const { return m_generation & 4; }         // 71 bit 4
    void mirrorInY(bool mirror);
    // True only for left-justified baseline text. In that case the insertion point is the anchor
    // and group 11 is not written.
    bool isDefaultAlignment() const { return m_horizontal == 0 && m_vertical == 0; }

    // Corners of the text's box (lower left, lower right, upper left, upper right),
    // estimated from height, width factor and length.
    void getBoundingPoints(OdGePoint3d corners[4]) const;
    bool getGeomExtents(OdGeExtents3d& extents) const override;
    bool addPlacedExtents(const OdGePlacement& placement, OdGeExtents3d& extents) const override;
    bool transformBy(const OdGePlacement& placement) override;

    bool dxfInTag(const OdDxfTag& tag, OdDxfIn& in) override;
    void dxfOutFields(OdDxfOut& out) const override;

protected:
    // The text fields shared by TEXT, ATTRIB and ATTDEF (subclass AcDbText).
    bool dxfInTextTag(const OdDxfTag& tag, OdDxfIn& in);
    void dxfOutTextFields(OdDxfOut& out) const;
    // Copies style, height, angles, factors, thickness, modes, generation flags and normal, but
    // not the two points or the string.
    void copyTextPropertiesFrom(const OdDbText& other);

private:
    friend struct OdDbInternals;
    OdGePoint3d m_position, m_alignment;
    // The default normal is the world Z axis.
    OdGeVector3d m_normal = OdGeVector3d::kZAxis();
    OdDbStoredText m_text;
    // The default matches the default written for group 7.
    QString m_style = QStringLiteral("Standard");
    // Defaults are height 2.5, width factor 1, and no rotation, oblique angle or thickness.
    double m_height = 2.5, m_rotation = 0, m_widthFactor = 1, m_oblique = 0, m_thickness = 0;
    // Plain ints that the DXF fields bind to; horizontalMode and verticalMode cast them to the
    // enums without a range check.
    int m_horizontal = 0, m_vertical = 0, m_generation = 0;
};
using OdDbTextPtr = OdSmartPtr<OdDbText>;
