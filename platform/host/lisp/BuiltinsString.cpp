// Text functions: strcat strlen substr strcase itoa atoi atof rtos chr ascii
// vl-princ-to-string vl-prin1-to-string.
#include "platform/host/lisp/Arguments.h"
#include "platform/host/lisp/Interpreter.h"

#include <QRegularExpression>
#include <cmath>

namespace lisp {
namespace {

Value substr(Interpreter&, const Args& a)
{
    expectCount(a, 2, 3);
    const QString& text = stringArg(a[0]);
    const int32_t start = intArg(a[1]);
    // start is 1-based: (substr "hello" 2 3) gives "ell".
    if (start < 1)
        badArgument("positive integer", a[1]);
    if (a.size() == 3) {
        const int32_t count = intArg(a[2]);
        if (count < 0)
            badArgument("not negative integer", a[2]);
        // QString::mid clamps, so a start or count past the end yields a shorter or empty string
        // rather than an error.
        return makeStr(text.mid(start - 1, count));
    }
    return makeStr(text.mid(start - 1));
}

// The leading number of a text, as C's atoi/atof read it; 0 when there is none.
Value atoi(Interpreter&, const Args& a)
{
    expectCount(a, 1, 1);
    // Compiled once per process. Reads optional whitespace, an optional sign, then digits: "12abc"
    // gives 12 and "abc" gives 0.
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?\\d+)"));
    const auto match = leading.match(stringArg(a[0]));
    if (!match.hasMatch())
        return makeInt(0);
    const qlonglong value = match.captured(1).toLongLong();
    // Out-of-range values saturate instead of wrapping: "99999999999" gives 2147483647.
    return makeInt(static_cast<int32_t>(std::clamp<qlonglong>(value, INT32_MIN, INT32_MAX)));
}

Value atof(Interpreter&, const Args& a)
{
    expectCount(a, 1, 1);
    // Accepts forms like "1.", ".5" and an exponent; "3.5e2x" gives 350.0.
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?)"));
    const auto match = leading.match(stringArg(a[0]));
    return makeReal(match.hasMatch() ? match.captured(1).toDouble() : 0.0);
}

// (rtos number [mode [precision]]): mode 1 scientific, other modes decimal; precision 4 by default.
Value rtos(Interpreter&, const Args& a)
{
    expectCount(a, 1, 3);
    const double value = numberValue(numberArg(a[0]));
    // A missing or nil mode counts as 2; every mode except 1 prints plain decimals.
    const int mode = a.size() > 1 && a[1] ? intArg(a[1]) : 2;
    // A missing or nil precision means 4 digits; any other is clamped into 0..16.
    const int precision = a.size() > 2 && a[2] ? std::clamp(intArg(a[2]), 0, 16) : 4;
    if (mode == 1) {
        QString text = QString::number(value, 'E', precision);
        // Trims surplus leading zeros so the exponent keeps at least two digits: "E+004" becomes
        // "E+04", while "E+123" stays as it is.
        return makeStr(text.replace(QRegularExpression(QStringLiteral("E([+-])0*(\\d\\d)")), QStringLiteral("E\\1\\2")));
    }
    return makeStr(QString::number(value, 'f', precision));
}

}  // namespace

void registerStringBuiltins(Interpreter& in)
{
    in.defineBuiltin(QStringLiteral("strcat"), [](Interpreter&, const Args& a) {
        QString out;
        // With no arguments the result is the empty string.
        for (const Value& v : a)
            out += stringArg(v);
        return makeStr(out);
    });
    in.defineBuiltin(QStringLiteral("strlen"), [](Interpreter&, const Args& a) {
        int32_t length = 0;
        // Lengths of all arguments are summed in UTF-16 units: (strlen "ab" "cde") gives 5.
        for (const Value& v : a)
            length += stringArg(v).size();
        return makeInt(length);
    });
    in.defineBuiltin(QStringLiteral("substr"), substr);
    in.defineBuiltin(QStringLiteral("strcase"), [](Interpreter&, const Args& a) {
        expectCount(a, 1, 2);
        const QString& text = stringArg(a[0]);
        // Lower case only when a second argument is given and non-nil; otherwise upper case.
        return makeStr(a.size() == 2 && a[1] ? text.toLower() : text.toUpper());
    });
    in.defineBuiltin(QStringLiteral("itoa"), [](Interpreter&, const Args& a) {
        expectCount(a, 1, 1);
        return makeStr(QString::number(intArg(a[0])));
    });
    in.defineBuiltin(QStringLiteral("atoi"), atoi);
    in.defineBuiltin(QStringLiteral("atof"), atof);
    in.defineBuiltin(QStringLiteral("rtos"), rtos);
    in.defineBuiltin(QStringLiteral("chr"), [](Interpreter&, const Args& a) {
        expectCount(a, 1, 1);
        // The code is cast to 16 bits, so values above 65535 keep only their low 16 bits; 65 gives
        // "A".
        return makeStr(QString(QChar(static_cast<char16_t>(intArg(a[0])))));
    });
    in.defineBuiltin(QStringLiteral("ascii"), [](Interpreter&, const Args& a) {
        expectCount(a, 1, 1);
        const QString& text = stringArg(a[0]);
        // An empty string gives 0; otherwise the first UTF-16 unit's value.
        return makeInt(text.isEmpty() ? 0 : text.at(0).unicode());
    });
    in.defineBuiltin(QStringLiteral("vl-princ-to-string"), [](Interpreter&, const Args& a) {
        expectCount(a, 1, 1);
        return makeStr(princText(a[0]));
    });
    in.defineBuiltin(QStringLiteral("vl-prin1-to-string"), [](Interpreter&, const Args& a) {
        expectCount(a, 1, 1);
        return makeStr(prin1Text(a[0]));
    });
}

}  // namespace lisp
