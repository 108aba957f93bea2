#include "src/ui/CIProgress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

#include "src/settings/Messages.h"

namespace {

bool progressBusy = false;

// Window rectangle of a 180 x 50 dialog-unit window with a caption, in pixels;
// the controls are placed from it.
constexpr int kWindowWidth = 276;
constexpr int kWindowHeight = 110;
constexpr int kClientWidth = 270;
constexpr int kClientHeight = 81;
constexpr int kCancelButtonWidth = 90;
constexpr int kProgressBarWidth = 250;
// Room the window frame takes beside the caption text: its icon, its buttons and margins.
constexpr int kCaptionFrameRoom = 110;

constexpr qint64 kShowLateAfterMs = 2000;
constexpr qint64 kCloseDelayUntilMs = 3000;
constexpr int kCloseSleepMs = 50;
constexpr int kTimerMs = 10;
// Pending events are handled for at most this long per progress report, so a
// flood of events cannot stall the work.
constexpr int kPumpMs = 20;

void pumpMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, kPumpMs);
}

// Window managers draw captions bold in the title-bar font.
QFont captionFont()
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return font;
}

}  // namespace

bool IsProgressBusy() { return progressBusy; }

CIProgress::CIProgress(bool cancelEnabled)
    : QDialog(nullptr,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      cancelEnabled_(cancelEnabled)
{
    startTime_.start();
    setModal(false);
    timer_.setInterval(kTimerMs);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { onTimer(); });
}

void CIProgress::Show()
{
    if (shown_)
        return;
    shown_ = true;
    percent = 0;
    progressBusy = true;
    setWindowTitle(QStringLiteral("Loading"));
    setFixedSize(kClientWidth, kClientHeight);
    createControls();
    initialise();
    show();
    repaint();
}

void CIProgress::createControls()
{
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    QObject::connect(cancelButton_, &QPushButton::clicked, this, [this] { reject(); });
    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("progressBar"));
    progressBar_->setTextVisible(false);
    placeControls();
}

// The controls centred in the window as wide as it is now.
void CIProgress::placeControls()
{
    const int w = width() + (kWindowWidth - kClientWidth);
    const int h = kWindowHeight;
    cancelButton_->setGeometry((w - kCancelButtonWidth) / 2 - 8, h - 70, kCancelButtonWidth, 25);
    progressBar_->setGeometry((w - kProgressBarWidth) / 2 - 8, 6, kProgressBarWidth, 34);
}

void CIProgress::setCaption(const QString& caption)
{
    // Widened, never narrowed, so the caption and its count are never cut.
    const int needed = QFontMetrics(captionFont()).horizontalAdvance(caption) + kCaptionFrameRoom;
    if (needed > width()) {
        setFixedSize(needed, kClientHeight);
        if (cancelButton_)
            placeControls();
    }
    setWindowTitle(caption);
}

void CIProgress::initialise()
{
    cancelText_ = UtilMessage(8);
    title_ = UtilMessage(9);
    setCaption(title_);
    cancelButton_->setEnabled(cancelEnabled_);
    cancelButton_->setText(UtilMessage(7));
    progressBar_->setRange(0, rangeFactor * 100 + 10);
    progressBar_->setValue(10);
    QFont font = this->font();
    font.setWeight(QFont::Normal);
    cancelButton_->setFont(font);
    timer_.start();
}

void CIProgress::onTimer()
{
    if (cancelled)
        return;
    progressBar_->setValue(percent + 10);
    update();
}

void CIProgress::SetProgress(int percent, int step, int steps)
{
    SetProgressText(percent, QStringLiteral("%1/%2").arg(step).arg(steps));
}

void CIProgress::SetProgressText(int percent, const QString& text)
{
    this->percent = percent;
    if (!shown_) {
        if (startTime_.elapsed() > kShowLateAfterMs)
            Show();
        return;
    }
    setCaption(text.isEmpty() ? title_ : title_ + QStringLiteral(" ( ") + text + QStringLiteral(" )"));
    pumpMessages();
}

void CIProgress::Close()
{
    pumpMessages();
    if (shown_) {
        if (startTime_.elapsed() <= kCloseDelayUntilMs) {
            pumpMessages();
            QThread::msleep(kCloseSleepMs);
        }
        timer_.stop();
        QDialog::done(QDialog::Rejected);
    }
    pumpMessages();
}

void CIProgress::reject()
{
    // As with a dialog's own Cancel: nothing happens while the button is disabled,
    // which also makes a second press (or Escape after a press) a no-op.
    if (cancelButton_ == nullptr || !cancelButton_->isEnabled())
        return;
    cancelButton_->setEnabled(false);
    cancelButton_->setText(cancelText_);
    cancelled = true;
}

void CIProgress::closeEvent(QCloseEvent* event)
{
    // Only the work closes the window; closing it by hand asks to cancel.
    event->ignore();
    reject();
}
