/*
 * Routes every message box, modal dialog and file or folder picker through one place that can
 * answer it without a person. Answers come first from a process-wide queue, then, headless, from
 * an optional prompt callback, and otherwise fall back to the safe choice. Every exchange is
 * printed through a replaceable echo sink, and a shared tally counts missing and refused answers
 * until ClearAnswers resets it. Dialogs are answered from a zero-delay timer once their own event
 * loop runs, and again each round they stay open; message boxes decide their result before the box
 * is built and, with a display, press that button from a timer.
 */
#include "platform/win/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <cstdio>
#include <deque>
#include <optional>

#include "platform/win/UsablePath.h"

namespace win {
namespace {

// The shared first-in, first-out queue of answers; a function-local static, so it exists on first
// use, before any caller queues into it.
std::deque<QString>& answers()
{
    static std::deque<QString> queue;
    return queue;
}

std::function<void(const QString&)>& echo()
{
    // The default sink flushes after each write, so printed questions and results appear in order
    // next to a terminal prompt that reads input.
    static std::function<void(const QString&)> sink = [](const QString& text) {
        std::fputs(text.toUtf8().constData(), stdout);
        std::fflush(stdout);
    };
    return sink;
}

// Counts since the last ClearAnswers, read through UnansweredDialogs and RefusedAnswers.
struct AnswerTally {
    int unanswered = 0;   // asked for a choice, got none, took the safe one
    int refused = 0;      // answers the dialog does not take
};

AnswerTally& tally()
{
    static AnswerTally counts;
    return counts;
}

// Empty until SetAnswerPrompt; while it is empty, nextAnswer never asks a person.
std::function<std::optional<QString>(const QString&)>& prompt()
{
    static std::function<std::optional<QString>(const QString&)> ask;
    return ask;
}

// Leaves answer untouched and returns false on an empty queue; otherwise it pops the front answer
// into answer.
bool takeAnswer(QString& answer)
{
    if (answers().empty())
        return false;
    answer = answers().front();
    answers().pop_front();
    return true;
}

enum class Source { Queue, Person, None };

// The next answer: queued, else (headless, with a person at the terminal) asked for.
Source nextAnswer(QString& answer, const QString& question, bool headless)
{
    // The queue comes before a person: a queued answer is taken even with a display. The prompt is
    // asked only headless, and a prompt returning nothing (end of input) counts as no answer.
    if (takeAnswer(answer))
        return Source::Queue;
    if (headless && prompt()) {
        if (std::optional<QString> given = prompt()(question)) {
            answer = *given;
            return Source::Person;
        }
    }
    return Source::None;
}

bool isWord(const QString& answer, const char* word)
{
    // Matches the whole answer, ignoring surrounding spaces and case: " OK " matches "ok", but
    // "okay" does not.
    return answer.trimmed().compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// ---- message boxes ---------------------------------------------------------

struct ButtonName {
    int code;
    const char* word;
    QMessageBox::StandardButton standard;
};
// Every word and Qt button lookup goes through this table, so a button missing from it can be
// neither answered nor shown.
constexpr ButtonName kButtons[] = {
    {IDOK, "OK", QMessageBox::Ok},          {IDCANCEL, "Cancel", QMessageBox::Cancel},
    {IDABORT, "Abort", QMessageBox::Abort}, {IDRETRY, "Retry", QMessageBox::Retry},
    {IDIGNORE, "Ignore", QMessageBox::Ignore}, {IDYES, "Yes", QMessageBox::Yes},
    {IDNO, "No", QMessageBox::No},
};

// The buttons a style offers, the default first.
QList<int> buttonsOf(unsigned style)
{
    // Only the low nibble picks the buttons; a value outside the listed styles gives OK alone.
    switch (style & 0xF) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

// The choice that changes nothing: Cancel, else No, else Abort; an OK-only box its OK.
int safeChoice(const QList<int>& buttons)
{
    // The order decides: Yes/No/Cancel gives Cancel, Yes/No gives No, Abort/Retry/Ignore gives
    // Abort, Retry/Cancel gives Cancel; only an OK-only box reaches first().
    for (int code : {IDCANCEL, IDNO, IDABORT})
        if (buttons.contains(code))
            return code;
    return buttons.first();
}

// The button the style's default-button bits name (the first when they name none).
int defaultButton(const QList<int>& buttons, unsigned style)
{
    // The default-button bits as a position. For example, MB_YESNOCANCEL | MB_DEFBUTTON2 is 0x103,
    // which gives index 1, so No; DEFBUTTON3 on a Yes/No box, index 2, falls back to the first
    // button.
    const int index = static_cast<int>((style & MB_DEFMASK) >> 8);
    return index < buttons.size() ? buttons.at(index) : buttons.first();
}

int buttonFromWord(const QString& word)
{
    for (const ButtonName& button : kButtons)
        if (isWord(word, button.word))
            return button.code;
    // 0 is no button code, so an unknown word never matches a box's buttons.
    return 0;
}

QString wordOf(int code)
{
    for (const ButtonName& button : kButtons)
        if (button.code == code)
            return QLatin1String(button.word);
    return QString();
}

QMessageBox::Icon iconOf(unsigned style)
{
    // The second nibble holds the icon; any other value shows none.
    switch (style & 0xF0) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// ---- dialogs: what they show -----------------------------------------------

QString entriesOf(const QStringList& entries, int current)
{
    // Brackets the current entry: entries A, B, C with current 1 give "A | [B] | C"; a current of
    // -1 brackets none.
    QStringList shown;
    for (int i = 0; i < entries.size(); ++i)
        shown << (i == current ? QLatin1Char('[') + entries[i] + QLatin1Char(']') : entries[i]);
    return shown.join(QLatin1String(" | "));
}

QStringList comboEntries(const QComboBox& combo)
{
    QStringList entries;
    for (int i = 0; i < combo.count(); ++i)
        entries << combo.itemText(i);
    return entries;
}

QStringList listEntries(const QListWidget& list)
{
    QStringList entries;
    for (int i = 0; i < list.count(); ++i)
        entries << list.item(i)->text();
    return entries;
}

// One line per control a user reads or sets; passwords are never shown.
QString describeControls(const QDialog& dialog)
{
    QString text;
    // findChildren walks all descendants, so controls nested in layouts and group boxes are listed
    // too, in child order; hidden ones are skipped, so the listing matches what a user sees.
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (widget->isHidden())
            continue;
        const QString name = widget->objectName();
        QString line;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (label->text().isEmpty())
                continue;
            line = QStringLiteral("label: %1").arg(label->text());
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            line = QStringLiteral("list %1: %2").arg(name, entriesOf(comboEntries(*combo), combo->currentIndex()));
        } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
            line = QStringLiteral("list %1: %2").arg(name, entriesOf(listEntries(*list), list->currentRow()));
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            // Any echo mode but Normal counts as secret, so NoEcho and PasswordEchoOnEdit are
            // hidden as well.
            const bool secret = edit->echoMode() != QLineEdit::Normal;
            line = QStringLiteral("edit %1: %2").arg(name, secret ? QStringLiteral("(hidden)") : edit->text());
        } else if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) {
            // This static_cast is sound only because both checked classes derive from
            // QAbstractButton.
            auto* button = static_cast<QAbstractButton*>(widget);
            line = QStringLiteral("check %1: [%2] %3")
                       .arg(name, button->isChecked() ? QStringLiteral("x") : QStringLiteral(" "), button->text());
        } else {
            // Push buttons and other widgets get no line: only labels and the controls an answer
            // can set are listed.
            continue;
        }
        if (!widget->isEnabled())
            line += QLatin1String(" (disabled)");
        text += QLatin1String("  ") + line + QLatin1Char('\n');
    }
    return text;
}

// ---- dialogs: headless choices ---------------------------------------------

int entryIndex(const QStringList& entries, const QString& value)
{
    // Text is tried before a number. With entries "10" and "20", the answer "20" picks index 1 by
    // text, while "1" matches no text and is read as index 1 as well; a number out of range gives
    // -1.
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].compare(value, Qt::CaseInsensitive) == 0)
            return i;
    bool isNumber = false;
    const int index = value.toInt(&isNumber);
    return isNumber && index >= 0 && index < entries.size() ? index : -1;
}

bool setControl(QWidget& widget, const QString& value)
{
    // The result tells whether the value was taken; a disabled control takes nothing and stays as
    // it was.
    if (!widget.isEnabled())
        return false;
    if (auto* combo = qobject_cast<QComboBox*>(&widget)) {
        const int index = entryIndex(comboEntries(*combo), value);
        if (index >= 0)
            combo->setCurrentIndex(index);
        else if (combo->isEditable())
            combo->setEditText(value);
        // An editable combo takes any text that is not one of its entries as typed text, so it
        // never refuses a value.
        return index >= 0 || combo->isEditable();
    }
    if (auto* list = qobject_cast<QListWidget*>(&widget)) {
        const int index = entryIndex(listEntries(*list), value);
        if (index >= 0)
            list->setCurrentRow(index);
        return index >= 0;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
        if (edit->isReadOnly())
            return false;
        edit->setText(value);
        return true;
    }
    if (qobject_cast<QCheckBox*>(&widget) || qobject_cast<QRadioButton*>(&widget)) {
        auto* button = static_cast<QAbstractButton*>(&widget);
        // Check boxes and radio buttons take only these words; any other text leaves them
        // unchanged and returns false.
        for (const char* yes : {"yes", "true", "1", "on", "x"})
            if (isWord(value, yes)) {
                button->setChecked(true);
                return true;
            }
        for (const char* no : {"no", "false", "0", "off"})
            if (isWord(value, no)) {
                button->setChecked(false);
                return true;
            }
    }
    return false;
}

// A bare entry text: chosen in the first enabled list that holds it.
bool chooseEntry(QDialog& dialog, const QString& value)
{
    // Only the first enabled combo or list holding the text, in child order, is set; later lists
    // that hold it are not touched.
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (!widget->isEnabled())
            continue;
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            if (comboEntries(*combo).contains(value, Qt::CaseInsensitive))
                return setControl(*combo, value);
        } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
            if (listEntries(*list).contains(value, Qt::CaseInsensitive))
                return setControl(*list, value);
        }
    }
    return false;
}

bool applyChoices(QDialog& dialog, const QString& answer)
{
    // Empty pieces from a doubled or trailing ";" are skipped, so an answer of only ";" sets
    // nothing and is refused. The pieces are applied in order, and applying stops at the first one
    // that fails; pieces set before it stay set.
    const QStringList pieces = answer.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return false;
    for (const QString& piece : pieces) {
        const int equals = piece.indexOf(QLatin1Char('='));
        if (equals < 0) {
            if (!chooseEntry(dialog, piece.trimmed()))
                return false;
            continue;
        }
        // Only the name is trimmed; the value after "=" goes to the control as written, spaces
        // included.
        auto* control = dialog.findChild<QWidget*>(piece.left(equals).trimmed());
        if (control == nullptr || !setControl(*control, piece.mid(equals + 1)))
            return false;
    }
    return true;
}

// The words a dialog takes, for an answer it cannot use.
QString wordsTaken(const QDialog& dialog)
{
    // Each name is listed once, in child order; controls without an object name can only be
    // reached by a bare list entry.
    QStringList names;
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        const bool settable = qobject_cast<QComboBox*>(widget) || qobject_cast<QListWidget*>(widget)
            || qobject_cast<QLineEdit*>(widget) || qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget);
        if (settable && !widget->isHidden() && widget->isEnabled() && !widget->objectName().isEmpty()
            && !names.contains(widget->objectName()))
            names << widget->objectName();
    }
    QString words = QStringLiteral("ok, cancel");
    if (!names.isEmpty())
        words += QStringLiteral(", name=value with the names ") + names.join(QLatin1String(", "))
            + QStringLiteral(", or an entry of a list");
    return words;
}

// The answer as it may be printed: the value given to a password edit is hidden.
QString shownAnswer(const QDialog& dialog, const QString& answer)
{
    // The answer is split without skipping empty pieces, so joining it again gives back its
    // layout; only the value of a piece naming a non-Normal edit is replaced.
    QStringList pieces = answer.split(QLatin1Char(';'));
    for (QString& piece : pieces) {
        const int equals = piece.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString name = piece.left(equals).trimmed();
        for (const QLineEdit* edit : dialog.findChildren<QLineEdit*>())
            if (edit->echoMode() != QLineEdit::Normal && edit->objectName().compare(name, Qt::CaseInsensitive) == 0)
                piece = piece.left(equals + 1) + QStringLiteral("(hidden)");
    }
    return pieces.join(QLatin1Char(';'));
}

// One headless answer given to an open dialog. The dialog's own accept() and
// reject() run, so a dialog that refuses OK (a required field still empty)
// stays open and takes the next answer, as it would with a user.
void answerDialog(QPointer<QDialog> dialog, const std::function<bool(QDialog&, const QString&)>& applyAnswer, bool headless)
{
    // A timer queued before the dialog closed can still fire afterwards; the QPointer is null once
    // the dialog is deleted, and a closed dialog takes no answer.
    if (dialog.isNull() || !dialog->isVisible())
        return;
    QString answer;
    const Source source = nextAnswer(answer, QStringLiteral("Answer (%1): ").arg(wordsTaken(*dialog)), headless);
    if (source == Source::None) {
        if (!headless)
            return;   // the person at the window answers
        echo()(QStringLiteral("  no answer given: cancel\n"));
        ++tally().unanswered;
        // The dialog's own reject() runs first; if that leaves it open, QDialog::done closes it
        // anyway, so a cancel always ends the dialog.
        dialog->reject();
        if (dialog && dialog->isVisible())
            dialog->QDialog::done(QDialog::Rejected);
        return;
    }
    if (isWord(answer, "cancel")) {
        echo()(QStringLiteral("  answer: cancel\n"));
        dialog->reject();
        if (dialog && dialog->isVisible())
            dialog->QDialog::done(QDialog::Rejected);
        return;
    }
    echo()(QStringLiteral("  answer: %1\n").arg(shownAnswer(*dialog, answer)));
    // "ok" accepts without touching any control; any other text goes to the caller's applyAnswer,
    // or to the name=value choices when none is given.
    const bool accept = isWord(answer, "ok")
        || (applyAnswer ? applyAnswer(*dialog, answer) : applyChoices(*dialog, answer));
    if (accept) {
        // accept() may refuse and leave the dialog open, for example while a required field is
        // still empty; the check below then asks again.
        dialog->accept();
    } else {
        echo()(QStringLiteral("  error: the answer fits no control; the dialog takes %1\n").arg(wordsTaken(*dialog)));
        // Only a queued answer counts as refused; a person who types a bad answer is simply asked
        // again on the next round.
        if (source == Source::Queue)
            ++tally().refused;
    }
    // While the dialog stays open, another round is queued on the event loop. Each round takes one
    // answer, and headless with none left it cancels.
    if (dialog && dialog->isVisible())
        QTimer::singleShot(0, dialog, [dialog, applyAnswer, headless] { answerDialog(dialog, applyAnswer, headless); });
}

// A file or folder picker answered from the queue (or, headless, by the person
// at the terminal); nothing when the window is to ask a person itself.
std::optional<QString> pickPath(const char* kind, const QString& caption, const QString& place, bool headless)
{
    // With a display and nothing queued, this returns nothing, so the caller opens the real picker
    // for the person.
    if (!headless && answers().empty())
        return std::nullopt;
    QString answer;
    const Source source = nextAnswer(answer, QStringLiteral("Path (or cancel): "), headless);
    // A path the file system cannot be given as it stands is no choice.
    const bool answered = source != Source::None && !isWord(answer, "cancel") && IsUsablePath(answer);
    const QString path = answered ? answer.trimmed() : QString();
    // Only a missing answer is counted; "cancel" or a path that is not usable is a choice that
    // cancels, and it is not counted.
    if (source == Source::None)
        ++tally().unanswered;
    echo()(QStringLiteral("[%1] %2 (%3) -> %4%5\n")
               .arg(QLatin1String(kind), caption, place, answered ? path : QStringLiteral("Cancel"),
                    source == Source::None ? QStringLiteral(" (no answer given)") : QString()));
    // An empty path still returns a value, so the caller reports a cancel and never falls through
    // to the real picker.
    return path;
}

}  // namespace

void QueueAnswer(const QString& answer) { answers().push_back(answer); }
// Empties the queue and resets both counts together.
void ClearAnswers()
{
    answers().clear();
    tally() = AnswerTally();
}
int PendingAnswers() { return static_cast<int>(answers().size()); }
int UnansweredDialogs() { return tally().unanswered; }
int RefusedAnswers() { return tally().refused; }
void SetAnswerPrompt(std::function<std::optional<QString>(const QString&)> ask) { prompt() = std::move(ask); }
void SetDialogEcho(std::function<void(const QString&)> sink) { echo() = std::move(sink); }

bool IsHeadless()
{
    // Counts as headless with no application object, or on Qt's offscreen or minimal platform,
    // where no window can be shown to a person.
    return qApp == nullptr || QGuiApplication::platformName() == QLatin1String("offscreen")
        || QGuiApplication::platformName() == QLatin1String("minimal");
}

int MessageBox(const QString& text, const QString& caption, unsigned style)
{
    const QList<int> buttons = buttonsOf(style);
    QStringList offered;
    for (int code : buttons)
        offered << wordOf(code);
    const bool headless = IsHeadless();
    const bool okOnly = buttons.size() == 1;
    // An OK-only box asks nothing: it takes a queued "ok" and leaves any other
    // answer to the dialog it was meant for.
    QString answer;
    Source source = Source::None;
    // In a scripted windowed run (answers queued) an OK-only box is pressed too.
    const bool scripted = !answers().empty();
    if (okOnly) {
        // Only a queued "ok" is consumed. Any other front answer stays queued for the dialog it
        // was meant for, and a person is never prompted.
        if (scripted && isWord(answers().front(), "ok"))
            source = nextAnswer(answer, QString(), headless);
    } else if (headless || !answers().empty()) {
        const QString question = QStringLiteral("[message box] %1: %2 [%3]\nAnswer (%4): ")
                                     .arg(caption, text, offered.join(QLatin1Char('/')), offered.join(QLatin1String(", ")).toLower());
        source = nextAnswer(answer, question, headless);
        // A person's word that the box does not take is asked for again; a queued one is not
        // retried but refused below.
        while (source == Source::Person && !buttons.contains(buttonFromWord(answer)))
            source = nextAnswer(answer, question, headless);
    }

    // The fallback result: OK for an OK-only box, otherwise the safe choice, so a Yes/No box gives
    // No.
    int result = okOnly ? IDOK : safeChoice(buttons);
    QString note;
    if (source != Source::None && buttons.contains(buttonFromWord(answer))) {
        result = buttonFromWord(answer);
    } else if (source == Source::Queue) {
        ++tally().refused;
        note = QStringLiteral(" (error: the box takes %1, not \"%2\")").arg(offered.join(QLatin1String(", ")).toLower(), answer);
    } else if (!okOnly && (headless || source != Source::None)) {
        ++tally().unanswered;
        note = QStringLiteral(" (no answer given)");
    }

    const QString shown = QStringLiteral("[message box] %1: %2 [%3] -> %4%5\n")
                              .arg(caption, text, offered.join(QLatin1Char('/')), wordOf(result), note);
    // Headless, no widget is created; the decided result is printed and returned.
    if (headless) {
        echo()(shown);
        return result;
    }

    QMessageBox box(iconOf(style), caption, text, QMessageBox::NoButton, QApplication::activeWindow());
    QMessageBox::StandardButtons standard;
    for (const ButtonName& button : kButtons)
        if (buttons.contains(button.code))
            standard |= button.standard;
    box.setStandardButtons(standard);
    auto standardOf = [](int code) {
        for (const ButtonName& button : kButtons)
            if (button.code == code)
                return button.standard;
        return QMessageBox::NoButton;
    };
    box.setDefaultButton(standardOf(defaultButton(buttons, style)));
    // An OK-only box in a scripted run is pressed even when the queue's front was another word;
    // its result is already OK.
    if (source != Source::None || (okOnly && scripted)) {
        // A queued answer presses its button once the box is up, so a run that
        // answered it never waits for a person.
        echo()(shown);
        // The box lives in this stack frame until exec returns, and the timer is parented to it,
        // so the captured reference is valid whenever the timer fires.
        QTimer::singleShot(0, &box, [&box, button = standardOf(result)] {
            if (QAbstractButton* pressed = box.button(button))
                pressed->click();
        });
    }
    const int pressed = box.exec();
    // Maps the pressed standard button back to its code; any other result from exec gives
    // IDCANCEL.
    for (const ButtonName& button : kButtons)
        if (pressed == button.standard)
            return button.code;
    return IDCANCEL;
}

int ExecDialog(QDialog& dialog, const std::function<bool(QDialog&, const QString&)>& applyAnswer)
{
    const bool headless = IsHeadless();
    // With a display and nothing queued, the dialog runs as usual, with no timer and nothing
    // printed.
    if (!headless && answers().empty())
        return dialog.exec();
    QPointer<QDialog> guarded(&dialog);
    // The timer fires inside dialog.exec's event loop, after the dialog is shown, so answerDialog
    // finds it visible; the QPointer guards against its deletion.
    QTimer::singleShot(0, &dialog, [guarded, applyAnswer, headless] {
        if (guarded)
            echo()(QStringLiteral("[dialog] %1\n").arg(guarded->windowTitle()) + describeControls(*guarded));
        answerDialog(guarded, applyAnswer, headless);
    });
    const int result = dialog.exec();
    echo()(QStringLiteral("  -> %1\n").arg(result == QDialog::Accepted ? QStringLiteral("OK") : QStringLiteral("Cancel")));
    return result;
}

QString OpenFileName(const QString& caption, const QString& folder, const QString& filter)
{
    // Only an empty optional opens the Qt picker; an empty path from a cancel is returned as the
    // cancel.
    if (std::optional<QString> path = pickPath("open file", caption, filter, IsHeadless()))
        return *path;
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, folder, filter);
}

QString SaveFileName(const QString& caption, const QString& folder, const QString& filter)
{
    if (std::optional<QString> path = pickPath("save file", caption, filter, IsHeadless()))
        return *path;
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, folder, filter);
}

QString BrowseForFolder(const QString& title)
{
    if (std::optional<QString> path = pickPath("folder", title, QString(), IsHeadless()))
        return *path;
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title);
}

}  // namespace win
