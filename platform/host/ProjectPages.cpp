/*
 * Works out page membership from layer names, plus XData marks on a page's base layer.
 * PageBaseLayer and CompanionLayers only build names. CurrentPageLayers opens the layer's record
 * to test the marks, and PageLayers widens that list with every other layer sharing the base.
 * ProjectPages scans the layer table twice, first collecting bases, then keeping the layers that
 * match them.
 */
#include "platform/host/ProjectPages.h"

#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbLayerTableRecord.h"
#include "platform/oda/OdDbSymbolTable.h"

#include <QSet>

namespace host {

namespace {

const QString kLayerZero = QStringLiteral("0");

QStringList layerNames(const OdDbDatabase& database)
{
    QStringList names;
    const auto layers = database.getLayerTableId().openObjectAs<OdDbLayerTable>();
    for (const OdDbObjectId& id : layers->recordIds())
        names.append(id.openObjectAs<OdDbLayerTableRecord>()->getName());
    return names;
}

}  // namespace

QString PageBaseLayer(const QString& layer)
{
    // "P1$01$ESQ" gives "P1", and "$X" gives "X" because the empty first piece is dropped; a name
    // made only of "$" signs gives itself.
    const QStringList pieces = layer.split(QLatin1Char('$'), Qt::SkipEmptyParts);
    return pieces.isEmpty() ? layer : pieces.first();
}

QStringList CompanionLayers(const QString& baseLayer)
{
    return {baseLayer + QStringLiteral("$DE"), baseLayer + QStringLiteral("$SELO"),
            baseLayer + QStringLiteral("$FORMATO")};
}

QStringList CurrentPageLayers(const OdDbDatabase& database, const QString& layer)
{
    // The check for "0" is exact and case-sensitive.
    if (layer == kLayerZero)
        return {};
    const auto record = database.getLayerTableId().openObjectAs<OdDbLayerTable>()->getAt(layer)
                            .tryOpenObjectAs<OdDbLayerTableRecord>();
    if (!record)
        return {};
    const QString base = PageBaseLayer(layer);
    QStringList shown{layer, base + QStringLiteral("$DE"), base + QStringLiteral("$FORMATO")};
    // Cover and index pages show no title block.
    if (!record->hasXData(kCoverPageApp) && !record->hasXData(kIndexPageApp))
        shown.append(base + QStringLiteral("$SELO"));
    // For layer "P1$DE", base "P1" would otherwise put "P1$DE" in the list twice.
    shown.removeDuplicates();   // a companion layer names itself
    return shown;
}

QStringList PageLayers(const OdDbDatabase& database, const QString& layer)
{
    QStringList shown = CurrentPageLayers(database, layer);
    if (shown.isEmpty())
        return {kLayerZero};
    shown.prepend(kLayerZero);
    const QString base = PageBaseLayer(layer);
    const QStringList companions = CompanionLayers(base);
    for (const QString& name : layerNames(database)) {
        // Matching ignores case, so for base "P1", layer "p1$01$ESQ" is added. "P1$SELO" is never
        // added here, even for a cover page where CurrentPageLayers left it out.
        if (PageBaseLayer(name).compare(base, Qt::CaseInsensitive) == 0
            && !companions.contains(name, Qt::CaseInsensitive) && !shown.contains(name, Qt::CaseInsensitive))
            shown.append(name);
    }
    return shown;
}

QStringList ProjectPages(const OdDbDatabase& database)
{
    const QStringList names = layerNames(database);
    QSet<QString> named;
    // Bases are case-folded, so a layer "p1$DE" makes layer "P1" a page.
    for (const QString& name : names)
        if (name.contains(QLatin1Char('$')))
            named.insert(PageBaseLayer(name).toCaseFolded());
    QStringList pages;
    for (const QString& name : names)
        if (name != kLayerZero && !name.contains(QLatin1Char('$')) && named.contains(name.toCaseFolded()))
            pages.append(name);
    return pages;
}

}  // namespace host
