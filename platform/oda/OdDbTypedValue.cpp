/*
 * Maps group codes to value kinds and reads a stored value in whatever form is asked for. It
 * converts between integers and reals, and it prints numbers and points as text.
 */
#include "platform/oda/OdDbTypedValue.h"

OdDxfValueKind odDxfValueKind(int c)
{
    // The ranges are tested in this order, so 110–112 are points even though they also fall in the
    // real range below.
    if ((c >= 10 && c <= 18) || (c >= 110 && c <= 112) || (c >= 1010 && c <= 1013))
        return OdDxfValueKind::kPoint;
    if ((c >= 20 && c <= 59) || (c >= 110 && c <= 149) || (c >= 210 && c <= 239) || (c >= 460 && c <= 469)
        || (c >= 1020 && c <= 1059))
        return OdDxfValueKind::kReal;
    if ((c >= 60 && c <= 99) || (c >= 160 && c <= 179) || (c >= 270 && c <= 299) || (c >= 370 && c <= 389)
        || (c >= 400 && c <= 409) || (c >= 420 && c <= 459) || (c >= 1060 && c <= 1071))
        return OdDxfValueKind::kInteger;
    if ((c >= 310 && c <= 319) || c == 1004)
        return OdDxfValueKind::kBinary;
    if ((c >= 320 && c <= 369) || (c >= 390 && c <= 399) || (c >= 480 && c <= 481) || c == 1005 || c == 105 || c == 5)
        return OdDxfValueKind::kHandle;
    return OdDxfValueKind::kText;
}

QString OdDbTypedValue::string() const
{
    if (auto* text = std::get_if<OdDbStoredText>(&m_value))
        return text->toString();
    if (auto* i = std::get_if<int64_t>(&m_value))
        return QString::number(*i);
    // Reals print with 17 significant digits so they read back unchanged. Points print as "x,y,z"
    // in the same precision.
    if (auto* r = std::get_if<double>(&m_value))
        return QString::number(*r, 'g', 17);
    const auto& p = std::get<OdGePoint3d>(m_value);
    return QStringLiteral("%1,%2,%3").arg(p.x, 0, 'g', 17).arg(p.y, 0, 'g', 17).arg(p.z, 0, 'g', 17);
}

int64_t OdDbTypedValue::integer() const
{
    if (auto* i = std::get_if<int64_t>(&m_value))
        return *i;
    // A real is truncated toward zero, so 3.9 gives 3 and -3.9 gives -3. Text and points give 0.
    if (auto* r = std::get_if<double>(&m_value))
        return int64_t(*r);
    return 0;
}

double OdDbTypedValue::real() const
{
    if (auto* r = std::get_if<double>(&m_value))
        return *r;
    if (auto* i = std::get_if<int64_t>(&m_value))
        return double(*i);
    return 0;
}

OdGePoint3d OdDbTypedValue::point() const
{
    if (auto* p = std::get_if<OdGePoint3d>(&m_value))
        return *p;
    return {};
}
