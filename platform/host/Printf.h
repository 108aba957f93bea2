#pragma once
// C-library formatted printing applied to UTF-16 format texts.
#include <QString>
#include <cstdarg>

namespace host {

// Conversions as in C (d i u o x X c e E f F g G p %, flags, width, precision,
// * and the h/l/ll/z/j/t/L sizes); %s and %ls take a const char16_t*, %hs a
// UTF-8 const char*. A null text prints as "(null)".
QString FormatPrintf(const char16_t* format, va_list args);

}  // namespace host
