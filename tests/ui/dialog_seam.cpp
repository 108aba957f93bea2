// The dialog seam headless: message boxes, real dialogs driven by queued
// answers, file and folder pickers, and what each prints.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/win/Dialogs.h"
#include "tests/ui/UiTestEnvironment.h"

namespace {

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
        secret = new QLineEdit(QStringLiteral("hunter2"), this);
        secret->setObjectName(QStringLiteral("password"));
        secret->setEchoMode(QLineEdit::Password);
        subfolders = new QCheckBox(QStringLiteral("Include subfolders"), this);
        subfolders->setObjectName(QStringLiteral("subfolders"));
        for (QWidget* widget : std::initializer_list<QWidget*>{kind, name, secret, subfolders})
            layout->addWidget(widget);
    }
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

TEST_F(DialogSeam, MessageBoxesAnswerFromTheQueueOrTheirDefault)
{
    struct Case { unsigned style; const char* answer; int expected; };
    const Case cases[] = {
        {win::MB_YESNO, "no", win::IDNO},
        {win::MB_YESNO | win::MB_ICONQUESTION, "YES", win::IDYES},
        {win::MB_YESNO, nullptr, win::IDYES},            // no answer: the default button
        {win::MB_OK, "no", win::IDOK},                    // a button the box lacks: the default
        {win::MB_OKCANCEL, "cancel", win::IDCANCEL},
        {win::MB_YESNOCANCEL, "Cancel", win::IDCANCEL},
        {win::MB_RETRYCANCEL, "retry", win::IDRETRY},
        {win::MB_ABORTRETRYIGNORE, "ignore", win::IDIGNORE},
    };
    for (const Case& c : cases) {
        win::ClearAnswers();
        if (c.answer)
            win::QueueAnswer(QString::fromLatin1(c.answer));
        EXPECT_EQ(win::MessageBox(QStringLiteral("Body"), QStringLiteral("Caption"), c.style), c.expected)
            << std::hex << c.style << ' ' << (c.answer ? c.answer : "(none)");
        EXPECT_EQ(win::PendingAnswers(), 0);
    }
    EXPECT_TRUE(shown.contains(QStringLiteral("[message box] Caption: Body [Yes/No] -> No\n")));
}

TEST_F(DialogSeam, OkCancelAndNoAnswer)
{
    SampleDialog refused;
    win::QueueAnswer(QStringLiteral("ok"));   // refused by the dialog (name empty), then nothing left
    EXPECT_EQ(win::ExecDialog(refused), QDialog::Rejected);
    EXPECT_EQ(refused.okPresses, 1);

    SampleDialog cancelled;
    win::QueueAnswer(QStringLiteral("Cancel"));
    win::QueueAnswer(QStringLiteral("ok"));
    EXPECT_EQ(win::ExecDialog(cancelled), QDialog::Rejected);
    EXPECT_EQ(cancelled.okPresses, 0);
    EXPECT_EQ(win::PendingAnswers(), 1);   // the dialog took only its own answer

    win::ClearAnswers();
    SampleDialog unanswered;
    EXPECT_EQ(win::ExecDialog(unanswered), QDialog::Rejected);
}

TEST_F(DialogSeam, ChoicesSetControlsByNameAndAccept)
{
    SampleDialog dialog;
    win::QueueAnswer(QStringLiteral("kind=sqlserver; name=Projeto 1;subfolders=yes"));
    ASSERT_EQ(win::ExecDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.kind->currentText(), QStringLiteral("SQLSERVER"));
    EXPECT_EQ(dialog.name->text(), QStringLiteral("Projeto 1"));
    EXPECT_TRUE(dialog.subfolders->isChecked());

    SampleDialog byIndex;
    win::QueueAnswer(QStringLiteral("kind=1;name=x"));
    ASSERT_EQ(win::ExecDialog(byIndex), QDialog::Accepted);
    EXPECT_EQ(byIndex.kind->currentText(), QStringLiteral("MDB"));
}

TEST_F(DialogSeam, ABareEntryIsChosenInTheListHoldingIt)
{
    SampleDialog dialog;
    dialog.name->setText(QStringLiteral("ready"));
    win::QueueAnswer(QStringLiteral("mdb"));
    ASSERT_EQ(win::ExecDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.kind->currentText(), QStringLiteral("MDB"));
}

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
    EXPECT_TRUE(shown.contains(QStringLiteral("(the answer fits no control)")));
}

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
    EXPECT_FALSE(shown.contains(QStringLiteral("hunter2")));
}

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
    EXPECT_TRUE(shown.contains(QStringLiteral("[folder] Selecione a pasta:  () -> /data/blocos\n"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("-> Cancel\n")));
}
