#pragma once
// The one seam through which every modal dialog and message box passes. With a
// display it shows them; headless (CI, vxhost in a terminal) it prints what it
// showed and answers from the queue filled by the caller, else with the default.
//
// With a display, a queued answer is taken as well (the window shows and is
// answered at once); with the queue empty the window waits for a person.
// Headless with no answer left, a box or dialog that asks for a choice takes the
// safe one (Cancel, else No, else Abort), prints that no answer was given and
// counts it (UnansweredDialogs); an answer it does not take is an error naming
// the words it takes, and counts (RefusedAnswers). A box with only OK asks
// nothing: it takes OK, and a queued answer only when that is "ok".
//
// Answer words (case does not matter):
//   message boxes   ok, cancel, yes, no, abort, retry, ignore
//   dialogs         ok / cancel; or choices that set controls and then accept:
//                   "name=value" pieces joined by ";" (name: the control's object
//                   name; value: a list entry's text or 0-based index, an edit's
//                   text, yes/no for a check box), or a bare entry text chosen in
//                   the first list that holds it
//   file dialogs    a path (cancel or no answer: cancelled)
//   folder browser  a folder (cancel or no answer: cancelled)
// The value given to a password edit is printed hidden.
#include <QString>
#include <functional>
#include <optional>

class QDialog;

namespace win {

// Button codes of a message box, as the system returns them.
enum MessageBoxResult { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };
// Styles (low nibble: the buttons).
enum MessageBoxStyle : unsigned {
    MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5, MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40,
    // The default (focused) button, by position among the style's buttons.
    MB_DEFBUTTON1 = 0x000, MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200, MB_DEFMASK = 0xF00,
};

int MessageBox(const QString& text, const QString& caption, unsigned style);

// Answers for the next dialogs and message boxes, first in first out.
void QueueAnswer(const QString& answer);
void ClearAnswers();   // also the counts below
int PendingAnswers();
bool IsHeadless();

// Since the last ClearAnswers: dialogs and boxes that asked for a choice and had
// no answer, and answers that a dialog or box did not take.
int UnansweredDialogs();
int RefusedAnswers();

// Headless with the queue empty, asks a person instead (a terminal): called with
// a question naming the words taken; nothing at the end of input.
void SetAnswerPrompt(std::function<std::optional<QString>(const QString& question)> ask);

// Runs a modal dialog and returns QDialog::Accepted or QDialog::Rejected.
// The next answer decides: "ok" accepts, "cancel" (or, headless, no answer)
// rejects, any other text goes to applyAnswer when given (it sets the
// dialog's controls and returns whether to accept), else to the choices
// described above; after an answer that fits no control, or one the dialog
// refuses, the dialog stays open for the next.
int ExecDialog(QDialog& dialog, const std::function<bool(QDialog&, const QString&)>& applyAnswer = {});

// The platform's file and folder pickers. Each returns the chosen path with the
// platform's separators, or the empty text when the user cancelled.
// filter: Qt form, "Drawings (*.dwg);;All (*)".
QString OpenFileName(const QString& caption, const QString& folder, const QString& filter);
QString SaveFileName(const QString& caption, const QString& folder, const QString& filter);
QString BrowseForFolder(const QString& title);

// Where headless dialogs print what they showed (standard output by default).
void SetDialogEcho(std::function<void(const QString&)> echo);

}  // namespace win
