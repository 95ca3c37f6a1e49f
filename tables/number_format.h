#pragma once

#include <QString>

// The two ways numbers are printed for people: the general 6-significant-digit form
// of axis, clipboard and cell texts, and fixed-notation labels with an axis precision.

// General notation, six significant digits: 500, 0.25, 1e+06, 1.23457e+06.
QString format_g6(double value);

// Fixed notation with `precision` decimals. A negative precision (unset, or nonsense
// from a record) prints the general form; anything above max_fixed_precision is clamped
// so that no outside text can ask for a giant string.
QString format_fixed(double value, int precision);

constexpr int max_fixed_precision = 17;
