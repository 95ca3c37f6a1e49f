#pragma once

#include <QtGlobal>

// The number of one log field. Plain decimals take a fast exact path; anything else
// (blanks, inf, nan, subnormals, overflow) goes through the framework's conversion,
// so the result is always what QByteArray::toDouble gives in the POSIX locale.
// A field that is no number is 0.0, or with boolean translation 1.0 when its
// upper-cased text is one of the state words.
inline double field_number(const char* bytes, qsizetype size, bool boolean_translation);

// The fast path alone: true and *value set when the bytes are a plain decimal
// ([+-]digits[.digits][e[+-]digits], digits on at least one side of the point)
// with a normal or zero result; false when the framework must decide.
bool plain_decimal_number(const char* bytes, qsizetype size, double* value);

// The rest: the framework's conversion, then the state words.
double unusual_field_number(const char* bytes, qsizetype size, bool boolean_translation);

// True when the bytes, upper-cased (ASCII letters only), are exactly a state word.
bool is_state_word(const char* bytes, qsizetype size);

inline double field_number(const char* bytes, qsizetype size, bool boolean_translation)
{
    double value = 0.0;
    if (size > 0 && plain_decimal_number(bytes, size, &value))
        return value;
    return unusual_field_number(bytes, size, boolean_translation);
}
