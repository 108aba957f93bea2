#pragma once
// A text style: font file, big font, sizes, and the TrueType typeface with its
// weight, slant, character set and pitch and family.
#include "platform/oda/OdDbSymbolTable.h"

class OdDbTextStyleTableRecord : public OdDbSymbolTableRecord {
    ODDB_DECLARE_MEMBERS(OdDbTextStyleTableRecord, "STYLE")
    ODDB_DXF_FIELDS(OdDbTextStyleTableRecord)
public:
    QString fileName() const { return m_fileName; }       // 3, e.g. "txt" or "arial.ttf"
    void setFileName(const QString& name);
    QString bigFontFileName() const { return m_bigFont; } // 4
    void setBigFontFileName(const QString& name);
    double textSize() const { return m_textSize; }        // 40
    void setTextSize(double size);
    double xScale() const { return m_xScale; }            // 41
    void setXScale(double scale);
    double obliquingAngle() const { return m_oblique; }   // 50, radians
    void setObliquingAngle(double angle);

    // The TrueType typeface (XData "ACAD": 1000 typeface, 1071 flags).
    struct Font {
        QString typeface;
        bool bold = false;
        bool italic = false;
        int charset = 0;
        int pitchAndFamily = 0;
    };
    Font font() const;
    void setFont(const QString& typeface, bool bold, bool italic, int charset, int pitchAndFamily);

    bool dxfInTag(const OdDxfTag& tag, OdDxfIn& in) override;
    void dxfOutFields(OdDxfOut& out) const override;

protected:
    const char* recordSubclass() const override { return "AcDbTextStyleTableRecord"; }

private:
    QString m_fileName = QStringLiteral("txt");
    QString m_bigFont;
    double m_textSize = 0;
    double m_xScale = 1;
    double m_oblique = 0;
    double m_lastHeight = 2.5;   // 42
    int m_generation = 0;        // 71
};
using OdDbTextStyleTableRecordPtr = OdSmartPtr<OdDbTextStyleTableRecord>;
