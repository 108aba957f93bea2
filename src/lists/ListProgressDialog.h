#pragma once
// The small modeless progress dialog that the add-in's list code drives through
// bar and step: a progress bar and one line of text. At most one is open.
#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;

namespace vx {

class CListProgressDialog : public QDialog {
public:
    explicit CListProgressDialog(QWidget* owner);

    void setProgress(int minimum, int maximum, int position, const QString& text);
    // Advances the bar by one; true when it has reached its maximum.
    bool stepIt();

    int minimum() const;
    int maximum() const;
    int position() const;
    QString text() const;

private:
    QProgressBar* m_bar;
    QLabel* m_text;   // the dialog's text control (233)
};

// Opens the dialog (replacing one already open) and shows it with the focus.
// Does nothing where no widgets can be shown (no application object).
void OpenListProgress(int minimum, int maximum, int position, const QString& text);
// Advances the open dialog, closing it when it reaches its maximum; nothing when none is open.
void StepListProgress();
// The open dialog; null when none is.
CListProgressDialog* OpenedListProgress();

}  // namespace vx
