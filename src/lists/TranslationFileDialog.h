#pragma once
// The file dialog the translation commands ask for their table with: the filter
// in the add-in's "description|pattern|..." form, the chosen path with "\".
#include <QString>

namespace vx {

// RTNORM with the chosen path, RTCAN when the user cancelled, RTERROR on a
// failure (the path is then empty). Logged as the module logs its file dialogs.
int ShowTableFileDialog(QString& path, bool open, const QString& filter);

// "CSV|*.CSV||" -> "CSV( *.CSV );;": pieces taken in pairs, a description that
// already holds "(" and ")" taken as it is; an odd last piece is ignored.
QString DialogFilter(const QString& filter);

}  // namespace vx
