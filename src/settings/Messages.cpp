#include "src/settings/Messages.h"

#include "src/settings/CatalogueSources.h"
#include "src/settings/MessageCatalogues.h"
#include "src/settings/Settings.h"

namespace {

CMessageCatalogues& processCatalogues()
{
    static CMessageCatalogues catalogues(CatalogueFile, GetIdiomaMenuSel);
    return catalogues;
}

}  // namespace

QString MessageText(const QString& catalogueKey, const QString& id)
{
    return processCatalogues().Text(catalogueKey, id);
}

QString UtilMessage(int number)
{
    return MessageText(QStringLiteral("VXUTIL"), QString::number(number));
}
