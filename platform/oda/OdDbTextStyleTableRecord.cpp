#include "platform/oda/OdDbTextStyleTableRecord.h"
#include "platform/oda/OdDxfFiler.h"

namespace {
const QString kAcadApp = QStringLiteral("ACAD");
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
    const int64_t flags = (italic ? int64_t(kItalic) : 0) | (bold ? int64_t(kBold) : 0) | (int64_t(charset & 0xff) << 8) | (pitchAndFamily & 0xff);
    setXData({OdDbTypedValue(1001, kAcadApp), OdDbTypedValue(1000, typeface), OdDbTypedValue(1071, flags)});
}

bool OdDbTextStyleTableRecord::dxfInTag(const OdDxfTag& tag, OdDxfIn& in)
{
    switch (tag.code) {
    case 3: m_fileName = in.text(tag); return true;
    case 4: m_bigFont = in.text(tag); return true;
    case 40: m_textSize = in.real(tag); return true;
    case 41: m_xScale = in.real(tag); return true;
    case 42: m_lastHeight = in.real(tag); return true;
    case 50: m_oblique = in.real(tag) * M_PI / 180; return true;
    case 71: m_generation = int(in.integer(tag)); return true;
    }
    return OdDbSymbolTableRecord::dxfInTag(tag, in);
}

void OdDbTextStyleTableRecord::dxfOutFields(OdDxfOut& out) const
{
    OdDbSymbolTableRecord::dxfOutFields(out);
    out.real(40, m_textSize);
    out.real(41, m_xScale);
    out.real(50, m_oblique * 180 / M_PI);
    out.integer(71, m_generation);
    out.real(42, m_lastHeight);
    out.text(3, m_fileName);
    out.text(4, m_bigFont);
    out.raw(extraTags());
}
