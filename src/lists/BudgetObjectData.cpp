/*
 * Reads the budget lists' values from an object's extended data, each function looking at one
 * application's element list through the XData helpers and giving nothing or 0 where the data is
 * absent or malformed. ComponentKey only adds the condition that the component application's data
 * is present before reading the key the same way BudgetKey does; the other readers stand alone.
 */
#include "src/lists/BudgetObjectData.h"

#include "platform/oda/OdDbObject.h"
#include "src/db/Query.h"
#include "src/model/DrawingAccess.h"
#include "src/model/DrawingNames.h"

#include <QStringList>

namespace vx {

namespace {

const QString kPlacedAccessoryApp = QStringLiteral("VX_ORC");
constexpr int kXDataInteger16Code = 1070;

// A text element read as a decimal integer: 0 when missing, of another type or
// without leading digits.
int decimalElement(const OdDbTypedValues& items, int element)
{
    return DecimalNumber(XDataString(items, element).value_or(QString()));
}

}  // namespace

std::optional<QString> BudgetKey(const OdDbObject& object)
{
    const std::optional<QString> identity = XDataString(object.xData(app::kVx), 1);
    if (!identity)
        return std::nullopt;
    // Example: "K1" and "K1", separator, "2" both give "K1"; three non-empty pieces, or a text
    // made only of separators, give nothing.
    const QStringList pieces = identity->split(kKeySeparator, Qt::SkipEmptyParts);
    if (pieces.isEmpty() || pieces.size() > 2)
        return std::nullopt;
    return pieces.front();
}

std::optional<QString> ComponentKey(const OdDbObject& object)
{
    if (!object.hasXData(app::kLemagOrc))
        return std::nullopt;
    return BudgetKey(object);
}

int ComponentIndex(const OdDbObject& object)
{
    const OdDbTypedValue* item = XDataItem(object.xDataItems(app::kLemagOrc), 3);
    if (!item || item->code() != kXDataInteger16Code)
        return 0;
    // The value is narrowed to a signed 16-bit number, so the result always lies in -32768..32767.
    return static_cast<int16_t>(item->integer());
}

std::optional<PlacedAccessory> ReadPlacedAccessory(const OdDbObject& object)
{
    const OdDbTypedValues items = object.xData(kPlacedAccessoryApp);
    if (items.empty())
        return std::nullopt;
    const QString key = XDataString(items, 1).value_or(QString());
    if (key.isEmpty())
        return std::nullopt;
    return PlacedAccessory{key, decimalElement(items, 2), decimalElement(items, 3)};
}

std::optional<QString> RepresentedHandle(const OdDbObject& object)
{
    static const struct {
        const QString& app;
        int element;
    } kSources[] = {{app::kLayoutPainel, 1}, {app::kVxUnifilar, 1}, {app::kVxRepresentacao, 2}};
    // The first application carrying any data decides: if its element is missing or not text, the
    // result is an empty text rather than nothing, and the later sources are not consulted.
    for (const auto& source : kSources) {
        const OdDbTypedValues items = object.xData(source.app);
        if (!items.empty())
            return XDataString(items, source.element).value_or(QString());
    }
    return std::nullopt;
}

}  // namespace vx
