#include "src/settings/Messages.h"

#include "src/module/Log.h"

#include "src/settings/CatalogueSources.h"
#include "src/settings/MessageCatalogues.h"
#include "src/settings/Settings.h"

namespace {

// IdiomaMenuSel as the catalogues read it; a value other than absent, 0 and the
// three languages is logged once, as it reads English.
int interfaceLanguage()
{
    static bool logged = false;
    const QString text = GetIdiomaMenuSelText().trimmed();
    const int value = SettingToInt(text);
    if (!logged && !text.isEmpty() && text != QLatin1String("0") && !IsInterfaceLanguage(value)) {
        logged = true;
        WriteLog(QStringLiteral("IdiomaMenuSel \"%1\" names no interface language; English is used").arg(text));
    }
    return value;
}

CMessageCatalogues& processCatalogues()
{
    static CMessageCatalogues catalogues(CatalogueFile, interfaceLanguage);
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
