#pragma once
// Reads AutoLISP text into values: integers, reals, strings with the escapes
// \\ \" \n \t \r \e \nnn (octal), symbols in any case, 'quote, (a . b), and
// the comments ; to end of line and ;| ... |;.
#include "platform/host/lisp/Value.h"

namespace lisp {

class Reader {
public:
    explicit Reader(const QString& text);
    // Skips blanks and comments; true when nothing but them is left.
    bool atEnd();
    // The next expression; throws LispError on malformed input. An extra ")"
    // is consumed before the error, so reading can go on after it.
    Value read();

private:
    Value readList(int depth);
    Value readExpression(int depth);
    Value readString();
    Value readAtom();
    QString m_text;
    int m_pos = 0;
};

}  // namespace lisp
