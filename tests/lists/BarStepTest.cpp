// bar and step through the host: the modeless progress dialog they share.
#include "platform/host/HostKernel.h"
#include "src/lists/ListProgressDialog.h"
#include "src/module/Handlers.h"

#include <gtest/gtest.h>

namespace {

// Each test starts with a fresh host and document that define bar and step and have no progress
// dialog open. TearDown closes any dialog a test left, so one test's dialog is never seen by the
// next.
class BarStepTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::CreateHost();
        host::CloseAllDocuments();
        host::OpenDocument();
        host::DefineFunction(u"bar", vxfn::bar);
        host::DefineFunction(u"step", vxfn::step);
        // Clears any dialog left by an earlier test, so that OpenedListProgress reflects only what
        // this test calls.
        closeDialog();
    }
    void TearDown() override
    {
        closeDialog();
        host::CloseAllDocuments();
    }

    static void closeDialog()
    {
        // Each (step) moves the position up one and closes the dialog at the maximum. This loop
        // therefore ends; for example, (bar 0 10 3) closes after seven steps.
        while (vx::OpenedListProgress())
            host::Evaluate(QStringLiteral("(step)"));
    }
    static host::Evaluation lisp(const QString& text)
    {
        const host::Evaluation evaluation = host::Evaluate(text);
        // EXPECT rather than ASSERT, so a failed evaluation is reported with the host output but
        // the evaluation is still returned to the caller.
        EXPECT_TRUE(evaluation.ok()) << evaluation.output.toStdString();
        return evaluation;
    }
};

TEST_F(BarStepTest, BarOpensTheDialog)
{
    struct Case {
        const char* call;
        int minimum, maximum, position;
        const char* text;
    };
    // A text of "-1", no text, or a non-text text shows "Aguarde...". A position below the minimum
    // is raised to it: -4 gives 0, and 0 with minimum 2 gives 2.
    const Case cases[] = {
        {"(bar 0 10 3 \"Lendo folhas\")", 0, 10, 3, "Lendo folhas"},
        {"(bar 0 10 3 \"-1\")", 0, 10, 3, "Aguarde..."},
        {"(bar 0 10 3)", 0, 10, 3, "Aguarde..."},
        {"(bar 0 10 3 7)", 0, 10, 3, "Aguarde..."},
        {"(bar 0 10 -4 \"x\")", 0, 10, 0, "x"},
        {"(bar 2 10 0 \"x\")", 2, 10, 2, "x"},   // the bar holds its position within its range
        {"(bar \"0\" 10 \"3\" \"x\")", 0, 10, 0, "x"},   // arguments of another type count as 0
    };
    // Each case closes its dialog before the next, so every call opens a new dialog rather than
    // replacing an earlier one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        lisp(QString::fromLatin1(c.call));
        vx::CListProgressDialog* dialog = vx::OpenedListProgress();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(dialog->isModal());
        EXPECT_EQ(dialog->minimum(), c.minimum);
        EXPECT_EQ(dialog->maximum(), c.maximum);
        EXPECT_EQ(dialog->position(), c.position);
        EXPECT_EQ(dialog->text().toStdString(), c.text);
        closeDialog();
    }
}

TEST_F(BarStepTest, BarWithoutARangeDoesNothing)
{
    // Equal or reversed bounds open nothing, and so does a missing argument. "10" as a text
    // maximum counts as 0, giving the empty range 0..0.
    for (const char* call : {"(bar 5 5 0 \"x\")", "(bar 5 0 0 \"x\")", "(bar)", "(bar 0 \"10\" 0)"}) {
        SCOPED_TRACE(call);
        lisp(QString::fromLatin1(call));
        EXPECT_EQ(vx::OpenedListProgress(), nullptr);
    }
}

TEST_F(BarStepTest, StepAdvancesAndClosesAtTheMaximum)
{
    lisp(QStringLiteral("(bar 0 3 1 \"x\")"));
    // From position 1 of 0..3, the first step reaches 2 and leaves the dialog open.
    lisp(QStringLiteral("(step)"));
    ASSERT_NE(vx::OpenedListProgress(), nullptr);
    EXPECT_EQ(vx::OpenedListProgress()->position(), 2);
    // The second step reaches 3, the maximum, and the dialog closes.
    lisp(QStringLiteral("(step)"));
    EXPECT_EQ(vx::OpenedListProgress(), nullptr);
}

TEST_F(BarStepTest, SecondBarReplacesTheFirst)
{
    lisp(QStringLiteral("(bar 0 3 1 \"primeira\")"));
    // Called while a dialog is open, bar takes over the open dialog's text and range.
    lisp(QStringLiteral("(bar 0 5 0 \"segunda\")"));
    ASSERT_NE(vx::OpenedListProgress(), nullptr);
    EXPECT_EQ(vx::OpenedListProgress()->text(), QStringLiteral("segunda"));
    EXPECT_EQ(vx::OpenedListProgress()->maximum(), 5);
}

TEST_F(BarStepTest, StepWithoutBarDoesNothing)
{
    // With no dialog, step is silent: it gives no error and prints nothing.
    const host::Evaluation evaluation = lisp(QStringLiteral("(step) (step)"));
    EXPECT_EQ(vx::OpenedListProgress(), nullptr);
    EXPECT_TRUE(evaluation.output.isEmpty());
}

}  // namespace
