/*
 * Reads menu descriptions by key from BDMENUS, BDWENUS and BDCENU through the shared connection.
 * Each lookup is filtered by the reader's cached language, with key and language escaped into the
 * literals. The list texts wrap a description around key and standard; the wire version falls back
 * across languages, the cable version does not.
 */
#include "src/db/MenuReader.h"

#include "platform/ado/ComError.h"
#include "platform/ado/Recordset.h"
#include "src/db/DBConnection.h"
#include "src/db/Query.h"
#include "src/settings/Settings.h"

#include <map>

namespace {

// Example: "Red" with W1 and IEC gives "Red (W1/IEC)"; no description gives "W1/IEC".
QString listText(const QString& description, const QString& key, const QString& standard)
{
    const QString identity = key + QLatin1Char('/') + standard;
    return description.isEmpty() ? identity : description + QStringLiteral(" (") + identity + QLatin1Char(')');
}

}  // namespace

const QString& CMenuReader::Language()
{
    // The flag, not an empty language_, marks the setting as read. An empty setting is therefore
    // not read again, and a later change is not seen by this reader.
    if (!languageRead_) {
        language_ = GetLibLang();
        languageRead_ = true;
    }
    return language_;
}

QString CMenuReader::MenuDescription(const QString& key)
{
    // No matching row gives an empty text; rtrim drops trailing blanks.
    return CDBConnection::Instance().QueryString(
        QStringLiteral("select rtrim(MENU_DESCR) as MENU_DESCR from BDMENUS where MENU_KEY = '") + EscapeQuotes(key)
        + QStringLiteral("' AND MENU_KEY_LANG = '") + EscapeQuotes(Language()) + QLatin1Char('\''));
}

QString CMenuReader::WireMenuDescription(const QString& key)
{
    return CDBConnection::Instance().QueryString(
        QStringLiteral("select rtrim(WENU_DESCR) as WENU_DESCR from BDWENUS where WENU_KEY = '") + EscapeQuotes(key)
        + QStringLiteral("' AND WENU_KEY_LANG = '") + EscapeQuotes(Language()) + QLatin1Char('\''));
}

QString CMenuReader::CableMenuDescription(const QString& key)
{
    return CDBConnection::Instance().QueryString(
        QStringLiteral("select rtrim(CENU_DESCR) as CENU_DESCR from BDCENU where CENU_KEY = '") + EscapeQuotes(key)
        + QStringLiteral("' AND CENU_KEY_LANG = '") + EscapeQuotes(Language()) + QLatin1Char('\''));
}

QString CMenuReader::WireMenuDescriptionAnyLanguage(const QString& key)
{
    // std::map keeps languages in key order for the fallback, and emplace keeps the first row of a
    // repeated language.
    std::map<QString, QString> byLanguage;
    RecordsetPtr recordset = CDBConnection::Instance().Query(
        QStringLiteral("select WENU_KEY_LANG, rtrim(WENU_DESCR) as WENU_DESCR from BDWENUS where WENU_KEY = '")
        + EscapeQuotes(key) + QLatin1Char('\''));
    // A read error ends the loop, keeping the rows read so far.
    try {
        while (recordset && recordset->State() == ado::adStateOpen && !recordset->IsEOF()) {
            byLanguage.emplace(ReadFieldText(recordset, 0), ReadFieldText(recordset, 1));
            recordset->MoveNext();
        }
    } catch (const ado::ComError&) {
    }
    const auto own = byLanguage.find(Language());
    if (own != byLanguage.end() && !own->second.isEmpty())
        return own->second;
    for (const auto& [language, description] : byLanguage)
        if (!description.isEmpty())
            return description;
    return {};
}

QString CMenuReader::WireListText(const QString& key, const QString& standard)
{
    return listText(WireMenuDescriptionAnyLanguage(key), key, standard);
}

QString CMenuReader::CableListText(const QString& key, const QString& standard)
{
    return listText(CableMenuDescription(key), key, standard);
}
