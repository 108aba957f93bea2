/*
 * Implements text style records. It covers the DXF fields that follow the name and flags, the
 * setters that need write access, and the TrueType font. The font is kept in the record's ACAD
 * XData as a typeface string (1000) and a packed flag integer (1071).
 */
#include "platform/oda/OdDbTextStyleTableRecord.h"
#include "platform/oda/OdDxfFields.h"

// No subclass marker of its own (nullptr). The fields follow the symbol table record's name and
// flags in the order 40, 41, 50, 71, 42, 3, 4.
template <> struct OdDxfFieldsOf<OdDbTextStyleTableRecord> {
    using F = OdDxfField<OdDbTextStyleTableRecord>;
    // after the name and the flags
    static constexpr OdDxfFields kStyle{nullptr, std::array{
        F::real(40, &OdDbTextStyleTableRecord::m_textSize),
        F::real(41, &OdDbTextStyleTableRecord::m_xScale),
        F::angle(50, &OdDbTextStyleTableRecord::m_oblique),
        F::integer(71, &OdDbTextStyleTableRecord::m_generation),
        F::real(42, &OdDbTextStyleTableRecord::m_lastHeight),
        F::text(3, &OdDbTextStyleTableRecord::m_fileName),
        F::text(4, &OdDbTextStyleTableRecord::m_bigFont)}};
};

namespace {
const QString kAcadApp = QStringLiteral("ACAD");
// Layout of the 1071 flags: pitch and family in bits 0–7, character set in bits 8–15, italic in
// bit 24 and bold in bit 25.
enum : int64_t { kItalic = 0x1000000, kBold = 0x2000000 };
}

void OdDbTextStyleTableRecord::setFileName(const QString& name) { assertWriteEnabled(); m_fileName = name; }
void OdDbTextStyleTableRecord::setBigFontFileName(const QString& name) { assertWriteEnabled(); m_bigFont = name; }
void OdDbTextStyleTableRecord::setTextSize(double size) { assertWriteEnabled(); m_textSize = size; }
void OdDbTextStyleTableRecord::setXScale(double scale) { assertWriteEnabled(); m_xScale = scale; }
void OdDbTextStyleTableRecord::setObliquingAngle(double angle) { assertWriteEnabled(); m_oblique = angle; }

OdDbTextStyleTableRecord::Font OdDbTextStyleTableRecord::font() const
{
    Font font;
    const OdDbTypedValues items = xData(kAcadApp);
    for (const auto& item : items) {
        // The first 1000 string gives the typeface, and a later 1071 overrides an earlier one.
        // Without XData every field keeps its default.
        if (item.code() == 1000 && font.typeface.isEmpty())
            font.typeface = item.string();
        if (item.code() == 1071) {
            const int64_t flags = item.integer();
            font.italic = flags & kItalic;
            font.bold = flags & kBold;
            font.charset = int((flags >> 8) & 0xff);
            font.pitchAndFamily = int(flags & 0xff);
        }
    }
    return font;
}

void OdDbTextStyleTableRecord::setFont(const QString& typeface, bool bold, bool italic, int charset, int pitchAndFamily)
{
    assertWriteEnabled();
    // Example: bold, character set 0 and pitch and family 34 give 0x2000022. Both numbers are cut
    // to 8 bits, so character set 300 is stored as 44.
    const int64_t flags = (italic ? int64_t(kItalic) : 0) | (bold ? int64_t(kBold) : 0) | (int64_t(charset & 0xff) << 8) | (pitchAndFamily & 0xff);
    // Sets the XData to the chain 1001 ACAD, typeface, flags. The typeface is written even when it
    // is empty.
    setXData({OdDbTypedValue(1001, kAcadApp), OdDbTypedValue(1000, typeface), OdDbTypedValue(1071, flags)});
}

bool OdDbTextStyleTableRecord::dxfInTag(const OdDxfTag& tag, OdDxfIn& in)
{
    // The style fields are tried first; name and flags fall through to the symbol table record
    // base.
    return odDxfInField<OdDxfFieldsOf<OdDbTextStyleTableRecord>::kStyle>(*this, tag, in) || OdDbSymbolTableRecord::dxfInTag(tag, in);
}

void OdDbTextStyleTableRecord::dxfOutFields(OdDxfOut& out) const
{
    OdDbSymbolTableRecord::dxfOutFields(out);
    odDxfOutFields<OdDxfFieldsOf<OdDbTextStyleTableRecord>::kStyle>(*this, out);
    // Tags kept from reading are written last, after the base fields and the style fields.
    out.raw(extraTags());
}
