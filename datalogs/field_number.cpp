#include "datalogs/field_number.h"

#include <QByteArray>
#include <QSet>

#include <charconv>
#include <cmath>
#include <limits>

namespace
{
bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Skips digits from p; returns the first non-digit position.
const char* skip_digits(const char* p, const char* end)
{
    while (p != end && is_digit(*p))
        ++p;
    return p;
}

const QSet<QByteArray>& state_words()
{
    // "TRUE" counts as a state word and "FALSE" does not: translation maps "on" states to 1.
    static const QSet<QByteArray> words{"ON", "TRUE", "OPEN",    "ACTIVE", "FULL", "GOOD",
                                        "OK", "OKAY", "RUNNING", "GO",     "YES",  "IN"};
    return words;
}

constexpr qsizetype longest_state_word = 7; // "RUNNING"
} // namespace

bool plain_decimal_number(const char* bytes, qsizetype size, double* value)
{
    const char* p = bytes;
    const char* const end = bytes + size;
    if (p != end && *p == '+')
        ++p; // from_chars takes no plus sign; the framework does
    const char* const number = p;
    if (p != end && *p == '-')
    {
        if (number != bytes)
            return false; // "+-"
        ++p;
    }
    const char* const int_begin = p;
    p = skip_digits(p, end);
    bool has_digits = p != int_begin;
    if (p != end && *p == '.')
    {
        const char* const frac_begin = ++p;
        p = skip_digits(p, end);
        has_digits = has_digits || p != frac_begin;
    }
    if (!has_digits)
        return false;
    if (p != end && (*p == 'e' || *p == 'E'))
    {
        ++p;
        if (p != end && (*p == '+' || *p == '-'))
            ++p;
        const char* const exp_begin = p;
        p = skip_digits(p, end);
        if (p == exp_begin)
            return false;
    }
    if (p != end)
        return false;

    double result = 0.0;
    const auto [parsed_end, error] = std::from_chars(number, end, result);
    if (error != std::errc() || parsed_end != end)
        return false;
    // Subnormals and underflow are the framework's call (it rejects some of them).
    if (result != 0.0 && std::fabs(result) < std::numeric_limits<double>::min())
        return false;
    *value = result;
    return true;
}

bool is_state_word(const char* bytes, qsizetype size)
{
    if (size == 0 || size > longest_state_word)
        return false;
    char upper[longest_state_word];
    for (qsizetype i = 0; i < size; ++i)
    {
        const char c = bytes[i];
        upper[i] = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    }
    return state_words().contains(QByteArray::fromRawData(upper, size));
}

double field_number(const char* bytes, qsizetype size, bool boolean_translation)
{
    if (size == 0)
        return 0.0;
    double value = 0.0;
    if (plain_decimal_number(bytes, size, &value))
        return value;
    bool ok = false;
    value = QByteArray::fromRawData(bytes, size).toDouble(&ok);
    if (ok)
        return value;
    return boolean_translation && is_state_word(bytes, size) ? 1.0 : 0.0;
}
