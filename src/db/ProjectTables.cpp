/*
 * Thin wrappers over the shared connection for group names and the BDNORMAS standards. Values are
 * escaped into SQL literals, except in the use count, which passes the key as a parameter.
 */
#include "src/db/ProjectTables.h"

#include "platform/ado/Recordset.h"
#include "src/db/DBConnection.h"
#include "src/db/Query.h"

QString GroupName(int groupKey, int language)
{
    // Empty when no group has that key in that language.
    return CDBConnection::Instance().QueryString(
        QStringLiteral("select NAME from BDGROUP where GROUP_KEY=%1 and LANG=%2").arg(groupKey).arg(language));
}

bool Standards(QList<QPair<QString, QString>>& standards)
{
    // SELECT * is read by position, so the pairs are the table's first two columns.
    RecordsetPtr recordset = CDBConnection::Instance().Query(QStringLiteral("SELECT * FROM BDNORMAS"));
    if (!recordset || recordset->State() != ado::adStateOpen)
        return false;
    // Cleared only once the query has opened; on failure the caller's list is left as it was.
    standards.clear();
    while (!recordset->IsEOF()) {
        standards.append({ReadFieldText(recordset, 0), ReadFieldText(recordset, 1)});
        recordset->MoveNext();
    }
    recordset->Close();
    return true;
}

bool DeleteStandard(const QString& key)
{
    return CDBConnection::Instance().Execute(QStringLiteral("DELETE FROM BDNORMAS WHERE NORM_KEY = '") + EscapeQuotes(key)
                                             + QLatin1Char('\''));
}

bool InsertStandard(const QString& key, const QString& description)
{
    const QString escaped = EscapeQuotes(description);
    // Escaping only doubles quotes, so the result is empty exactly when the description is.
    if (escaped.isEmpty())
        return false;
    return CDBConnection::Instance().Execute(QStringLiteral("insert into BDNORMAS (NORM_KEY, NORM_DESCR) values ('")
                                             + EscapeQuotes(key) + QStringLiteral("','") + escaped + QStringLiteral("')"));
}

bool UpdateStandard(const QString& key, const QString& description)
{
    return CDBConnection::Instance().Execute(QStringLiteral("update BDNORMAS set NORM_DESCR = '") + EscapeQuotes(description)
                                             + QStringLiteral("' where NORM_KEY = '") + EscapeQuotes(key)
                                             + QLatin1Char('\''));
}

QString NextStandardKey()
{
    return CDBConnection::Instance().NextKey(QStringLiteral("BDNORMAS"), QStringLiteral("NORM_KEY"));
}

int StandardUseCount(const QString& key)
{
    CDBConnection& db = CDBConnection::Instance();
    // Without the BDVX table the count is 0 instead of an SQL error box.
    if (!db.TableExists(QStringLiteral("BDVX")))
        return 0;
    return db.QueryInt(QStringLiteral("select count(*) from BDVX where VX_KEY_NOR = ?"), {key});
}
