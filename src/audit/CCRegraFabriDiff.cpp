// CCRegraFabriDiff: accessories whose manufacturer differs from their component's,
// for the manufacturer type the project chose.
#include "src/audit/RuleDrawing.h"
#include "src/audit/RunContext.h"
#include "src/audit/Rules.h"
#include "src/model/CatalogueIdentity.h"
#include "src/model/DrawingAccess.h"
#include "src/model/DrawingNames.h"
#include "src/module/Convention.h"

namespace {

// Holds the manufacturer type the project chose. It is read per reference with an empty default,
// so an unset value matches only entries whose type is empty.
const QString kManufacturerTypeVariable = QStringLiteral("PBLSTRTPFABRICA");

// One user-attribute entry, split at its first separator.
struct UserEntry {
    QString type;
    QString manufacturer;
};

// An attribute-table entry: type, U+000C, manufacturer.
UserEntry splitEntry(const QString& entry)
{
    const int separator = entry.indexOf(vx::kKeySeparator);
    // With no separator, the whole entry is the type and the manufacturer is empty.
    if (separator < 0)
        return {entry, QString()};
    // Only the first separator splits. For "A|B|C" (| standing for the separator), the type is "A"
    // and the manufacturer is "B|C".
    return {entry.left(separator), entry.mid(separator + 1)};
}

// The catalogue keys of the accessory pairs (standard, key), up to the first
// incomplete pair.
QStringList accessoryKeys(std::span<const OdDbTypedValue> accessories)
{
    QStringList keys;
    // Pairs start at item 1. The loop stops at the first index where either item of a pair is
    // missing, so with items 1 to 5 only pairs (1,2) and (3,4) count. A pair whose key is not a
    // string is skipped.
    for (int item = 1; vx::XDataItem(accessories, item) && vx::XDataItem(accessories, item + 1); item += 2) {
        if (const std::optional<QString> key = vx::XDataString(accessories, item + 1))
            keys.append(*key);
    }
    return keys;
}

}  // namespace

void CCRegraFabriDiff::Check()
{
    OdDbDatabase* database = RuleDatabase();
    if (!database)
        return;
    ForEachModelSpaceReference(
        *database, [](const QString&) { return true; },
        [&](const OdDbBlockReferencePtr& reference) {
            const std::optional<QString> identityText = vx::XDataString(reference->xDataItems(vx::app::kVx), 1);
            const std::span<const OdDbTypedValue> accessories = reference->xDataItems(vx::app::kVincAditivo);
            // References need an identity in vx XData and at least a string key at accessory item
            // 2.
            if (!identityText || !vx::XDataString(accessories, 2))
                return;
            const vx::CatalogueIdentity identity = vx::SplitIdentity(*identityText);

            QString name;
            // The message names the relation, or the component description when the relation is
            // empty. The name stays empty when there is no relation attribute.
            if (const auto relation = vx::FindRoleAttribute(*reference, vx::TagRole::Relation))
                name = relation->text.isEmpty() ? context().componentDescription(identity.key) : relation->text;

            const QString choice = GetVariableText(kManufacturerTypeVariable, QString());

            // The component's manufacturer: that of its first entry of the chosen
            // type, else that of its last entry.
            QString componentManufacturer;
            // The loop stops at the first entry of the chosen type. If none matches, the last
            // entry's manufacturer remains; with no entries, it is empty.
            for (const QString& entry : context().componentUserEntries(identity.key)) {
                const UserEntry split = splitEntry(entry);
                componentManufacturer = split.manufacturer;
                if (split.type == choice)
                    break;
            }

            QStringList accessoryManufacturers;
            // Accessories with no user entries are skipped.
            for (const QString& key : accessoryKeys(accessories)) {
                const QStringList entries = context().userEntries(key);
                if (entries.isEmpty())
                    continue;
                for (const QString& entry : entries) {
                    const UserEntry split = splitEntry(entry);
                    if (split.type == choice)
                        accessoryManufacturers.append(split.manufacturer);
                }
                // The list accumulates across keys. So secondMessage fires only when every key
                // with entries so far lacked the chosen type, and then the whole reference is
                // abandoned.
                if (accessoryManufacturers.isEmpty()) {
                    ReportValue(definition().secondMessage, Severity(), choice, TargetOf(reference->objectId()));
                    return;
                }
            }
            // One finding is made per differing accessory manufacturer, so a reference can be
            // reported several times under the same name.
            for (const QString& manufacturer : accessoryManufacturers) {
                if (manufacturer != componentManufacturer)
                    ReportValue(definition().message, Severity(), name, TargetOf(reference->objectId()));
            }
        });
}
