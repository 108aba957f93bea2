#pragma once
// The characters a text shows, its formatting codes taken out.
#include <QString>
#include <QStringList>

namespace render {

// A single-line text: %%c, %%d and %%p become their signs, %%nnn the character
// of that number, %%% a percent sign; the underline and overline toggles go.
QString PlainSingleLineText(const QString& text);
// A multi-line text: one entry per paragraph (\P); font, height, colour and other
// switches go, stacked fractions read "a/b", \~ is a space, \\ \{ \} their characters.
QStringList PlainMultiLineText(const QString& text);

}  // namespace render
