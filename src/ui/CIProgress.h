#pragma once
// The small modeless window that long operations show while they run on the
// main thread: a progress bar, a caption naming the step and a cancel button.
// The work reports progress (which also keeps the window responsive) and polls
// `cancelled`; the window never stops the work itself.
#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>

class QProgressBar;
class QPushButton;

class CIProgress : public QDialog {
public:
    // The close delay and the late first showing count from construction.
    explicit CIProgress(bool cancelEnabled);

    void Show();                                          // once; later calls do nothing
    void SetProgress(int percent, int step, int steps);   // step text "step/steps"
    void SetProgressText(int percent, const QString& text);
    void Close();

    bool IsShown() const { return shown_; }

    // Read and set by the work directly.
    bool cancelled = false;
    int percent = 0;
    quint16 rangeFactor = 1;   // the bar runs 0 .. rangeFactor * 100 + 10

protected:
    void reject() override;   // the cancel button and the Escape key
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void placeControls();
    void setCaption(const QString& caption);
    void initialise();
    void onTimer();

    bool cancelEnabled_;
    bool shown_ = false;
    QString cancelText_;
    QString title_;
    QPushButton* cancelButton_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QElapsedTimer startTime_;
    QTimer timer_;
};

// Set once any progress window has been shown in this process.
bool IsProgressBusy();
