/*
 * Points the settings lookup at a benchmark's own folder through the PROGRAMDATA variable. It then
 * writes a minimal settings file there that selects the MDB database and sets the network folder
 * and database name to match. Last, it drops any held connection and rebuilds the database file by
 * running the script through the sqlite3 command-line tool.
 */
#include "bench/support/BenchCatalogue.h"

#include "src/db/DBConnection.h"
#include "src/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QProcess>

void UseSettingsFolder(const QString& folder)
{
    qputenv("PROGRAMDATA", folder.toLocal8Bit());
}

bool PrepareCatalogue(const QString& folder, const QString& script)
{
    UseSettingsFolder(folder);
    QDir(folder).mkpath(QStringLiteral("OE"));
    QFile settings(folder + QStringLiteral("/OE/OEREG2022SP0.xml"));
    if (!settings.open(QIODevice::WriteOnly))
        return false;
    settings.write("<root><registros><registro key=\"Database\" value=\"MDB\"/></registros></root>");
    settings.close();
    SetNetworkVX(folder + QLatin1Char('/'));
    SetDBName(QStringLiteral("VXDADOS.MDB"));
    CDBConnection::DestroyInstance();
    const QString database = folder + QStringLiteral("/VXDADOS.MDB");
    // Removed first so the script runs against an empty file instead of adding to the tables of an
    // earlier run.
    QFile::remove(database);
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {database, QStringLiteral(".read ") + script});
    // False when sqlite3 cannot start, runs past 60 seconds or exits non-zero.
    return sqlite.waitForFinished(60000) && sqlite.exitCode() == 0;
}
