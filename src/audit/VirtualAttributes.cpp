/*
 * Converts between a schematic object's virtual-attribute extended data and attribute records.
 * SplitVirtualItem and JoinVirtualItem define the stored string as tag, separator, value.
 * ReadVirtualAttributes turns each stored string into a record, and WriteVirtualAttributes
 * rebuilds the whole XData list from the records.
 */
#include "src/audit/VirtualAttributes.h"

#include "platform/oda/OdDbObject.h"
#include "src/model/DrawingAccess.h"
#include "src/model/DrawingNames.h"

namespace vx {

VirtualItem SplitVirtualItem(const QString& item)
{
    const int separator = item.indexOf(kKeySeparator);
    if (separator < 0)
        return {item, QString()};
    // Skipping every separator after the first makes "A", two separators, "B" read as tag "A" and
    // value "B". A value that itself begins with a separator loses that separator.
    int valueStart = separator + 1;
    while (valueStart < item.size() && item.at(valueStart) == kKeySeparator)
        ++valueStart;
    return {item.left(separator), item.mid(valueStart)};
}

QString JoinVirtualItem(const QString& tag, const QString& value)
{
    return tag + kKeySeparator + value;
}

void ReadVirtualAttributes(const OdDbObject& object, CEListaAtributos& attributes)
{
    const OdDbTypedValues items = object.xData(app::kVxAttVirtual);
    // Index 0 is skipped because the list starts with the 1001 item holding the application name,
    // as WriteVirtualAttributes writes it.
    for (size_t i = 1; i < items.size(); ++i) {
        if (items[i].code() != kXDataStringCode)
            continue;
        const VirtualItem item = SplitVirtualItem(items[i].string());
        auto record = std::make_unique<CEAtributo>();
        record->tag = item.tag;
        record->text = item.value.trimmed();
        attributes.Add(std::move(record));
    }
}

void WriteVirtualAttributes(OdDbObject& object, const CEListaAtributos& attributes)
{
    EnsureRegApp(app::kVxAttVirtual, *object.database());
    OdDbTypedValues items;
    // The reserved size is one slot per record plus the leading application-name item.
    items.reserve(static_cast<size_t>(attributes.Count()) + 1);
    items.emplace_back(1001, app::kVxAttVirtual);
    for (int i = 0; i < attributes.Count(); ++i)
        items.emplace_back(kXDataStringCode, JoinVirtualItem(attributes.At(i)->tag, attributes.At(i)->text));
    object.setXData(items);
}

}  // namespace vx
