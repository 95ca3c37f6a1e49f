#include "datalogs/field_number.h"

#include <QByteArray>
#include <QSet>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

const QSet<QByteArray>& state_words()
{
    // "TRUE" counts as a state word and "FALSE" does not: translation maps "on" states to 1.
    static const QSet<QByteArray> words{"ON", "TRUE", "OPEN",    "ACTIVE", "FULL", "GOOD",
                                        "OK", "OKAY", "RUNNING", "GO",     "YES",  "IN"};
    return words;
}

constexpr qsizetype longest_state_word = 7; // "RUNNING"

// Every power of ten up to 10^22 is exact in a double.
constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int max_exact_power = 22;
constexpr std::uint64_t max_exact_mantissa = std::uint64_t(1) << 53;
constexpr int max_mantissa_digits = 19; // fits an unsigned 64-bit integer
constexpr int max_exponent_digits = 5;  // beyond that from_chars decides
constexpr qsizetype max_exponent = 99999;
} // namespace

bool plain_decimal_number(const char* bytes, qsizetype size, double* value)
{
    const char* p = bytes;
    const char* const end = bytes + size;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    const char* const number = p;

    // One pass over the mantissa, digits with at most one point among them, then the exponent.
    std::uint64_t mantissa = 0;
    qsizetype digits = 0;
    const char* point = nullptr;
    for (; p != end; ++p)
    {
        const unsigned digit = unsigned(uchar(*p)) - unsigned('0');
        if (digit < 10)
        {
            mantissa = mantissa * 10 + digit;
            ++digits;
        }
        else if (*p == '.' && point == nullptr)
            point = p;
        else
            break;
    }
    if (digits == 0)
        return false;
    int exponent = point == nullptr ? 0 : -int(std::min<qsizetype>(p - point - 1, max_exponent));
    // More digits than the integer holds (leading zeros included): it wrapped.
    bool exact = digits <= max_mantissa_digits;
    if (p != end)
    {
        if (*p != 'e' && *p != 'E')
            return false;
        ++p;
        bool negative_exponent = false;
        if (p != end && (*p == '+' || *p == '-'))
            negative_exponent = *p++ == '-';
        const char* const exponent_begin = p;
        int written = 0;
        for (; p != end && is_digit(*p); ++p)
        {
            if (p - exponent_begin < max_exponent_digits)
                written = written * 10 + (*p - '0');
            else
                exact = false;
        }
        if (p == exponent_begin || p != end)
            return false;
        exponent += negative_exponent ? -written : written;
    }

    // Both operands exact: one correctly rounded operation gives the exact result.
    if (exact && mantissa <= max_exact_mantissa && exponent >= -max_exact_power &&
        exponent <= max_exact_power)
    {
        const double m = double(mantissa);
        const double result =
            exponent < 0 ? m / exact_powers_of_ten[-exponent] : m * exact_powers_of_ten[exponent];
        *value = negative ? -result : result;
        return true;
    }

    double result = 0.0;
    const char* const signed_number = negative ? number - 1 : number; // from_chars takes no '+'
    const auto [parsed_end, error] = std::from_chars(signed_number, end, result);
    if (error != std::errc() || parsed_end != end)
        return false;
    // Subnormals are the framework's call (it rejects some of them).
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

double unusual_field_number(const char* bytes, qsizetype size, bool boolean_translation)
{
    if (size == 0)
        return 0.0;
    bool ok = false;
    const double value = QByteArray::fromRawData(bytes, size).toDouble(&ok);
    if (ok)
        return value;
    return boolean_translation && is_state_word(bytes, size) ? 1.0 : 0.0;
}
