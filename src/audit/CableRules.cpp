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
        const std::optional<QString> identityText = vx::XDataString(object->xData(vx::app::kVxCabo), 1);
        if (!identityText)
            continue;
        visit({vx::SplitIdentity(*identityText), cableName(*object)});
    }
}

}  // namespace

void CCRegraDBCableNotFound::Check()
{
    forEachCable([&](const Cable& cable) {
        if (!context().cableExists(cable.identity.key, cable.identity.standard))
            ReportValue(spec().message, Severity(),
                        cable.name + QStringLiteral(" - ") + context().cableTypeDescription(cable.identity.key));
    });
}

void CCRegraNImpCaboLst::Check()
{
    forEachCable([&](const Cable& cable) {
        const QString& key = cable.identity.key;
        const bool keyLookedUpBefore = m_lookedUpKeys.contains(key);
        const QString pair = key + vx::kKeySeparator + cable.identity.standard;
        auto flag = m_listFlags.constFind(pair);
        if (flag == m_listFlags.constEnd()) {
            m_lookedUpKeys.insert(key);
            flag = m_listFlags.insert(pair, context().cableListFlag(key, cable.identity.standard));
        }
        if (*flag == u"N" && !keyLookedUpBefore)
            ReportValue(spec().message, Severity(),
                        cable.name + QStringLiteral(" - ") + context().cableListText(key, cable.identity.standard));
    });
}
