// configuraNormas through the host: the standards of a small project database
// edited in the dialog, answered headless, and written on OK only.
#include "tests/db/DbFixture.h"

#include "platform/host/HostKernel.h"
#include "src/db/DlgNormas.h"
#include "src/db/ProjectTables.h"
#include "src/module/Handlers.h"
#include "src/settings/Messages.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <memory>
#include <vector>

// Declaring PrintTo inside Qt's namespace lets GoogleTest find it by argument-dependent lookup, so
// a failing comparison of QString or QStringList values prints quoted text rather than raw bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Each test gets a fresh host with one open document and configuraNormas registered under that
// name, so evaluating "(configuraNormas)" reaches vxfn::configuraNormas; TearDown closes the
// documents before the database fixture goes away.
class StandardsDialog : public DbFixture {
protected:
    void SetUp() override
    {
        host::CreateHost();
        DbFixture::SetUp();
        host::OpenDocument();
        host::DefineFunction(u"configuraNormas", vxfn::configuraNormas);
        // Answers are cleared on both sides of a test so that answers a test left unconsumed never
        // feed the next test's dialog.
        win::ClearAnswers();
    }

    void TearDown() override
    {
        win::ClearAnswers();
        host::CloseAllDocuments();
        DbFixture::TearDown();
    }

    // Writes a script that creates BDNORMAS and then appends the given statements, and builds the
    // database from it; returns false only when the script cannot be written. Passing an empty
    // array yields an empty table.
    bool buildWith(const QByteArray& rows)
    {
        const QString script = folder.path() + QStringLiteral("/standards.sql");
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // NORM_KEY is a fixed-width text column, which is why table() trims keys and descriptions
        // and sorts keys as numbers.
        file.write("CREATE TABLE BDNORMAS (NORM_KEY CHAR(6), NORM_DESCR CHAR(60));\n" + rows);
        file.close();
        return build(script);
    }

    // "key=description" of every row, in key order.
    QStringList table()
    {
        QList<QPair<QString, QString>> rows;
        // EXPECT rather than ASSERT, since this helper returns a value; a failed read leaves rows
        // empty, so the caller's comparison fails as well.
        EXPECT_TRUE(Standards(rows));
        // Sorting by numeric value puts "10" after "9"; a text sort would place "10" before "2".
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first.toInt() < b.first.toInt(); });
        QStringList texts;
        for (const auto& [key, description] : rows)
            texts << key.trimmed() + QLatin1Char('=') + description.trimmed();
        return texts;
    }

    // The evaluation's value is the printed Lisp result, "T" or "nil", and its output is appended
    // to shown so that tests can search what the dialogs displayed.
    host::Evaluation run()
    {
        host::Evaluation evaluation = host::Evaluate(QStringLiteral("(configuraNormas)"));
        shown << evaluation.output;   // the host prints what dialogs show on its command line
        return evaluation;
    }
};

// Each entry of answers is queued as one answer; within an answer, ';' separates steps that either
// set a control by its object name ("standards", "description") or press a button ("add",
// "rename", "delete", "ok", "cancel"). result is the expected printed value, and table is the
// expected "key=description" rows afterwards.
struct AnswerCase {
    const char* name;
    QStringList answers;
    const char* result;
    QStringList table;
};

TEST_F(StandardsDialog, AnswersChangeTheTableOnOkOnly)
{
    // The cases show the following. "standards=1" selects by zero-based row, so the second
    // standard is deleted. A description equal to an existing one apart from case is not added. A
    // blank or empty description neither adds nor renames, yet the result is still T. An answer
    // naming an unknown control is used up before "cancel".
    const AnswerCase cases[] = {
        {"ok", {"ok"}, "T", {"1=IEC 60617", "2=ANSI Y32.2"}},
        {"cancel", {"cancel"}, "nil", {"1=IEC 60617", "2=ANSI Y32.2"}},
        {"add", {"description=NR 10;add"}, "T", {"1=IEC 60617", "2=ANSI Y32.2", "3=NR 10"}},
        {"rename", {"standards=IEC 60617;description=IEC 60617-2;rename"}, "T", {"1=IEC 60617-2", "2=ANSI Y32.2"}},
        {"delete by index", {"standards=1;delete"}, "T", {"1=IEC 60617"}},
        // New keys are taken before the deletion, so the deleted key is not reused.
        {"delete and add", {"standards=ANSI Y32.2;delete;description=O'Brien;add;description=Two;add"}, "T",
         {"1=IEC 60617", "3=O'Brien", "4=Two"}},
        {"repeated description", {"description=iec 60617;add"}, "T", {"1=IEC 60617", "2=ANSI Y32.2"}},
        {"empty description", {"description=  ;add;standards=0;description=;rename"}, "T", {"1=IEC 60617", "2=ANSI Y32.2"}},
        {"unknown control, then cancel", {"colour=red", "cancel"}, "nil", {"1=IEC 60617", "2=ANSI Y32.2"}},
    };
    // Every case starts from a new database: the file is removed and the connection instance
    // destroyed, so the next build and run cannot reuse a connection to the previous case's file.
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(databasePath());
        CDBConnection::DestroyInstance();
        ASSERT_TRUE(buildWith("INSERT INTO BDNORMAS VALUES ('1', 'IEC 60617'), ('2', 'ANSI Y32.2');\n"));
        for (const QString& answer : c.answers)
            win::QueueAnswer(answer);
        shown.clear();
        const host::Evaluation evaluation = run();
        EXPECT_TRUE(evaluation.ok()) << evaluation.output.toStdString();
        EXPECT_EQ(evaluation.value, QLatin1String(c.result));
        // Zero pending answers means every queued answer was used, so no answer was left over for
        // a dialog that never appeared.
        EXPECT_EQ(win::PendingAnswers(), 0);
        EXPECT_EQ(table(), c.table);
        // No SQL error box may appear, not even for a description with a quote such as O'Brien.
        EXPECT_EQ(sqlErrorsShown(), 0);
    }
}

TEST_F(StandardsDialog, RepeatedDescriptionIsRefusedWithAWarning)
{
    ASSERT_TRUE(buildWith("INSERT INTO BDNORMAS VALUES ('1', 'IEC 60617'), ('2', 'ANSI Y32.2');\n"));
    win::QueueAnswer(QStringLiteral("standards=ANSI Y32.2;description=IEC 60617;rename"));
    run();
    // The warning text must appear exactly once in everything shown, and the refused rename leaves
    // both rows unchanged.
    EXPECT_EQ(shown.join(QString()).count(UtilMessage(266)), 1);
    EXPECT_EQ(table(), (QStringList{"1=IEC 60617", "2=ANSI Y32.2"}));
}

TEST_F(StandardsDialog, DialogListsTheStandardsWithItsOwnTexts)
{
    ASSERT_TRUE(buildWith("INSERT INTO BDNORMAS VALUES ('1', 'IEC 60617'), ('2', 'ANSI Y32.2');\n"));
    win::QueueAnswer(QStringLiteral("cancel"));
    run();
    const QString text = shown.join(QString());
    EXPECT_TRUE(text.contains(QStringLiteral("[dialog] ") + UtilMessage(260)));
    EXPECT_TRUE(text.contains(QStringLiteral("list standards: IEC 60617 | ANSI Y32.2")));
    // Each message from 260 through 266 must be non-empty; an empty text would make the contains
    // checks above, and the button text comparisons below, pass without proving anything.
    for (int number = 260; number <= 266; ++number)
        EXPECT_FALSE(UtilMessage(number).isEmpty()) << number;
    // Built directly from key/description pairs, with no host; the buttons are found by their
    // object names.
    CDlgNormas dialog(QList<QPair<QString, QString>>{{"1", "IEC 60617"}});
    EXPECT_EQ(dialog.findChild<QPushButton*>("add")->text(), UtilMessage(263));
    EXPECT_EQ(dialog.findChild<QPushButton*>("rename")->text(), UtilMessage(264));
    EXPECT_EQ(dialog.findChild<QPushButton*>("delete")->text(), UtilMessage(265));
}

// With no rows at all, the first new key is 1 and the next is 2.
TEST_F(StandardsDialog, EmptyTableStartsAtOneAndNumbersOn)
{
    ASSERT_TRUE(buildWith(""));
    win::QueueAnswer(QStringLiteral("description=IEC 60617;add;description=ANSI Y32.2;add"));
    EXPECT_EQ(run().value, QStringLiteral("T"));
    EXPECT_EQ(table(), (QStringList{"1=IEC 60617", "2=ANSI Y32.2"}));
}

// No database was built here, so the function answers nil without showing any dialog, and no
// answer needs to be queued.
TEST_F(StandardsDialog, WithoutADatabaseNoDialogIsShown)
{
    const host::Evaluation evaluation = run();
    EXPECT_EQ(evaluation.value, QStringLiteral("nil"));
    EXPECT_FALSE(shown.join(QString()).contains(QStringLiteral("[dialog]")));
}

// Calls CDlgNormas's edit methods directly and checks the three change lists it keeps. Delete and
// Rename return false while nothing is selected. A row added and then deleted in the same session
// disappears from Added and records no key. Renaming back to the stored text removes the rename
// entry.
TEST_F(StandardsDialog, ChangeListsFollowTheEdits)
{
    CDlgNormas dialog(QList<QPair<QString, QString>>{{"1", "IEC 60617"}, {"2", "ANSI Y32.2"}});
    auto* list = dialog.findChild<QListWidget*>("standards");
    auto* description = dialog.findChild<QLineEdit*>("description");
    EXPECT_FALSE(dialog.Delete());   // nothing selected yet
    EXPECT_FALSE(dialog.Rename());
    description->setText(QStringLiteral("NEW"));
    EXPECT_TRUE(dialog.Add());       // and selected
    EXPECT_TRUE(dialog.Delete());    // a new one leaves no key to delete
    list->setCurrentRow(0);
    EXPECT_EQ(description->text(), QStringLiteral("IEC 60617"));
    description->setText(QStringLiteral("IEC 2"));
    EXPECT_TRUE(dialog.Rename());
    description->setText(QStringLiteral("IEC 60617"));
    EXPECT_TRUE(dialog.Rename());    // back to the stored text: nothing to update
    list->setCurrentRow(1);
    EXPECT_TRUE(dialog.Delete());
    // After all these edits, the net change is a single deleted key.
    EXPECT_TRUE(dialog.Added().isEmpty());
    EXPECT_TRUE(dialog.Renamed().isEmpty());
    EXPECT_EQ(dialog.DeletedKeys(), QStringList{QStringLiteral("2")});
    description->setText(QStringLiteral("ANSI Y32.2"));
    EXPECT_TRUE(dialog.Add());       // deleted here, so no longer a repeat
    EXPECT_EQ(dialog.Added(), QStringList{QStringLiteral("ANSI Y32.2")});
}

// A standard the catalogue still uses keeps its key: a later standard would take
// over its components and its library folder.
TEST_F(StandardsDialog, DeletingAStandardTheCatalogueUsesIsRefused)
{
    // users is the number of BDVX rows whose VX_KEY_NOR is the standard's key: 3 for key 1, 1 for
    // key 2 and none for key 3. A refusal shows a warning that consumes one extra "ok" answer. In
    // the last case, NR 10 is still deleted while the refused deletion turns the result to nil.
    const struct {
        const char* answer;
        const char* result;
        int users;   // 0: deleted
        QStringList table;
    } cases[] = {
        {"standards=IEC 60617;delete", "nil", 3, {"1=IEC 60617", "2=ANSI Y32.2", "3=NR 10"}},
        {"standards=ANSI Y32.2;delete", "nil", 1, {"1=IEC 60617", "2=ANSI Y32.2", "3=NR 10"}},
        {"standards=NR 10;delete", "T", 0, {"1=IEC 60617", "2=ANSI Y32.2"}},
        {"standards=ANSI Y32.2;delete;standards=NR 10;delete", "nil", 1, {"1=IEC 60617", "2=ANSI Y32.2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        QFile::remove(databasePath());
        CDBConnection::DestroyInstance();
        // VX_KEY '101' appears under both key 1 and key 2, so each standard's count is per row and
        // not per distinct component.
        ASSERT_TRUE(buildWith("INSERT INTO BDNORMAS VALUES ('1', 'IEC 60617'), ('2', 'ANSI Y32.2'), ('3', 'NR 10');\n"
                              "CREATE TABLE BDVX (VX_KEY CHAR(8), VX_KEY_NOR CHAR(6));\n"
                              "INSERT INTO BDVX VALUES ('101', '1'), ('102', '1'), ('103', '1'), ('101', '2');\n"));
        win::QueueAnswer(QString::fromUtf8(c.answer));
        if (c.users > 0)
            win::QueueAnswer(QStringLiteral("ok"));
        shown.clear();
        const host::Evaluation evaluation = run();
        EXPECT_EQ(evaluation.value, QLatin1String(c.result));
        EXPECT_EQ(win::PendingAnswers(), 0);
        EXPECT_EQ(table(), c.table);
        // The %d in message 272 is replaced by the count; for IEC 60617 it becomes 3, and the
        // warning must appear exactly once.
        const QString warning = UtilMessage(272).replace(QLatin1String("%d"), QString::number(c.users));
        EXPECT_EQ(shown.join(QString()).count(warning), c.users > 0 ? 1 : 0) << shown.join(QString()).toStdString();
        EXPECT_EQ(sqlErrorsShown(), 0);
    }
}

// Sessions adding standards at once, each a vxhost of its own: every standard is
// stored under a key of its own, none is lost, and every session is told T.
TEST_F(StandardsDialog, ConcurrentSessionsNeverShareAKeyOrLoseARow)
{
    // Six separate vxhost processes each add 15 descriptions through --answer, all against the
    // same demo database. The run expects 2 + 6 × 15 = 92 rows with 92 distinct keys and every
    // description stored exactly once.
    ASSERT_TRUE(buildDemo());
    constexpr int kSessions = 6;
    constexpr int kAddsEach = 15;
    QStringList expected = {"1=IEC 60617", "2=ANSI Y32.2"};
    std::vector<std::unique_ptr<QProcess>> sessions;
    QStringList descriptions;
    for (int session = 0; session < kSessions; ++session) {
        QStringList pieces;
        for (int add = 0; add < kAddsEach; ++add) {
            const QString description = QStringLiteral("S%1-%2").arg(session).arg(add);
            pieces << QStringLiteral("description=") + description << QStringLiteral("add");
            descriptions << description;
        }
        auto process = std::make_unique<QProcess>();
        // Merged channels let readAll see standard output and error together, so an "SQL ERROR"
        // line on either stream is caught; the output must end with the T printed by princ.
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(QStringLiteral(VXHOST), {QStringLiteral("--answer"), pieces.join(QLatin1Char(';')),
                                                QStringLiteral("-e"), QStringLiteral("(princ (configuraNormas))")});
        sessions.push_back(std::move(process));
    }
    for (auto& process : sessions) {
        ASSERT_TRUE(process->waitForFinished(120000)) << "a session did not end in 2 minutes";
        const QString output = QString::fromUtf8(process->readAll());
        EXPECT_EQ(process->exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.endsWith(QLatin1Char('T'))) << output.toStdString();
        EXPECT_FALSE(output.contains(QStringLiteral("SQL ERROR"))) << output.toStdString();
    }
    QList<QPair<QString, QString>> rows;
    ASSERT_TRUE(Standards(rows));
    QSet<QString> keys;
    QStringList stored;
    for (const auto& [key, description] : rows) {
        keys.insert(key.trimmed());
        stored << description.trimmed();
    }
    EXPECT_EQ(rows.size(), 2 + kSessions * kAddsEach);
    EXPECT_EQ(keys.size(), rows.size()) << "keys taken twice";
    for (const QString& description : descriptions)
        EXPECT_EQ(stored.count(description), 1) << description.toStdString();
}

}  // namespace
