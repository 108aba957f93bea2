#pragma once
// The system's ANSI code page, Windows-1252. Characters it cannot hold become "?".
#include <QByteArray>
#include <QString>

namespace win {

QByteArray ToAnsi(const QString& text);
QString FromAnsi(const QByteArray& bytes);
// Text converted to the code page and back, as a narrow system call returns it.
QString ThroughAnsi(const QString& text);

}  // namespace win
