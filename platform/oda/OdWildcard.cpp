/*
 * Matches a string against a wildcard pattern. The pattern is split at commas outside brackets and
 * escapes into alternatives, each of which may be negated by a leading "~". Each alternative is
 * tokenized into single-character tests and "*" runs, which matchTokens checks by backtracking.
 * The string matches when any alternative's result differs from its negation.
 */
#include "platform/oda/OdWildcard.h"

#include <QList>
#include <vector>

namespace {

struct Token {
    enum Kind { Literal, AnyRun, AnyOne, Digit, Letter, Other, Set } kind = Literal;
    QChar character;
    bool negated = false;                 // Set: [~...]
    QList<QPair<QChar, QChar>> ranges;    // Set: single characters are ranges of one
};

// Tests one character; AnyRun gives false here because runs are handled in matchTokens. For a set,
// "[a-c]" accepts 'b', and negation flips the result.
bool matchesOne(const Token& token, QChar c)
{
    switch (token.kind) {
    case Token::Literal: return c == token.character;
    case Token::AnyOne: return true;
    case Token::Digit: return c.isDigit();
    case Token::Letter: return c.isLetter();
    case Token::Other: return !c.isLetterOrNumber();
    case Token::Set: {
        bool inSet = false;
        for (const auto& [low, high] : token.ranges)
            inSet = inSet || (c >= low && c <= high);
        return inSet != token.negated;
    }
    case Token::AnyRun: break;
    }
    return false;
}

// One alternative, without a leading "~"; an unclosed "[" is taken literally.
std::vector<Token> tokenize(const QString& pattern)
{
    std::vector<Token> tokens;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        Token token;
        // A backquote makes the next character literal; a backquote at the very end is itself
        // literal.
        if (c == QLatin1Char('`') && i + 1 < pattern.size()) {
            token.character = pattern[++i];
        } else if (c == QLatin1Char('*')) {
            token.kind = Token::AnyRun;
        } else if (c == QLatin1Char('?')) {
            token.kind = Token::AnyOne;
        } else if (c == QLatin1Char('#')) {
            token.kind = Token::Digit;
        } else if (c == QLatin1Char('@')) {
            token.kind = Token::Letter;
        } else if (c == QLatin1Char('.')) {
            token.kind = Token::Other;
        } else if (c == QLatin1Char('[') && pattern.indexOf(QLatin1Char(']'), i + 1) > i + 1) {
            const int close = pattern.indexOf(QLatin1Char(']'), i + 1);
            QString inside = pattern.mid(i + 1, close - i - 1);
            token.kind = Token::Set;
            // "[~]" is a set holding "~", not an empty negated set.
            if (inside.size() > 1 && inside.startsWith(QLatin1Char('~'))) {
                token.negated = true;
                inside.remove(0, 1);
            }
            for (int k = 0; k < inside.size(); ++k) {
                // A "-" between two characters makes a range; at either end, as in "[a-]" or
                // "[-a]", it is literal.
                if (k + 2 < inside.size() && inside[k + 1] == QLatin1Char('-')) {
                    token.ranges.append({inside[k], inside[k + 2]});
                    k += 2;
                } else {
                    token.ranges.append({inside[k], inside[k]});
                }
            }
            i = close;
        } else {
            token.character = c;
        }
        tokens.push_back(token);
    }
    return tokens;
}

// Take "a*c" against "abc": 'a' matches, the star is noted with s=1, and 'c' fails on 'b'. The
// star then absorbs 'b' and retries, and 'c' matches.
bool matchTokens(const std::vector<Token>& tokens, const QString& string)
{
    // Backtracking over the last "*" seen: linear for one star, quadratic at worst.
    size_t t = 0;
    int s = 0;
    size_t starToken = tokens.size();
    int starResume = 0;
    while (s < string.size()) {
        if (t < tokens.size() && tokens[t].kind == Token::AnyRun) {
            starToken = t++;
            starResume = s;
        } else if (t < tokens.size() && matchesOne(tokens[t], string[s])) {
            ++t;
            ++s;
        } else if (starToken < tokens.size()) {
            t = starToken + 1;
            s = ++starResume;
        } else {
            return false;
        }
    }
    // Stars left at the end match the empty rest of the string.
    while (t < tokens.size() && tokens[t].kind == Token::AnyRun)
        ++t;
    return t == tokens.size();
}

// The alternatives of a pattern: split at commas that are neither escaped nor in brackets.
QStringList alternatives(const QString& pattern)
{
    QStringList pieces;
    QString piece;
    bool inBrackets = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // An escaped pair is kept with its backquote so tokenize still sees the escape, which
        // keeps "a`,b" as one alternative.
        if (c == QLatin1Char('`') && i + 1 < pattern.size()) {
            piece += c;
            piece += pattern[++i];
            continue;
        }
        if (c == QLatin1Char('['))
            inBrackets = true;
        else if (c == QLatin1Char(']'))
            inBrackets = false;
        if (c == QLatin1Char(',') && !inBrackets) {
            pieces << piece;
            piece.clear();
            continue;
        }
        piece += c;
    }
    // The last piece is always added, so an empty pattern gives one empty alternative, which
    // matches only the empty string.
    pieces << piece;
    return pieces;
}

}  // namespace

bool odutWcMatch(const QString& string, const QString& pattern)
{
    for (const QString& alternative : alternatives(pattern)) {
        const bool negated = alternative.startsWith(QLatin1Char('~'));
        const bool matched = matchTokens(tokenize(negated ? alternative.mid(1) : alternative), string);
        if (matched != negated)
            return true;
    }
    return false;
}

bool odutWcMatchNoCase(const QString& string, const QString& pattern)
{
    // Both strings are case-folded, so set ranges also compare folded characters.
    return odutWcMatch(string.toCaseFolded(), pattern.toCaseFolded());
}
