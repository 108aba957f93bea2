#pragma once
// Reads of the catalogue: components, wires, cables, links, attribute tables, languages.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct ComponentRecord {
    QString tagKey;       // VX_KEY_TAG
    QString tagRule;      // readable summary of the BDTAGS row, empty without a tag key
    QString dwg, dwg2d, dwg3d, dwgUn;
    QString width, explode, lista, consist, rotaAt, equipo;
};

struct WireRecord {
    QString cor, bloco, width, ltype, tag, csist, lista, seg;
};

struct CableRecord {
    QString tipo, tag, cor, width, bloco, ltype, lista;
};

using FieldList = QList<QPair<QString, QString>>;   // (column name, value text)

// Not found (or a failing query) returns false and leaves the record as it was.
bool ReadComponent(const QString& key, const QString& standard, ComponentRecord& component);
bool ReadWire(const QString& key, const QString& standard, WireRecord& wire);
bool ReadCable(const QString& key, const QString& standard, CableRecord& cable);
QString WireListFlag(const QString& key, const QString& standard);
QString CableListFlag(const QString& key, const QString& standard);

// Each link as linked key + "#" + quantity, in row order; false when the query fails.
bool ReadLinks(const QString& key, QStringList& links);

// The first row of table whose keyColumn equals keyValue; false when there is none
// or the names are not plain identifiers.
bool ReadRowByKey(const QString& table, const QString& keyColumn, const QString& keyValue, FieldList& row);
bool ReadUserRow(const QString& key, FieldList& row);        // BDUSER, USER_KEY
bool ReadWireUserRow(const QString& key, FieldList& row);    // BDWUSER, WUSER_KEY
bool ReadCableUserRow(const QString& key, FieldList& row);   // BDCUSER, CUSER_KEY

// Type-and-manufacturer entries of a key in the attribute tables: one text per row,
// its TIPO and FABRICANTE columns joined by U+000C. Empty when the key has none.
QStringList UserEntries(const QString& key);       // BDUSER
QStringList WireUserEntries(const QString& key);   // BDWUSER

// The languages in use, as (LANG_KEY, LANG_DESCR), in key order.
QList<QPair<QString, QString>> Languages();

// Runs a SELECT and returns every field of every row as text; other statements give false.
bool QueryTable(const QString& sql, QList<QStringList>& rows);
