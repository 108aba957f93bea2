// The dialog seam headless: message boxes, real dialogs driven by queued
// answers, file and folder pickers, and what each prints.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <optional>

#include "platform/win/Dialogs.h"
#include "tests/ui/UiTestEnvironment.h"

namespace {

// Every test starts with an empty answer queue and collects everything the seam echoes into shown,
// so it can check the printed transcript.
class DialogSeam : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiTestEnvironment::Ensure();
        win::ClearAnswers();
        win::SetDialogEcho([this](const QString& text) { shown += text; });
    }
    void TearDown() override
    {
        win::ClearAnswers();
        // The echo captures this, so it is replaced before the fixture object goes away and no
        // later output reaches a destroyed member.
        win::SetDialogEcho([](const QString&) {});
    }
    QString shown;
};

// A dialog with one control of each kind; OK is refused while the name is empty.
class SampleDialog : public QDialog {
public:
    SampleDialog()
    {
        setWindowTitle(QStringLiteral("Sample"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Pick one:"), this));
        kind = new QComboBox(this);
        kind->setObjectName(QStringLiteral("kind"));
        kind->addItems({QStringLiteral("LOCALDB"), QStringLiteral("MDB"), QStringLiteral("SQLSERVER")});
        name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("name"));
        // The preset text lets the tests check that neither the dialog's printout nor an echoed
        // answer ever shows a password.
        secret = new QLineEdit(QStringLiteral("hunter2"), this);
        secret->setObjectName(QStringLiteral("password"));
        secret->setEchoMode(QLineEdit::Password);
        subfolders = new QCheckBox(QStringLiteral("Include subfolders"), this);
        subfolders->setObjectName(QStringLiteral("subfolders"));
        for (QWidget* widget : std::initializer_list<QWidget*>{kind, name, secret, subfolders})
            layout->addWidget(widget);
    }
    // Counts every OK press, refused ones included, so a test can tell an "ok" answer reached the
    // dialog even when the dialog stayed open.
    void accept() override
    {
        ++okPresses;
        if (!name->text().isEmpty())
            QDialog::accept();
    }

    QComboBox* kind;
    QLineEdit* name;
    QLineEdit* secret;
    QCheckBox* subfolders;
    int okPresses = 0;
};

}  // namespace

// Each row gives a box style, an optional queued answer and what the test expects: the returned
// button, and the unanswered, refused and still-queued counts.
TEST_F(DialogSeam, MessageBoxesAnswerFromTheQueueOrTakeTheSafeChoice)
{
    struct Case {
        unsigned style;
        const char* answer;
        int expected;
        int unanswered;   // counted as asked and not answered
        int refused;      // counted as an answer the box does not take
        int left;         // answers still queued
    };
    // Without an answer a Yes/No box returns No even with MB_DEFBUTTON1; a box with Cancel returns
    // Cancel, Abort/Retry/Ignore returns Abort. An OK-only box asks nothing, so a queued "no"
    // stays for the next box (left = 1). Answers match without regard to case ("YES", "Cancel").
    const Case cases[] = {
        {win::MB_YESNO, "no", win::IDNO, 0, 0, 0},
        {win::MB_YESNO | win::MB_ICONQUESTION, "YES", win::IDYES, 0, 0, 0},
        {win::MB_YESNO, nullptr, win::IDNO, 1, 0, 0},               // no answer: the safe choice, never Yes
        {win::MB_YESNO | win::MB_DEFBUTTON1, nullptr, win::IDNO, 1, 0, 0},
        {win::MB_YESNOCANCEL, nullptr, win::IDCANCEL, 1, 0, 0},
        {win::MB_OKCANCEL, nullptr, win::IDCANCEL, 1, 0, 0},
        {win::MB_RETRYCANCEL, nullptr, win::IDCANCEL, 1, 0, 0},
        {win::MB_ABORTRETRYIGNORE, nullptr, win::IDABORT, 1, 0, 0},
        {win::MB_YESNO, "cancel", win::IDNO, 0, 1, 0},              // a word the box does not take
        {win::MB_YESNO, "maybe", win::IDNO, 0, 1, 0},
        {win::MB_OK, nullptr, win::IDOK, 0, 0, 0},                  // OK only: asks nothing
        {win::MB_OK, "ok", win::IDOK, 0, 0, 0},
        {win::MB_OK, "no", win::IDOK, 0, 0, 1},                     // left for the box it was meant for
        {win::MB_OKCANCEL, "cancel", win::IDCANCEL, 0, 0, 0},
        {win::MB_YESNOCANCEL, "Cancel", win::IDCANCEL, 0, 0, 0},
        {win::MB_RETRYCANCEL, "retry", win::IDRETRY, 0, 0, 0},
        {win::MB_ABORTRETRYIGNORE, "ignore", win::IDIGNORE, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Clearing before each row also resets the counters, which is why a row can expect exactly
        // 0 or 1.
        win::ClearAnswers();
        if (c.answer)
            win::QueueAnswer(QString::fromLatin1(c.answer));
        // The label names the style as a number and the answer, so a failing row can be found in
        // the table.
        const std::string label = std::to_string(c.style) + ' ' + (c.answer ? c.answer : "(none)");
        EXPECT_EQ(win::MessageBox(QStringLiteral("Body"), QStringLiteral("Caption"), c.style), c.expected) << label;
        EXPECT_EQ(win::UnansweredDialogs(), c.unanswered) << label;
        EXPECT_EQ(win::RefusedAnswers(), c.refused) << label;
        EXPECT_EQ(win::PendingAnswers(), c.left) << label;
    }
    // The three lines check the transcript format: caption, body, the buttons offered, the result,
    // and a note when no answer was given or the answer was refused.
    EXPECT_TRUE(shown.contains(QStringLiteral("[message box] Caption: Body [Yes/No] -> No\n")));
    EXPECT_TRUE(shown.contains(QStringLiteral("[message box] Caption: Body [Yes/No] -> No (no answer given)\n")));
    EXPECT_TRUE(shown.contains(QStringLiteral("[message box] Caption: Body [Yes/No] -> No (error: the box takes yes, no, not \"maybe\")\n")))
        << shown.toStdString();
}

// With a prompt function set, the seam asks it instead of the queue: "perhaps" is not a word a
// Yes/No box takes, so it asks again and "yes" is taken, giving two questions and no unanswered
// box.
TEST_F(DialogSeam, APersonAtTheTerminalIsAskedUntilAWordTheBoxTakes)
{
    QStringList given{QStringLiteral("perhaps"), QStringLiteral("yes")};
    QStringList questions;
    // The prompt returns nullopt once given is empty, which the seam treats as the end of input.
    win::SetAnswerPrompt([&](const QString& question) -> std::optional<QString> {
        questions << question;
        if (given.isEmpty())
            return std::nullopt;
        return given.takeFirst();
    });
    EXPECT_EQ(win::MessageBox(QStringLiteral("Move?"), QStringLiteral("VX"), win::MB_YESNO), win::IDYES);
    ASSERT_EQ(questions.size(), 2);
    EXPECT_TRUE(questions.first().endsWith(QStringLiteral("Answer (yes, no): "))) << questions.first().toStdString();
    EXPECT_TRUE(questions.first().contains(QStringLiteral("Move?")));
    EXPECT_EQ(win::UnansweredDialogs(), 0);

    // The end of input is no answer: the safe choice.
    EXPECT_EQ(win::MessageBox(QStringLiteral("Move?"), QStringLiteral("VX"), win::MB_YESNO), win::IDNO);
    // Input is exhausted, so this dialog gets no answer and is rejected; its question lists the
    // names of the controls it can set.
    SampleDialog dialog;
    EXPECT_EQ(win::ExecDialog(dialog), QDialog::Rejected);
    EXPECT_TRUE(questions.last().contains(QStringLiteral("name=value with the names kind, name, password, subfolders")))
        << questions.last().toStdString();
    // The prompt captures locals of this test by reference, so it is removed before they go out of
    // scope.
    win::SetAnswerPrompt({});
}

// An "ok" the dialog refuses does not end it: the seam looks for another answer, finds none and
// rejects, with one OK press counted.
TEST_F(DialogSeam, OkCancelAndNoAnswer)
{
    SampleDialog refused;
    win::QueueAnswer(QStringLiteral("ok"));   // refused by the dialog (name empty), then nothing left
    EXPECT_EQ(win::ExecDialog(refused), QDialog::Rejected);
    EXPECT_EQ(refused.okPresses, 1);

    SampleDialog cancelled;
    win::QueueAnswer(QStringLiteral("Cancel"));
    // This second answer is not consumed, because Cancel already closed the dialog.
    win::QueueAnswer(QStringLiteral("ok"));
    EXPECT_EQ(win::ExecDialog(cancelled), QDialog::Rejected);
    EXPECT_EQ(cancelled.okPresses, 0);
    EXPECT_EQ(win::PendingAnswers(), 1);   // the dialog took only its own answer

    // Cleared so the next dialog finds no answer and counts as unanswered.
    win::ClearAnswers();
    SampleDialog unanswered;
    EXPECT_EQ(win::ExecDialog(unanswered), QDialog::Rejected);
    EXPECT_EQ(win::UnansweredDialogs(), 1);
    EXPECT_TRUE(shown.contains(QStringLiteral("  no answer given: cancel\n"))) << shown.toStdString();
}

// One answer holds several name=value pairs separated by semicolons, with spaces after a semicolon
// allowed. The test expects a list value to match its entry without regard to case ("sqlserver"
// selects "SQLSERVER"), "yes" to tick a check box, and the dialog to be accepted without a
// separate "ok".
TEST_F(DialogSeam, ChoicesSetControlsByNameAndAccept)
{
    SampleDialog dialog;
    win::QueueAnswer(QStringLiteral("kind=sqlserver; name=Projeto 1;subfolders=yes"));
    ASSERT_EQ(win::ExecDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.kind->currentText(), QStringLiteral("SQLSERVER"));
    EXPECT_EQ(dialog.name->text(), QStringLiteral("Projeto 1"));
    EXPECT_TRUE(dialog.subfolders->isChecked());

    SampleDialog byIndex;
    // A number selects by index: 1 is the second entry, "MDB", after "LOCALDB" at 0.
    win::QueueAnswer(QStringLiteral("kind=1;name=x"));
    ASSERT_EQ(win::ExecDialog(byIndex), QDialog::Accepted);
    EXPECT_EQ(byIndex.kind->currentText(), QStringLiteral("MDB"));
}

// The name is filled first so accept() lets the dialog close; the bare "mdb" then selects the
// matching entry of the only list.
TEST_F(DialogSeam, ABareEntryIsChosenInTheListHoldingIt)
{
    SampleDialog dialog;
    dialog.name->setText(QStringLiteral("ready"));
    win::QueueAnswer(QStringLiteral("mdb"));
    ASSERT_EQ(win::ExecDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.kind->currentText(), QStringLiteral("MDB"));
}

// Each first answer is refused: an unknown name, a value that is no list entry, a word the check
// box does not take, and a bare word that is in no list. The test expects the dialog to stay open,
// take "name=second" next, and leave kind on its first entry.
TEST_F(DialogSeam, AnAnswerThatFitsNoControlLeavesTheDialogOpenForTheNext)
{
    struct Case { const char* answer; };
    for (const Case& c : {Case{"nosuch=1"}, Case{"kind=ACCESS"}, Case{"subfolders=maybe"}, Case{"Oracle"}}) {
        SampleDialog dialog;
        win::QueueAnswer(QString::fromLatin1(c.answer));
        win::QueueAnswer(QStringLiteral("name=second"));
        EXPECT_EQ(win::ExecDialog(dialog), QDialog::Accepted) << c.answer;
        EXPECT_EQ(dialog.name->text(), QStringLiteral("second")) << c.answer;
        EXPECT_EQ(dialog.kind->currentText(), QStringLiteral("LOCALDB")) << c.answer;
    }
    // Four because the counter is not cleared between rows: one refusal per row.
    EXPECT_EQ(win::RefusedAnswers(), 4);
    EXPECT_TRUE(shown.contains(QStringLiteral("  error: the answer fits no control; the dialog takes ok, cancel, "
                                              "name=value with the names kind, name, password, subfolders, or an entry of a list\n")))
        << shown.toStdString();
}

// Both answers are refused as a whole, their name=a part included, since the result is Rejected
// once the queue runs out; the locked controls keep their values.
TEST_F(DialogSeam, DisabledOrReadOnlyControlsCannotBeSet)
{
    SampleDialog dialog;
    dialog.kind->setEnabled(false);
    dialog.secret->setReadOnly(true);
    win::QueueAnswer(QStringLiteral("kind=MDB;name=a"));
    win::QueueAnswer(QStringLiteral("password=x;name=a"));
    EXPECT_EQ(win::ExecDialog(dialog), QDialog::Rejected);
    EXPECT_EQ(dialog.kind->currentText(), QStringLiteral("LOCALDB"));
    EXPECT_EQ(dialog.secret->text(), QStringLiteral("hunter2"));
}

// Index 2 is chosen so the printout has to show the current list entry in brackets rather than the
// first one.
TEST_F(DialogSeam, PrintsTheTitleTheControlsAndTheOutcomeButNoPassword)
{
    SampleDialog dialog;
    dialog.kind->setCurrentIndex(2);
    win::QueueAnswer(QStringLiteral("name=n"));
    win::ExecDialog(dialog);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("[dialog] Sample\n"))) << shown.toStdString();
    for (const char* line : {"  label: Pick one:\n", "  list kind: LOCALDB | MDB | [SQLSERVER]\n", "  edit name: \n",
                             "  edit password: (hidden)\n", "  check subfolders: [ ] Include subfolders\n",
                             "  answer: name=n\n", "  -> OK\n"})
        EXPECT_TRUE(shown.contains(QString::fromLatin1(line))) << line << '\n' << shown.toStdString();
    // The preset password text must not appear anywhere in the transcript.
    EXPECT_FALSE(shown.contains(QStringLiteral("hunter2")));
}

TEST_F(DialogSeam, AnAnswerForAPasswordIsPrintedHidden)
{
    // The last names no control as written (names match exactly) and is refused, still hidden.
    for (const char* answer : {"password=s3cret;name=n", "name=n; password =s3cret", "PASSWORD=s3cret;name=n"}) {
        SampleDialog dialog;
        win::QueueAnswer(QString::fromLatin1(answer));
        win::ExecDialog(dialog);
        EXPECT_FALSE(shown.contains(QStringLiteral("s3cret"))) << answer << '\n' << shown.toStdString();
        // Cleared so each answer is checked against its own transcript only.
        shown.clear();
    }
}

// Pickers take any queued text as the path, except "cancel", which gives an empty string, as does
// an empty queue.
TEST_F(DialogSeam, FileAndFolderPickersTakeAPathOrCancel)
{
    win::QueueAnswer(QStringLiteral("/data/projeto.dwg"));
    EXPECT_EQ(win::OpenFileName(QStringLiteral("Open"), QString(), QStringLiteral("Drawings( *.dwg );;")),
              QStringLiteral("/data/projeto.dwg"));
    win::QueueAnswer(QStringLiteral("/data/out.csv"));
    EXPECT_EQ(win::SaveFileName(QString(), QString(), QStringLiteral("CSV( *.CSV );;")), QStringLiteral("/data/out.csv"));
    win::QueueAnswer(QStringLiteral("/data/blocos"));
    EXPECT_EQ(win::BrowseForFolder(QStringLiteral("Selecione a pasta: ")), QStringLiteral("/data/blocos"));
    win::QueueAnswer(QStringLiteral("cancel"));
    EXPECT_EQ(win::BrowseForFolder(QStringLiteral("Selecione a pasta: ")), QString());
    EXPECT_EQ(win::OpenFileName(QString(), QString(), QString()), QString());   // no answer
    // Two spaces because the title already ends with one.
    EXPECT_TRUE(shown.contains(QStringLiteral("[folder] Selecione a pasta:  () -> /data/blocos\n"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("-> Cancel\n")));
}
