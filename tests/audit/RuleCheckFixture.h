/*
 * SetUp runs in a fixed order. It points PROGRAMDATA at a fresh folder, writes the settings file
 * there and builds cat.db in the same folder. It then drops any cached database connection, so the
 * next lookup reads this test's files. Only after that does it create the host and open one new
 * document; the DrawingBuilder is made from that document's database. Tests call onlyRule, then
 * check(), and compare the lines picked out by findings with lines built by line, warningLine and
 * located, which use the same messages the check prints. TearDown releases the builder before it
 * closes the documents the builder was made from.
 */
#pragma once
// A project for one rule-check test: settings in a temporary $PROGRAMDATA, a
// small SQLite catalogue, a new drawing as the active document and vxBuild
// defined in it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/host/HostKernel.h"
#include "src/audit/RuleTable.h"
#include "src/db/DBConnection.h"
#include "src/module/Handlers.h"
#include "src/settings/Messages.h"
#include "tests/model/DrawingBuilder.h"

class RuleCheckFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // This is set before the settings file is written or read. The NetworkVX entry names this
        // same folder (with a trailing slash), so DBName cat.db resolves to the catalogue built
        // just below.
        qputenv("PROGRAMDATA", folder.path().toUtf8());
        QDir(folder.path()).mkpath(QStringLiteral("OE"));
        QFile settings(folder.path() + QStringLiteral("/OE/OEREG2022SP0.xml"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(QStringLiteral("<root><registros><registro key=\"Database\" value=\"MDB\"/>"
                                      "<registro key=\"NetworkVX\" value=\"%1/\"/>"
                                      "<registro key=\"DBName\" value=\"cat.db\"/>"
                                      "<registro key=\"libLang\" value=\"1\"/>"
                                      "<registro key=\"IdiomaMenuSel\" value=\"2\"/></registros></root>")
                           .arg(folder.path())
                           .toUtf8());
        settings.close();
        QProcess sqlite;
        // With -bail, sqlite3 stops at the first failing statement of the script and exits with a
        // nonzero code. The assertion then fails and prints sqlite3's stderr.
        sqlite.start(QStringLiteral("sqlite3"),
                     {QStringLiteral("-bail"), folder.path() + QStringLiteral("/cat.db"),
                      QStringLiteral(".read " VX_SOURCE_DIR "/tests/audit/rule_check_catalogue.sql")});
        ASSERT_TRUE(sqlite.waitForFinished(30000) && sqlite.exitCode() == 0) << sqlite.readAllStandardError().data();
        // A connection cached by an earlier test would still point at that test's folder.
        // Destroying it makes the next lookup open this folder's catalogue.
        CDBConnection::DestroyInstance();

        host::CreateHost();
        // Documents from an earlier test are closed first, so the document opened next is the only
        // one.
        host::CloseAllDocuments();
        CFxDocument* document = host::OpenDocument();
        ASSERT_TRUE(document && document->database());
        database = document->database();
        build = std::make_unique<DrawingBuilder>(*database);
        host::DefineFunction(u"vxBuild", vxfn::vxBuild);
    }

    void TearDown() override
    {
        build.reset();
        host::CloseAllDocuments();
        // The connection is destroyed again so none outlives this folder. The QTemporaryDir member
        // removes the folder after TearDown returns.
        CDBConnection::DestroyInstance();
    }

    // Every rule but the one named is switched off; severity empty leaves its variable unset.
    void onlyRule(const char* className, const QString& severity = QString())
    {
        for (const RuleDefinition& definition : RuleTable()) {
            // Rules are matched by class name. A null severity leaves the named rule's variable as
            // it was, whereas an empty but non-null QString would set it to an empty value.
            if (QLatin1String(definition.className) != QLatin1String(className))
                host::SetVariable(definition.key, QStringLiteral("IGNORAR"));
            else if (!severity.isNull())
                host::SetVariable(definition.key, severity);
        }
    }

    host::Evaluation check() { return host::Evaluate(QStringLiteral("(vxBuild)")); }

    // The finding lines of the output ("label#code, ..."), in order.
    static QStringList findings(const QString& output)
    {
        // A line counts as a finding only if it starts with message 213 or 214 followed by '#'.
        // Blank lines and the closing summary are therefore dropped.
        const QString warning = UtilMessage(213), error = UtilMessage(214);
        QStringList lines;
        for (const QString& line : output.split(u'\n')) {
            if (line.startsWith(warning + u'#') || line.startsWith(error + u'#'))
                lines << line;
        }
        return lines;
    }

    static QString line(const QString& label, int code, int message, const QString& value = QString())
    {
        // Every %s in the message is replaced by value. For example, line(label, 1005, 223, "K1")
        // gives "label#1005, " followed by message 223 with K1 in place of each %s.
        return label + u'#' + QString::number(code) + QStringLiteral(", ") + UtilMessage(message).replace(QStringLiteral("%s"), value);
    }

    static QString warningLine(int code, int message, const QString& value = QString())
    {
        return line(UtilMessage(213), code, message, value);
    }

    static QString located(int code, int message, const QString& local, const QString& page, const QString& position)
    {
        // This builds the warning line followed by ", Local: <local> -> <message 232 with %pag
        // replaced by page> -> <position>". An empty local gives "Local:  -> ".
        return warningLine(code, message) + QStringLiteral(", Local: ") + local + QStringLiteral(" -> ")
            + UtilMessage(232).replace(QStringLiteral("%pag"), page) + QStringLiteral(" -> ") + position;
    }

    static OdDbTypedValues texts(const QString& application, const QStringList& items)
    {
        return DrawingBuilder::texts(application, items);
    }

    QTemporaryDir folder;
    OdDbDatabase* database = nullptr;
    std::unique_ptr<DrawingBuilder> build;
};
