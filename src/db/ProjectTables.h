#pragma once
// Project structure: page groups and the drawing standards.
#include <QList>
#include <QPair>
#include <QString>

class CDBConnection;

QString GroupName(int groupKey, int language);

// (NORM_KEY, NORM_DESCR) in the order the table returns them.
bool Standards(QList<QPair<QString, QString>>& standards);
bool DeleteStandard(const QString& key);
bool InsertStandard(const QString& key, const QString& description);   // false for an empty description
bool UpdateStandard(const QString& key, const QString& description);
QString NextStandardKey();   // "1" for an empty table; take it inside RunInWriteTransaction
int StandardUseCount(const QString& key);   // the catalogue components (BDVX) of the standard

// Fills BDGROUP, BDPAGE and BDPAGEBLOCKS from the former BDGP (right after they were created).
void MigrateGroups(CDBConnection& db);
