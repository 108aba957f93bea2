// The file dialogs, folder browser, message box and shell open as the scripts
// call them, answered headless through the dialog seam.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

#include "platform/host/HostKernel.h"
#include "platform/win/Dialogs.h"
#include "platform/win/ShellExecute.h"
#include "src/module/FileDialog.h"
#include "src/module/Handlers.h"
#include "tests/module/HandlerFixture.h"
#include "tests/support/ScopedEnvironment.h"

namespace {

// Fixture for the dialog tests: each script function is wrapped in recordingStatus, so a test can
// read the handler's returned status from g_lastStatus, and TMPDIR points at the temporary folder
// so log() reads this test's own LogFile.txt.
class DialogFunctionsTest : public HandlerFixture {
protected:
    void SetUp() override
    {
        // Checked before the base SetUp so that no handler is registered when there is no folder
        // for TMPDIR to point at.
        ASSERT_TRUE(m_temp.isValid());
        HandlerFixture::SetUp();
        host::DefineFunction(u"VX_FileDialog", recordingStatus<vxfn::VX_FileDialog>);
        host::DefineFunction(u"VX_BrowserDialog", recordingStatus<vxfn::VX_BrowserDialog>);
        host::DefineFunction(u"VX_msgbox", recordingStatus<vxfn::VX_msgbox>);
        host::DefineFunction(u"VX_abrirarquivo", recordingStatus<vxfn::VX_abrirarquivo>);
    }
    void TearDown() override
    {
        // Clears the launcher installed by OpenFileAsksTheShellToOpenIt, whose lambda holds a
        // reference to a local of that test, so it does not outlive the test.
        win::SetShellLauncher({});
        HandlerFixture::TearDown();
    }

    // Gives the whole log written under TMPDIR, or an empty string when no call has written one
    // yet.
    QString log() const
    {
        QFile file(m_temp.filePath("LogFile.txt"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir m_temp;
    // Declared after m_temp, so m_temp is already constructed when its path is read here.
    ScopedEnvironmentVariable m_tmpdir{"TMPDIR", m_temp.path()};
};

TEST(DialogFilterTest, PairsBecomeTheDialogsFilter)
{
    struct Case {
        const char* filter;
        const char* dialogFilter;
    };
    // A name that already holds a full "(...)" keeps the patterns inside its own parentheses. An
    // unmatched "(" counts as plain text, and a trailing "|" or an empty piece adds no entry.
    const Case cases[] = {
        {"Drawings|*.dwg", "Drawings( *.dwg *.dxf );;"},              // drawings are DXF in either name
        {"Drawings|*.dwg|", "Drawings( *.dwg *.dxf );;"},
        {"Drawings|*.DWG|", "Drawings( *.DWG *.dxf );;"},
        {"Drawings|*.dwg *.dxf|", "Drawings( *.dwg *.dxf );;"},       // listed once
        {"Drawings (*.dwg)|*.dwg|", "Drawings (*.dwg *.dxf);;"},      // names its pattern already
        {"Tabela|*.csv|Todos|*.*|", "Tabela( *.csv );;Todos( *.* );;"},
        {"Tabela|*.csv|Todos", "Tabela( *.csv );;"},                  // odd last piece ignored
        {"||Tabela||*.csv||", "Tabela( *.csv );;"},                   // empty pieces dropped
        {"Half (open|*.x|", "Half (open( *.x );;"},                   // one parenthesis is not enough
        {"", ""},
    };
    // Each failure is tagged with its input filter, so the case is visible in the report.
    for (const Case& c : cases)
        EXPECT_EQ(DialogFilter(QString::fromUtf8(c.filter)), QString::fromUtf8(c.dialogFilter)) << c.filter;
}

// Calls ShowFileDialog directly, without the script layer, to check its status and the path it
// writes back.
TEST_F(DialogFunctionsTest, ShowFileDialogStatusesAndBackslashes)
{
    // Starts with a non-empty value, so the cancel below shows that the path is overwritten with
    // an empty string.
    QString path = QStringLiteral("stale");
    // The queued answer is taken by the next dialog. Its forward slashes come back as backslashes,
    // so "/data/proj/page1.dwg" becomes "\data\proj\page1.dwg".
    win::QueueAnswer(QStringLiteral("/data/proj/page1.dwg"));
    EXPECT_EQ(ShowFileDialog(path, true, QStringLiteral("Drawings|*.dwg"), QStringLiteral("C:\\proj"), QString()), RTNORM);
    EXPECT_EQ(path, QStringLiteral("\\data\\proj\\page1.dwg"));

    win::QueueAnswer(QStringLiteral("cancel"));
    // false asks for a save dialog. The answer "cancel" gives RTCAN and clears the path.
    EXPECT_EQ(ShowFileDialog(path, false, QStringLiteral("Drawings|*.dwg"), QString(), QString()), RTCAN);
    EXPECT_EQ(path, QString());

    // Each call logs its kind, its raw filter and its start folder, and then its result as the
    // dialog gave it, before the slashes are turned.
    const QString written = log();
    EXPECT_TRUE(written.contains(" - OPEN file dialog, filter=Drawings|*.dwg, path=C:\\proj\n")) << written.toStdString();
    EXPECT_TRUE(written.contains(" - File dialog result: /data/proj/page1.dwg\n")) << written.toStdString();
    EXPECT_TRUE(written.contains(" - SAVE file dialog, filter=Drawings|*.dwg, path=\n")) << written.toStdString();
    EXPECT_TRUE(written.contains(" - File dialog result: \n")) << written.toStdString();
}

TEST_F(DialogFunctionsTest, FileDialogOpensOnTAndSavesOtherwise)
{
    win::QueueAnswer(QStringLiteral("/data/proj/page1.dwg"));
    // The C++ escapes produce the script text "C:\\proj", which the reader takes as C:\proj. T as
    // the first argument opens.
    const host::Evaluation opened = host::Evaluate(QStringLiteral("(VX_FileDialog T nil \"C:\\\\proj\" \"Drawings|*.dwg\")"));
    // The printed string doubles each backslash, so a single "\" in the result shows as "\\".
    EXPECT_EQ(opened.value, "\"\\\\data\\\\proj\\\\page1.dwg\"");
    // The dialog is shown with the converted filter, not the raw "Drawings|*.dwg".
    EXPECT_EQ(opened.output, "[open file]  (Drawings( *.dwg *.dxf );;) -> /data/proj/page1.dwg\n");
    EXPECT_EQ(g_lastStatus, 1);

    // Any first argument but T saves, a list included (it counts as one argument).
    for (const char* first : {"nil", "1", "\"T\"", "'(1 2)"}) {
        // One answer is queued per iteration, because each dialog consumes one.
        win::QueueAnswer(QStringLiteral("/data/out.csv"));
        const host::Evaluation saved = host::Evaluate(
            QStringLiteral("(VX_FileDialog %1 \"unused\" \"\" \"Tabela (*.csv)|*.csv\")").arg(QString::fromUtf8(first)));
        EXPECT_EQ(saved.value, "\"\\\\data\\\\out.csv\"") << first;
        EXPECT_EQ(saved.output, "[save file]  (Tabela (*.csv);;) -> /data/out.csv\n") << first;
    }

    win::QueueAnswer(QStringLiteral("cancel"));
    EXPECT_EQ(host::Evaluate(QStringLiteral("(VX_FileDialog T nil \"\" \"Drawings|*.dwg\")")).value, "\"\"");
    // Only one cancel was queued, so this second call finds the queue empty. Both give "" and
    // status 1.
    EXPECT_EQ(host::Evaluate(QStringLiteral("(VX_FileDialog T nil \"\" \"Drawings|*.dwg\")")).value, "\"\"");  // no answer
    EXPECT_EQ(g_lastStatus, 1);
}

TEST_F(DialogFunctionsTest, FileDialogWithInvalidParametersShowsNothing)
{
    win::QueueAnswer(QStringLiteral("/never/taken.dwg"));
    // The cases are no arguments, too few arguments (one or three), a number as the start folder,
    // and nil as the filter.
    for (const char* arguments : {"", "T", "T nil \"C:\\\\\"", "T nil 3 \"Drawings|*.dwg\"", "T nil \"\" nil"}) {
        const host::Evaluation call = host::Evaluate(QStringLiteral("(VX_FileDialog %1)").arg(QString::fromUtf8(arguments)));
        EXPECT_EQ(call.output, "\nInvalid Parameters") << arguments;
        // An empty value means the handler set no result.
        EXPECT_EQ(call.value, "") << arguments;   // no result set
        EXPECT_EQ(g_lastStatus, 1) << arguments;
    }
    // The answer is still pending, so none of the five calls opened a dialog.
    EXPECT_EQ(win::PendingAnswers(), 1);
}

TEST_F(DialogFunctionsTest, BrowserDialogGivesTheChosenFolder)
{
    win::QueueAnswer(QStringLiteral("/home/user/projects"));
    const host::Evaluation chosen = host::Evaluate(QStringLiteral("(VX_BrowserDialog)"));
    // Folder results keep their forward slashes, unlike file-dialog results.
    EXPECT_EQ(chosen.value, "\"/home/user/projects\"");
    EXPECT_EQ(chosen.output, "[folder] Selecione a pasta:  () -> /home/user/projects\n");
    // The status is 0, not the 1 that VX_FileDialog gives.
    EXPECT_EQ(g_lastStatus, 0);

    win::QueueAnswer(QStringLiteral("cancel"));
    EXPECT_EQ(host::Evaluate(QStringLiteral("(VX_BrowserDialog)")).value, "\"\"");
    // A path beyond the system's limit cannot be handed back.
    win::QueueAnswer(QStringLiteral("/") + QString(259, QLatin1Char('a')));
    EXPECT_EQ(host::Evaluate(QStringLiteral("(VX_BrowserDialog)")).value, "\"\"");
    win::QueueAnswer(QStringLiteral("/") + QString(258, QLatin1Char('a')));
    // A slash plus 258 letters is 259 characters, which comes back whole. The 2 counts the printed
    // quotes; nothing is escaped, because the path has no backslashes.
    EXPECT_EQ(host::Evaluate(QStringLiteral("(VX_BrowserDialog)")).value.size(), 259 + 2);
    EXPECT_EQ(g_lastStatus, 0);
}

TEST_F(DialogFunctionsTest, MessageBoxAnswersItsButtonAsResultAndStatus)
{
    struct Case {
        const char* arguments;
        // The queued text is the button name that the seam answers with.
        const char* answer;   // null: none queued
        int button;
        const char* shown;
    };
    // The style number picks the buttons. Both the value and the status are the number of the
    // chosen button: 7 for No, 6 for Yes, 2 for Cancel and 1 for OK.
    const Case cases[] = {
        {"\"Apagar?\" \"Projeto\" 4", "no", 7, "[message box] Projeto: Apagar? [Yes/No] -> No\n"},
        {"\"Apagar?\" \"Projeto\" 36", "yes", 6, "[message box] Projeto: Apagar? [Yes/No] -> Yes\n"},  // with an icon
        {"\"Salvar?\" \"\" 3", "cancel", 2, "[message box] : Salvar? [Yes/No/Cancel] -> Cancel\n"},
        // Not offered, or no answer: the safe choice, never the first button.
        {"\"Salvar?\" \"\" 3", "retry", 2,
         "[message box] : Salvar? [Yes/No/Cancel] -> Cancel (error: the box takes yes, no, cancel, not \"retry\")\n"},
        {"\"Falhou\" \"Erro\" 5", nullptr, 2, "[message box] Erro: Falhou [Retry/Cancel] -> Cancel (no answer given)\n"},
        {"\"Pronto\" \"Fim\"", "cancel", 1, "[message box] Fim: Pronto [OK] -> OK\n"},      // style missing: OK only
        {"\"Pronto\"", nullptr, 1, "[message box] : Pronto [OK] -> OK\n"},
        {"", nullptr, 1, "[message box] :  [OK] -> OK\n"},
        {"12 nil \"x\"", nullptr, 1, "[message box] :  [OK] -> OK\n"},                  // wrong types read as empty
    };
    for (const Case& c : cases) {
        // Empties the queue, so a null-answer case really meets an empty queue whatever an earlier
        // case left behind.
        win::ClearAnswers();
        if (c.answer)
            win::QueueAnswer(QString::fromUtf8(c.answer));
        const host::Evaluation call = host::Evaluate(QStringLiteral("(VX_msgbox %1)").arg(QString::fromUtf8(c.arguments)));
        // The result and the status are both the button number.
        EXPECT_EQ(call.value, QString::number(c.button)) << c.arguments;
        EXPECT_EQ(g_lastStatus, c.button) << c.arguments;
        EXPECT_EQ(call.output, QString::fromUtf8(c.shown)) << c.arguments;
    }
}

TEST_F(DialogFunctionsTest, OpenFileAsksTheShellToOpenIt)
{
    std::optional<win::ShellRequest> launched;
    // Captures the request instead of launching anything; returning true reports a successful
    // launch.
    win::SetShellLauncher([&launched](const win::ShellRequest& request) {
        launched = request;
        return true;
    });
    // The script text "C:\\proj\\lista.pdf" reaches the launcher as C:\proj\lista.pdf.
    const host::Evaluation call = host::Evaluate(QStringLiteral("(VX_abrirarquivo \"C:\\\\proj\\\\lista.pdf\")"));
    ASSERT_TRUE(launched.has_value());
    EXPECT_EQ(launched->verb, "open");
    EXPECT_EQ(launched->file, "C:\\proj\\lista.pdf");
    EXPECT_EQ(launched->parameters, "");
    EXPECT_EQ(launched->directory, "");
    EXPECT_EQ(launched->show, win::SW_SHOWNORMAL);
    // The launch does not wait for the opened program to exit.
    EXPECT_FALSE(launched->waitForExit);
    EXPECT_EQ(call.value, "");   // no result set
    EXPECT_EQ(g_lastStatus, 1);

    // Cleared, so a launch from a bad case would show up in launched.
    launched.reset();
    // The cases are a missing argument, a number and nil. Unlike the file dialog, these print
    // nothing and give status 0.
    for (const char* arguments : {"", "12", "nil"}) {
        const host::Evaluation bad = host::Evaluate(QStringLiteral("(VX_abrirarquivo %1)").arg(QString::fromUtf8(arguments)));
        EXPECT_FALSE(launched.has_value()) << arguments;
        EXPECT_EQ(bad.output, "") << arguments;
        EXPECT_EQ(g_lastStatus, 0) << arguments;
    }
}

}  // namespace
