/*
 * Builds SQL reads of the catalogue tables through the CDBConnection singleton and turns the
 * recordsets into plain records and text lists. Every quoted value goes through literal before it
 * is concatenated. positioned guards each read and each loop step, so a missing, closed, exhausted
 * or failing recordset reads as no row. Single-row readers confirm a row before they touch the
 * caller's output, so on no row the output is unchanged. List readers walk the rows with MoveNext
 * until positioned turns false.
 */
#include "src/db/Catalogue.h"

#include "platform/ado/ComError.h"
#include "platform/ado/Recordset.h"
#include "src/db/DBConnection.h"
#include "src/db/Query.h"
#include "src/settings/Messages.h"

namespace {

// Keys and other values between quotes always pass EscapeQuotes, so no key read
// from a drawing can change what the statement does.
QString literal(const QString& value)
{
    return EscapeQuotes(value);
}

// True only for a non-null, open recordset that is not at its end. A COM error while asking also
// gives false, which ends a row loop instead of throwing.
bool positioned(const RecordsetPtr& recordset)
{
    try {
        return recordset && recordset->State() == ado::adStateOpen && !recordset->IsEOF();
    } catch (const ado::ComError&) {
        return false;
    }
}

// Outputs are filled from field 0 upward in the order given, so the pointer list must follow the
// column order of the SELECT.
void readFields(const RecordsetPtr& recordset, std::initializer_list<QString*> outputs)
{
    int position = 0;
    for (QString* output : outputs)
        *output = ReadFieldText(recordset, position++);
}

// "Description - Prefix: X, Suffix: Y, Digits: 3, Increment: 1", labels from the catalogue.
QString tagRuleText(const QString& tagKey)
{
    // Only the first matching row is read; no row gives an empty summary.
    RecordsetPtr recordset = CDBConnection::Instance().Query(
        QStringLiteral("SELECT TAG_DESCR, TAG_PREFIX, TAG_POSFIX, TAG_DIGITS, TAG_INC FROM BDTAGS WHERE TAG_KEY = '")
        + literal(tagKey) + QLatin1Char('\''));
    if (!positioned(recordset))
        return {};
    const QString description = ReadFieldText(recordset, 0).trimmed();
    const QString prefix = ReadFieldText(recordset, 1).trimmed();
    const QString suffix = ReadFieldText(recordset, 2).trimmed();
    // DecimalNumber turns the digits and increment texts into integers, which QString::number
    // prints back.
    const int digits = DecimalNumber(ReadFieldText(recordset, 3));
    const int increment = DecimalNumber(ReadFieldText(recordset, 4));
    // The labels are message texts 2 to 5. With description "D", prefix "P", an empty suffix,
    // digits "3" and increment "1", the result has the form "D - label: P, label: , label: 3,
    // label: 1".
    return QStringLiteral("%1 - %2: %3, %4: %5, %6: %7, %8: %9")
        .arg(description, UtilMessage(2), prefix, UtilMessage(3), suffix, UtilMessage(4), QString::number(digits),
             UtilMessage(5), QString::number(increment));
}

QString firstNonEmpty(std::initializer_list<QString> texts)
{
    for (const QString& text : texts)
        if (!text.isEmpty())
            return text;
    return {};
}

QStringList typeAndManufacturer(const QString& table, const QString& keyColumn, const QString& key)
{
    QStringList entries;
    // The table and key column are concatenated unquoted, and the two callers below pass constant
    // names; only the key goes through literal.
    RecordsetPtr recordset = CDBConnection::Instance().Query(QStringLiteral("select TIPO, FABRICANTE from ") + table
                                                             + QStringLiteral(" where ") + keyColumn + QStringLiteral(" = '")
                                                             + literal(key) + QLatin1Char('\''));
    while (positioned(recordset)) {
        // Each row gives one entry: TIPO and FABRICANTE, each trimmed, joined by U+000C.
        entries << ReadFieldText(recordset, 0).trimmed() + QChar(0x000C) + ReadFieldText(recordset, 1).trimmed();
        recordset->MoveNext();
    }
    return entries;
}

}  // namespace

bool ReadComponent(const QString& key, const QString& standard, ComponentRecord& component)
{
    RecordsetPtr recordset = CDBConnection::Instance().Query(
        QStringLiteral("SELECT VX_KEY_TAG, VX_DWG, VX_DWG_2D, VX_DWG_3D, VX_DWG_UN,")
        + QStringLiteral(" VX_WIDTH, VX_EXPLODE, VX_LISTA, VX_CONSIST, VX_ROTA_AT, VX_EQUIPO FROM BDVX ")
        + QStringLiteral(" WHERE VX_KEY = '") + literal(key) + QStringLiteral("' AND VX_KEY_NOR = '") + literal(standard)
        + QLatin1Char('\''));
    if (!positioned(recordset))
        return false;
    ComponentRecord read;
    // The eleven pointers follow the eleven SELECT columns in order, so a column added in one list
    // needs the same position in the other.
    readFields(recordset, {&read.tagKey, &read.dwg, &read.dwg2d, &read.dwg3d, &read.dwgUn, &read.width, &read.explode,
                           &read.lista, &read.consist, &read.rotaAt, &read.equipo});
    // When VX_EXPLODE is "S" and VX_DWG is empty, the first non-empty of the 2D, 3D and UN
    // drawings becomes the drawing, and all three are then cleared. For example, 2D empty, 3D "B"
    // and UN "C" give dwg "B" and empty 2D, 3D and UN.
    if (read.explode == QLatin1String("S") && read.dwg.isEmpty()) {
        read.dwg = firstNonEmpty({read.dwg2d, read.dwg3d, read.dwgUn});
        read.dwg2d.clear();
        read.dwg3d.clear();
        read.dwgUn.clear();
    }
    // tagRule stays empty when there is no tag key, and also when the tag key has no BDTAGS row.
    if (!read.tagKey.isEmpty())
        read.tagRule = tagRuleText(read.tagKey);
    // The caller's record is replaced only after the whole row, including the tag summary, has
    // been read.
    component = read;
    return true;
}

bool ReadWire(const QString& key, const QString& standard, WireRecord& wire)
{
    RecordsetPtr recordset = CDBConnection::Instance().Query(
        QStringLiteral("SELECT WIRE_COR, WIRE_BLOCO, WIRE_WIDTH, WIRE_LTYPE, WIRE_TAG,")
        + QStringLiteral(" WIRE_CSIST, WIRE_LISTA, WIRE_SEG FROM BDWIRE ") + QStringLiteral(" WHERE WIRE_KEY = '")
        + literal(key) + QStringLiteral("' AND WIRE_NORMA = '") + literal(standard) + QLatin1Char('\''));
    if (!positioned(recordset))
        return false;
    // Unlike ReadComponent, the fields are written straight into the caller's record, which
    // happens only after positioned has confirmed a row.
    readFields(recordset, {&wire.cor, &wire.bloco, &wire.width, &wire.ltype, &wire.tag, &wire.csist, &wire.lista, &wire.seg});
    return true;
}

bool ReadCable(const QString& key, const QString& standard, CableRecord& cable)
{
    RecordsetPtr recordset = CDBConnection::Instance().Query(
        QStringLiteral("SELECT CABO_TIPO, CABO_TAG, CABO_COR, CABO_WIDTH, CABO_BLOCO,")
        + QStringLiteral(" CABO_LTYPE, CABO_LISTA FROM BDCABO2 ") + QStringLiteral(" WHERE CABO_KEY = '") + literal(key)
        + QStringLiteral("' AND CABO_NORMA = '") + literal(standard) + QLatin1Char('\''));
    if (!positioned(recordset))
        return false;
    readFields(recordset, {&cable.tipo, &cable.tag, &cable.cor, &cable.width, &cable.bloco, &cable.ltype, &cable.lista});
    return true;
}

QString WireListFlag(const QString& key, const QString& standard)
{
    return CDBConnection::Instance().QueryString(QStringLiteral("select WIRE_LISTA from BDWIRE where WIRE_KEY='") + literal(key)
                                                 + QStringLiteral("' and WIRE_NORMA ='") + literal(standard)
                                                 + QLatin1Char('\''));
}

QString CableListFlag(const QString& key, const QString& standard)
{
    return CDBConnection::Instance().QueryString(QStringLiteral("select CABO_LISTA from BDCABO2 where CABO_KEY='")
                                                 + literal(key) + QStringLiteral("' and CABO_NORMA ='") + literal(standard)
                                                 + QLatin1Char('\''));
}

bool ReadLinks(const QString& key, QStringList& links)
{
    RecordsetPtr recordset = CDBConnection::Instance().Query(
        QStringLiteral("select VL_KEY_B, VL_QTDE from BDVINCL where VL_KEY_A = '") + literal(key) + QLatin1Char('\''));
    // Only a null recordset counts as failure; a key with no links still returns true with nothing
    // appended. Links are appended to what the list already holds rather than replacing it.
    if (!recordset)
        return false;
    while (positioned(recordset)) {
        // The texts are not trimmed, so linked key "K2" with quantity "3" gives "K2#3".
        links << ReadFieldText(recordset, 0) + QLatin1Char('#') + ReadFieldText(recordset, 1);
        recordset->MoveNext();
    }
    return true;
}

bool ReadRowByKey(const QString& table, const QString& keyColumn, const QString& keyValue, FieldList& row)
{
    // Table and column are concatenated unquoted, so both must pass IsPlainIdentifier; only the
    // key value is quoted through literal.
    if (!IsPlainIdentifier(table) || !IsPlainIdentifier(keyColumn))
        return false;
    RecordsetPtr recordset = CDBConnection::Instance().Query(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ")
                                                             + keyColumn + QStringLiteral(" = '") + literal(keyValue)
                                                             + QLatin1Char('\''));
    if (!positioned(recordset))
        return false;
    FieldList fields;
    // Only the current (first) row is read, and each column adds its name and value text in field
    // order.
    for (int position = 0; position < recordset->FieldCount(); ++position)
        fields.append({recordset->FieldName(position), ReadFieldText(recordset, position)});
    row = fields;
    return true;
}

bool ReadUserRow(const QString& key, FieldList& row)
{
    return ReadRowByKey(QStringLiteral("BDUSER"), QStringLiteral("USER_KEY"), key, row);
}

bool ReadWireUserRow(const QString& key, FieldList& row)
{
    return ReadRowByKey(QStringLiteral("BDWUSER"), QStringLiteral("WUSER_KEY"), key, row);
}

bool ReadCableUserRow(const QString& key, FieldList& row)
{
    return ReadRowByKey(QStringLiteral("BDCUSER"), QStringLiteral("CUSER_KEY"), key, row);
}

QStringList UserEntries(const QString& key)
{
    return typeAndManufacturer(QStringLiteral("BDUSER"), QStringLiteral("USER_KEY"), key);
}

QStringList WireUserEntries(const QString& key)
{
    return typeAndManufacturer(QStringLiteral("BDWUSER"), QStringLiteral("WUSER_KEY"), key);
}

QList<QPair<QString, QString>> Languages()
{
    QList<QPair<QString, QString>> languages;
    RecordsetPtr recordset = CDBConnection::Instance().Query(
        QStringLiteral("select LANG_KEY, LANG_DESCR from BDLANGUAGE where LANG_USE = '1' ORDER BY LANG_KEY"));
    while (positioned(recordset)) {
        languages.append({ReadFieldText(recordset, 0), ReadFieldText(recordset, 1)});
        recordset->MoveNext();
    }
    return languages;
}

bool QueryTable(const QString& sql, QList<QStringList>& rows)
{
    // The test is exact and case-sensitive, so only text beginning with uppercase SELECT, with no
    // leading space, reaches the database.
    if (!sql.startsWith(QLatin1String("SELECT")))
        return false;
    RecordsetPtr recordset = CDBConnection::Instance().Query(sql);
    // On failure the caller's rows are left as they were; they are cleared only once an open
    // recordset exists.
    if (!recordset || recordset->State() != ado::adStateOpen)
        return false;
    rows.clear();
    while (positioned(recordset)) {
        QStringList fields;
        for (int position = 0; position < recordset->FieldCount(); ++position)
            fields << ReadFieldText(recordset, position);
        rows.append(fields);
        recordset->MoveNext();
    }
    return true;
}
