#pragma once
// The open and save file dialogs that the callable functions show.
#include <QString>

// Turns "description|pattern|description|pattern" into the dialog's filter:
// "description( pattern );;" per pair, or "description;;" when the description
// already names its patterns in parentheses. Empty pieces are dropped and an odd
// last piece is ignored. A "*.dwg" pattern also lists "*.dxf".
QString DialogFilter(const QString& filter);

// Shows the open (open = true) or save file dialog. RTNORM with the chosen path
// (with "\" separators), RTCAN when the user cancelled, RTERROR when the dialog
// failed; path is empty unless RTNORM.
int ShowFileDialog(QString& path, bool open, const QString& filter, const QString& initialFolder,
                   const QString& caption);
