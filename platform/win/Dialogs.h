#pragma once
// The one seam through which every modal dialog and message box passes. With a
// display it shows them; headless (CI, vxhost in a terminal) it prints what it
// showed and answers from the queue filled by the caller, else with the default.
#include <QString>
#include <functional>

class QDialog;

namespace win {

// Button codes of a message box, as the system returns them.
enum MessageBoxResult { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };
// Styles (low nibble: the buttons).
enum MessageBoxStyle : unsigned {
    MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5, MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40,
};

int MessageBox(const QString& text, const QString& caption, unsigned style);

// Answers for the next dialogs and message boxes, first in first out.
void QueueAnswer(const QString& answer);
void ClearAnswers();
bool IsHeadless();

// Runs a modal dialog. Headless, the next answer decides: "ok" accepts,
// "cancel" (or no answer) rejects, any other text is given to applyAnswer,
// which sets the dialog's controls from it and returns whether to accept.
int ExecDialog(QDialog& dialog, const std::function<bool(QDialog&, const QString&)>& applyAnswer = {});

// Where headless dialogs print what they showed (standard output by default).
void SetDialogEcho(std::function<void(const QString&)> echo);

}  // namespace win
