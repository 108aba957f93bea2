// System variables: the header variables of the drawing plus the few session
// variables that a DXF file does not store.
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbLayerTableRecord.h"
#include "platform/oda/OdDbSymbolTable.h"
#include <charconv>

namespace {
QString headerName(const QString& name)
{
    const QString upper = name.trimmed().toUpper();
    return upper.startsWith(QLatin1Char('$')) ? upper : QLatin1Char('$') + upper;
}

QVariant toVariant(const OdDbTypedValues& values)
{
    if (values.empty())
        return {};
    const OdDbTypedValue& first = values.front();
    switch (first.kind()) {
    case OdDxfValueKind::kPoint: {
        const OdGePoint3d p = first.point();
        return QVariantList{p.x, p.y, p.z};
    }
    case OdDxfValueKind::kReal: return first.real();
    case OdDxfValueKind::kInteger: return qlonglong(first.integer());
    default: return first.string();
    }
}

std::string number(double value)
{
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

// The tags for a new value, following the group codes of the old one.
bool toTags(const QVariant& value, const OdDbRawTags& old, OdDbRawTags& tags)
{
    int code = 1;
    old.forEach([&](int c, std::string_view) { if (code == 1) code = c; });
    if (old.isEmpty())
        code = value.type() == QVariant::List ? 10 : value.type() == QVariant::Double ? 40 : value.type() == QVariant::String ? 1 : 70;
    switch (odDxfValueKind(code)) {
    case OdDxfValueKind::kPoint: {
        const QVariantList list = value.toList();
        if (list.size() < 2)
            return false;
        for (int i = 0; i < list.size() && i < 3; ++i)
            tags.append(code + 10 * i, number(list[i].toDouble()));
        return true;
    }
    case OdDxfValueKind::kReal: {
        bool ok = false;
        const double r = value.toDouble(&ok);
        if (ok) tags.append(code, number(r));
        return ok;
    }
    case OdDxfValueKind::kInteger: {
        bool ok = false;
        const qlonglong i = value.toLongLong(&ok);
        if (ok) tags.append(code, std::to_string(i));
        return ok;
    }
    default:
        tags.append(code, value.toString().toUtf8().toStdString());
        return true;
    }
}
}

QVariant OdDbDatabase::getSysVar(const QString& name) const
{
    const QString key = headerName(name);
    if (key == QLatin1String("$SAVEFILTERINDEX")) return m_saveFilterIndex;
    if (key == QLatin1String("$THUMBSIZE")) return m_thumbSize;
    if (key == QLatin1String("$CMDECHO")) return m_cmdEcho;
    for (const auto& variable : m_header)
        if (variable.name.compare(key, Qt::CaseInsensitive) == 0)
            return toVariant(variable.values.typedValues());
    if (key == QLatin1String("$CLAYER"))
        return QStringLiteral("0");
    if (key == QLatin1String("$EXTMIN") || key == QLatin1String("$EXTMAX")) {
        OdGeExtents3d extents;
        if (!computeExtents(extents))
            return {};
        const OdGePoint3d p = key == QLatin1String("$EXTMIN") ? extents.minPoint : extents.maxPoint;
        return QVariantList{p.x, p.y, p.z};
    }
    return {};
}

bool OdDbDatabase::setSysVar(const QString& name, const QVariant& value)
{
    const QString key = headerName(name);
    bool ok = false;
    if (key == QLatin1String("$SAVEFILTERINDEX") || key == QLatin1String("$THUMBSIZE") || key == QLatin1String("$CMDECHO")) {
        const int number = value.toInt(&ok);
        if (ok)
            (key == QLatin1String("$SAVEFILTERINDEX") ? m_saveFilterIndex : key == QLatin1String("$THUMBSIZE") ? m_thumbSize : m_cmdEcho) = number;
        return ok;
    }
    QVariant stored = value;
    if (key == QLatin1String("$CLAYER")) {
        // only an existing layer can become current; the record's own spelling is kept
        auto* layers = m_layerTable.isValid() ? static_cast<OdDbSymbolTable*>(m_layerTable.stub()->object) : nullptr;
        const OdDbObjectId layer = layers ? layers->getAt(value.toString()) : OdDbObjectId();
        if (layer.isNull())
            return false;
        stored = static_cast<OdDbLayerTableRecord*>(layer.stub()->object)->getName();
    }
    HeaderVariable* variable = nullptr;
    for (auto& v : m_header)
        if (v.name.compare(key, Qt::CaseInsensitive) == 0)
            variable = &v;
    OdDbRawTags tags;
    if (variable) {
        if (!toTags(stored, variable->values, tags))
            return false;
        variable->values = tags;
        return true;
    }
    static const char* const creatable[] = {"$CLAYER", "$EXTMIN", "$EXTMAX"};
    for (const char* known : creatable) {
        if (key != QLatin1String(known))
            continue;
        OdDbRawTags old;
        if (key == QLatin1String("$CLAYER"))
            old.append(8, "0");
        else
            old.append(10, "0");
        if (!toTags(stored, old, tags))
            return false;
        m_header.push_back({key, tags});
        return true;
    }
    return false;
}
