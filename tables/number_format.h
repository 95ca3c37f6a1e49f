#pragma once

#include <QString>

// The ways numbers are printed for people: the general 6-significant-digit form of
// clipboard and cell texts, the exact general form of breakpoints, and fixed-notation
// labels with an axis precision.

// General notation, six significant digits: 500, 0.25, 1e+06, 1.23457e+06.
QString format_g6(double value);

// General notation with as many significant digits as reading the text back needs to
// give the same double, six at least: 500, 0.25, 1e+06, 1234567, 100000.5. Where six
// digits are enough it is the six-digit form, so older readers and texts stay as they were.
QString format_exact(double value);
// The same, appended to `text`, without a temporary string per number.
void append_exact(QString& text, double value);

// Fixed notation with `precision` decimals. A negative precision (unset, or nonsense
// from a record) prints the general form; anything above max_fixed_precision is clamped
// so that no outside text can ask for a giant string.
QString format_fixed(double value, int precision);

constexpr int max_fixed_precision = 17;
