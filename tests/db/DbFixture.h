#pragma once
// A project database made for one test: settings in a temporary $PROGRAMDATA,
// a SQLite file built from SQL, and every message box shown collected.
#include "platform/win/Dialogs.h"
#include "src/db/DBConnection.h"
#include "src/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class DbFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        qputenv("PROGRAMDATA", folder.path().toUtf8());
        qunsetenv("VX_REGISTRY");
        QDir(folder.path()).mkpath(QStringLiteral("OE"));
        QFile settings(folder.path() + QStringLiteral("/OE/OEREG2022SP0.xml"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("<root><registros><registro key=\"Database\" value=\"MDB\"/></registros></root>");
        settings.close();
        SetNetworkVX(folder.path() + QLatin1Char('/'));
        SetDBName(QStringLiteral("VXDADOS.MDB"));
        SetLibLang(QStringLiteral("1"));
        win::SetDialogEcho([this](const QString& text) { shown << text; });
        CDBConnection::DestroyInstance();
    }

    void TearDown() override
    {
        CDBConnection::DestroyInstance();
        win::SetDialogEcho([](const QString&) {});
    }

    // Builds the database file from a SQL script; true on success.
    bool build(const QString& script)
    {
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), databasePath(), QStringLiteral(".read ") + script});
        return sqlite.waitForFinished(30000) && sqlite.exitCode() == 0;
    }

    bool buildDemo() { return build(QStringLiteral(VX_SOURCE_DIR "/data/sql/vxdados.sql")); }
    bool buildOld() { return build(QStringLiteral(VX_SOURCE_DIR "/tests/db/old_schema.sql")); }

    QString databasePath() const { return folder.path() + QStringLiteral("/VXDADOS.MDB"); }

    CDBConnection& db() { return CDBConnection::Instance(); }

    // Records every statement run from now on.
    QStringList& traceStatements()
    {
        db().SetStatementTrace([this](const QString& sql) { statements << sql; });
        return statements;
    }

    int sqlErrorsShown() const { return shown.filter(QStringLiteral("SQL ERROR: ")).size(); }

    QTemporaryDir folder;
    QStringList shown;
    QStringList statements;
};
