/*
 * Converts text to and from the system code page through one Qt codec, looked up once by name and
 * shared by all three functions.
 */
#include "platform/win/CodePage.h"

#include <QTextCodec>

namespace win {

namespace {

QTextCodec* ansiCodec()
{
    static QTextCodec* codec = QTextCodec::codecForName("windows-1252");
    return codec;
}

}  // namespace

QByteArray ToAnsi(const QString& text)
{
    return ansiCodec()->fromUnicode(text);
}

QString FromAnsi(const QByteArray& bytes)
{
    return ansiCodec()->toUnicode(bytes);
}

QString ThroughAnsi(const QString& text)
{
    return FromAnsi(ToAnsi(text));
}

}  // namespace win
