/*
 * Keeps at most one progress dialog alive in a static guarded pointer: OpenListProgress destroys
 * any open one and creates a new one under the active window, and StepListProgress advances it and
 * destroys it once the bar reaches its maximum. Both let pending non-input events run afterwards,
 * so the dialog repaints while the caller keeps the main thread busy.
 */
#include "src/lists/ListProgressDialog.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QPointer>

namespace vx {

namespace {

// Guarded, since the owner window may take the dialog with it.
QPointer<CListProgressDialog>& openDialog()
{
    static QPointer<CListProgressDialog> dialog;
    return dialog;
}

void destroy(QPointer<CListProgressDialog>& dialog)
{
    if (dialog)
        dialog->close();
    // Deleting through a null guard does nothing, so this also holds when the dialog is already
    // gone; clear then leaves no stale pointer behind.
    delete dialog.data();
    dialog.clear();
}

// The dialog runs beside work on the main thread: let it paint, ignore input.
void refresh()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

CListProgressDialog::CListProgressDialog(QWidget* owner)
    : QDialog(owner)
    , m_bar(new QProgressBar(this))
    , m_text(new QLabel(this))
{
    setModal(false);
    m_bar->setObjectName(QStringLiteral("progressBar"));
    m_bar->setTextVisible(false);
    m_bar->setMinimumWidth(300);
    m_text->setObjectName(QStringLiteral("progressText"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
    layout->addWidget(m_text);
}

void CListProgressDialog::setProgress(int minimum, int maximum, int position, const QString& text)
{
    m_bar->setRange(minimum, maximum);
    // The position is clamped to the range as the bar holds it: with 0..10, a position of 15 shows
    // 10.
    m_bar->setValue(qBound(m_bar->minimum(), position, m_bar->maximum()));
    m_text->setText(text);
}

bool CListProgressDialog::stepIt()
{
    // The bar never passes its maximum, so a step taken at the maximum leaves it there and again
    // reports true.
    m_bar->setValue(qMin(m_bar->value() + 1, m_bar->maximum()));
    return m_bar->value() >= m_bar->maximum();
}

int CListProgressDialog::minimum() const { return m_bar->minimum(); }
int CListProgressDialog::maximum() const { return m_bar->maximum(); }
int CListProgressDialog::position() const { return m_bar->value(); }
QString CListProgressDialog::text() const { return m_text->text(); }

void OpenListProgress(int minimum, int maximum, int position, const QString& text)
{
    // Without a QApplication, as with a core application only or none at all, no widget is
    // created.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    auto& dialog = openDialog();
    destroy(dialog);
    dialog = new CListProgressDialog(QApplication::activeWindow());
    dialog->setProgress(minimum, maximum, position, text);
    dialog->show();
    dialog->activateWindow();
    dialog->setFocus();
    refresh();
}

void StepListProgress()
{
    auto& dialog = openDialog();
    if (!dialog)
        return;
    if (dialog->stepIt())
        destroy(dialog);
    refresh();
}

CListProgressDialog* OpenedListProgress()
{
    return openDialog().data();
}

}  // namespace vx
