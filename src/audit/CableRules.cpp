// Cable rules: cables missing from the catalogue, and cables that the catalogue
// keeps out of the cable list. Cables are the entries of the "VX_CABOS"
// dictionary with RUR_VX_CABO XData.
#include "src/audit/RuleDrawing.h"
#include "src/audit/RunContext.h"
#include "src/audit/Rules.h"
#include "src/model/CatalogueIdentity.h"
#include "src/model/DrawingAccess.h"
#include "src/model/DrawingNames.h"

#include "platform/oda/OdDbDatabase.h"

namespace {

struct Cable {
    OdDbObjectId id;   // the entry of the cable dictionary
    vx::CatalogueIdentity identity;
    QString name;   // second of the three pieces of the entry's first text item
};

QString cableName(const OdDbObject& entry)
{
    for (const OdDbTypedValue& item : entry.xData()) {
        if (item.code() == vx::kXDataStringCode) {
            const QStringList pieces = item.string().split(vx::kKeySeparator, Qt::SkipEmptyParts);
            return pieces.size() >= 2 ? pieces[1] : QString();
        }
    }
    return QString();
}

void forEachCable(const std::function<void(const Cable&)>& visit)
{
    OdDbDatabase* database = RuleDatabase();
    if (!database)
        return;
    OdDbDictionaryPtr cables = NamedDictionary(*database, vx::dictionary::kCables);
    if (!cables)
        return;
    for (const OdDbDictionary::Entry& entry : cables->entries()) {
        OdDbObjectPtr object = entry.id.openObject();
        const std::optional<QString> identityText = vx::XDataString(object->xDataItems(vx::app::kVxCabo), 1);
        if (!identityText)
            continue;
        visit({entry.id, vx::SplitIdentity(*identityText), cableName(*object)});
    }
}

}  // namespace

void CCRegraDBCableNotFound::Check()
{
    forEachCable([&](const Cable& cable) {
        if (!context().cableExists(cable.identity.key, cable.identity.standard))
            ReportValue(definition().message, Severity(),
                        cable.name + QStringLiteral(" - ") + context().cableTypeDescription(cable.identity.key),
                        TargetOf(cable.id));
    });
}

void CCRegraNImpCaboLst::Check()
{
    forEachCable([&](const Cable& cable) {
        const QString& key = cable.identity.key;
        const QString& standard = cable.identity.standard;
        if (m_exclusions.isNewExclusion(cable.identity, [&] { return context().cableListFlag(key, standard); }))
            ReportValue(definition().message, Severity(),
                        cable.name + QStringLiteral(" - ") + context().cableListText(key, standard), TargetOf(cable.id));
    });
}
