#pragma once
// Wildcard patterns as drawing names and attribute tags are matched against them:
//   *  any run of characters      ?  any one character
//   #  one digit                  @  one letter
//   .  one character that is neither letter nor digit
//   [abc] [a-z] one of those      [~abc] one character not among those
//   ~pattern  anything the pattern does not match
//   ,  separates alternatives     `  takes the next character literally
#include <QString>

bool odutWcMatch(const QString& string, const QString& pattern);
// The same without regard to case.
bool odutWcMatchNoCase(const QString& string, const QString& pattern);
