// The progress window: range and position, caption per step, cancel rules,
// late showing and closing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

#include <utility>

#include "src/settings/Messages.h"
#include "src/ui/CIProgress.h"
#include "tests/ui/UiTestEnvironment.h"

namespace {

// Helpers find the cancel button and bar by object name; Escape is sent directly so its handling
// runs at once, without an event loop.
class ProgressWindow : public ::testing::Test {
protected:
    void SetUp() override { UiTestEnvironment::Ensure(); }

    static QPushButton* cancelButton(CIProgress& window) { return window.findChild<QPushButton*>(QStringLiteral("cancelButton")); }
    static QProgressBar* bar(CIProgress& window) { return window.findChild<QProgressBar*>(QStringLiteral("progressBar")); }
    static void pressEscape(CIProgress& window)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &press);
    }
};

}  // namespace

// The bar is 10 ahead of the work: it starts at 10 for 0% and reaches 110 for 100%.
TEST_F(ProgressWindow, ShowsTheCatalogueTextsAndTheBarFromTenTo110)
{
    CIProgress window(true);
    EXPECT_FALSE(window.isVisible());
    window.Show();
    ASSERT_TRUE(window.isVisible());
    EXPECT_TRUE(IsProgressBusy());
    EXPECT_EQ(window.windowTitle(), UtilMessage(9));
    EXPECT_FALSE(UtilMessage(9).isEmpty());
    ASSERT_NE(cancelButton(window), nullptr);
    EXPECT_EQ(cancelButton(window)->text(), UtilMessage(7));
    EXPECT_TRUE(cancelButton(window)->isEnabled());
    ASSERT_NE(bar(window), nullptr);
    EXPECT_EQ(bar(window)->minimum(), 0);
    EXPECT_EQ(bar(window)->maximum(), 110);
    EXPECT_EQ(bar(window)->value(), 10);

    window.percent = 100;   // as the work sets it; the timer moves the bar
    // percent is only read by a timer, so the bar changes later; PumpUntil runs events until it
    // does or the deadline passes.
    EXPECT_TRUE(PumpUntil([&] { return bar(window)->value() == 110; }));
    window.SetProgressText(0, QString());
    EXPECT_TRUE(PumpUntil([&] { return bar(window)->value() == 10; }));
    window.Close();
    EXPECT_FALSE(window.isVisible());
}

// The maximum is rangeFactor times 100 plus 10: 3 gives 310.
TEST_F(ProgressWindow, RangeFactorWidensTheBar)
{
    CIProgress window(true);
    window.rangeFactor = 3;
    window.Show();
    EXPECT_EQ(bar(window)->maximum(), 310);
    window.Close();
}

// SetProgress(40, 6, 15) adds " ( 6/15 )" to the title; a text adds " ( rules )", and an empty
// text leaves the title alone.
TEST_F(ProgressWindow, CaptionNamesTheStepOrShowsTheTitleAlone)
{
    CIProgress window(true);
    window.Show();
    const QString title = UtilMessage(9);
    window.SetProgress(40, 6, 15);
    EXPECT_EQ(window.windowTitle(), title + QStringLiteral(" ( 6/15 )"));
    EXPECT_EQ(window.percent, 40);
    window.SetProgressText(50, QStringLiteral("rules"));
    EXPECT_EQ(window.windowTitle(), title + QStringLiteral(" ( rules )"));
    window.SetProgressText(60, QString());
    EXPECT_EQ(window.windowTitle(), title);
    window.Close();
}

// The window manager draws the caption bold beside the frame's icon and buttons
// (some 100 pixels): the window is wide enough that the count is never cut.
TEST_F(ProgressWindow, IsWideEnoughForItsCaptionAndCount)
{
    CIProgress window(true);
    window.Show();
    QFont captionFont = QApplication::font("QMdiSubWindowTitleBar");
    captionFont.setBold(true);
    const QFontMetrics metrics(captionFont);
    // Counts up to four and seven digits check that the width grows with the caption; the button
    // must stay within 12 pixels of the middle and the bar centred on the button.
    for (const auto& [step, steps] : {std::pair{2, 15}, std::pair{15, 15}, std::pair{123, 4567}}) {
        window.SetProgress(10, step, steps);
        const QString caption = window.windowTitle();
        EXPECT_GE(window.width(), metrics.horizontalAdvance(caption) + 100) << caption.toStdString();
        // The controls stay in the middle of the wider window.
        const int middle = cancelButton(window)->geometry().center().x();
        EXPECT_NEAR(middle, window.width() / 2, 12) << caption.toStdString();
        EXPECT_NEAR(bar(window)->geometry().center().x(), middle, 2);
    }
    const int wide = window.width();
    // A shorter caption keeps the width already reached.
    window.SetProgress(10, 1, 2);   // never narrowed again while it runs
    EXPECT_EQ(window.width(), wide);
    window.Close();
}

TEST_F(ProgressWindow, CancelActsOnceAndLeavesTheWindowOpen)
{
    CIProgress window(true);
    window.Show();
    cancelButton(window)->click();
    EXPECT_TRUE(window.cancelled);
    EXPECT_FALSE(cancelButton(window)->isEnabled());
    EXPECT_EQ(cancelButton(window)->text(), UtilMessage(8));
    EXPECT_NE(UtilMessage(8), UtilMessage(7));

    // A second click, Escape and close() all leave the window open and the cancelled text in
    // place.
    cancelButton(window)->click();
    pressEscape(window);
    window.close();
    EXPECT_TRUE(window.cancelled);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(cancelButton(window)->text(), UtilMessage(8));

    // After a cancel the bar no longer follows the work.
    const int frozen = bar(window)->value();
    // Events are processed twice with a pause between, giving the timer time to fire; the bar must
    // still not move.
    window.percent = 90;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(30);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(bar(window)->value(), frozen);
    window.Close();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ProgressWindow, EscapeCancelsLikeTheButton)
{
    CIProgress window(true);
    window.Show();
    pressEscape(window);
    EXPECT_TRUE(window.cancelled);
    EXPECT_FALSE(cancelButton(window)->isEnabled());
    EXPECT_TRUE(window.isVisible());
    window.Close();
}

// With cancel not offered, the button stays disabled but keeps its normal text, and Escape neither
// cancels nor closes.
TEST_F(ProgressWindow, WithoutCancelTheButtonIsDisabledAndEscapeDoesNothing)
{
    CIProgress window(false);
    window.Show();
    EXPECT_FALSE(cancelButton(window)->isEnabled());
    EXPECT_EQ(cancelButton(window)->text(), UtilMessage(7));
    pressEscape(window);
    EXPECT_FALSE(window.cancelled);
    window.Close();
}

// A report within two seconds of creation only stores percent and keeps the window hidden; one
// after 2050 ms shows it.
TEST_F(ProgressWindow, ShowsItselfOnlyWhenProgressComesTwoSecondsAfterCreation)
{
    CIProgress window(true);
    window.SetProgressText(30, QStringLiteral("early"));
    EXPECT_FALSE(window.IsShown());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.percent, 30);

    QThread::msleep(2050);
    window.SetProgressText(35, QStringLiteral("late"));
    EXPECT_TRUE(window.IsShown());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), UtilMessage(9));   // this report only shows the window
    window.Close();
}

// Close on a window never shown does nothing, and a second Show keeps percent instead of resetting
// it.
TEST_F(ProgressWindow, ShowTwiceAndCloseWithoutShowAreHarmless)
{
    CIProgress never(true);
    never.Close();
    EXPECT_FALSE(never.isVisible());

    CIProgress window(true);
    window.Show();
    window.percent = 70;
    window.Show();
    EXPECT_EQ(window.percent, 70);   // the second call did not start over
    window.Close();
}
