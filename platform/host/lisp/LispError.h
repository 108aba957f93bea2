#pragma once
// An evaluation error: the interpreter prints "; error: " and the reason.
#include <QString>

namespace lisp {

struct LispError {
    QString reason;
};

[[noreturn]] inline void fail(const QString& reason) { throw LispError{reason}; }

}  // namespace lisp
