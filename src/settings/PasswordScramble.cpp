/*
 * Converts the database password to and from its stored text by exclusive or with a repeated key.
 * The position of each unit in the password picks the key unit it is combined with.
 */
#include "src/settings/PasswordScramble.h"

#include <QRegularExpression>

#include "src/settings/Settings.h"

namespace {

// The key every component of the product uses for the stored password.
constexpr char16_t kPasswordKey[] = u"582914736";
// Must equal the number of units in kPasswordKey, because the position is taken modulo it.
constexpr int kPasswordKeyLength = 9;

// Applying the same key unit twice restores the original unit, so this one function both scrambles
// and unscrambles.
char16_t combine(char16_t unit, int position)
{
    return static_cast<char16_t>(unit ^ kPasswordKey[position % kPasswordKeyLength]);
}

}  // namespace

QString ScramblePassword(const QString& plainPassword)
{
    QString stored;
    for (int i = 0; i < plainPassword.size(); ++i)
        stored += QString::number(combine(plainPassword.at(i).unicode(), i)) + QStringLiteral("_VX__VX_");
    return stored;
}

QString UnscramblePassword(const QString& stored)
{
    // Any '_', 'V' or 'X' splits, and empty pieces are dropped, so each number becomes one piece
    // at its original position. Empty stored text gives an empty password.
    static const QRegularExpression separators(QStringLiteral("[_VX]"));
    const QStringList pieces = stored.split(separators, Qt::SkipEmptyParts);
    QString plain;
    for (int i = 0; i < pieces.size(); ++i)
        plain += QChar(combine(static_cast<char16_t>(SettingToInt(pieces.at(i))), i));
    return plain;
}
