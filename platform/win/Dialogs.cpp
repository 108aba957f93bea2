#include "platform/win/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <cstdio>
#include <deque>

namespace win {
namespace {

std::deque<QString>& answers()
{
    static std::deque<QString> queue;
    return queue;
}

std::function<void(const QString&)>& echo()
{
    static std::function<void(const QString&)> sink = [](const QString& text) {
        std::fputs(text.toUtf8().constData(), stdout);
        std::fflush(stdout);
    };
    return sink;
}

bool takeAnswer(QString& answer)
{
    if (answers().empty())
        return false;
    answer = answers().front();
    answers().pop_front();
    return true;
}

// The buttons a style offers, the default first.
QList<int> buttonsOf(unsigned style)
{
    switch (style & 0xF) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

int buttonFromWord(const QString& word)
{
    const QString w = word.trimmed().toLower();
    if (w == QLatin1String("ok")) return IDOK;
    if (w == QLatin1String("cancel")) return IDCANCEL;
    if (w == QLatin1String("abort")) return IDABORT;
    if (w == QLatin1String("retry")) return IDRETRY;
    if (w == QLatin1String("ignore")) return IDIGNORE;
    if (w == QLatin1String("yes")) return IDYES;
    if (w == QLatin1String("no")) return IDNO;
    return 0;
}

}  // namespace

void QueueAnswer(const QString& answer) { answers().push_back(answer); }
void ClearAnswers() { answers().clear(); }
void SetDialogEcho(std::function<void(const QString&)> sink) { echo() = std::move(sink); }

bool IsHeadless()
{
    return qApp == nullptr || QGuiApplication::platformName() == QLatin1String("offscreen")
        || QGuiApplication::platformName() == QLatin1String("minimal");
}

int MessageBox(const QString& text, const QString& caption, unsigned style)
{
    const QList<int> buttons = buttonsOf(style);
    if (IsHeadless()) {
        int result = buttons.first();
        QString answer;
        if (takeAnswer(answer)) {
            const int chosen = buttonFromWord(answer);
            if (buttons.contains(chosen))
                result = chosen;
        }
        echo()(QStringLiteral("[message box] %1: %2\n").arg(caption, text));
        return result;
    }
    QMessageBox box(QMessageBox::NoIcon, caption, text);
    const std::pair<int, QMessageBox::StandardButton> map[] = {
        {IDOK, QMessageBox::Ok}, {IDCANCEL, QMessageBox::Cancel}, {IDABORT, QMessageBox::Abort},
        {IDRETRY, QMessageBox::Retry}, {IDIGNORE, QMessageBox::Ignore}, {IDYES, QMessageBox::Yes},
        {IDNO, QMessageBox::No}};
    QMessageBox::StandardButtons standard;
    for (const auto& [code, button] : map)
        if (buttons.contains(code))
            standard |= button;
    box.setStandardButtons(standard);
    const int pressed = box.exec();
    for (const auto& [code, button] : map)
        if (pressed == button)
            return code;
    return IDCANCEL;
}

int ExecDialog(QDialog& dialog, const std::function<bool(QDialog&, const QString&)>& applyAnswer)
{
    if (!IsHeadless())
        return dialog.exec();
    QString answer;
    const bool answered = takeAnswer(answer);
    bool accept = false;
    if (answered) {
        const QString word = answer.trimmed().toLower();
        if (word == QLatin1String("ok"))
            accept = true;
        else if (word != QLatin1String("cancel") && applyAnswer)
            accept = applyAnswer(dialog, answer);
    }
    echo()(QStringLiteral("[dialog] %1: %2\n").arg(dialog.windowTitle(), accept ? QStringLiteral("OK") : QStringLiteral("Cancel")));
    if (accept)
        dialog.accept();
    else
        dialog.reject();
    return accept ? QDialog::Accepted : QDialog::Rejected;
}

}  // namespace win
