#pragma once

#include <QString>

// The one-letter name of variable `index`: A to W, then a to w; empty outside 0..45.
// It names the variables of a dynamic column and the sources of a compare table;
// X, Y and Z are left out so that X and Y can name breakpoints.
QString get_variable_letter(int index);

constexpr int variable_letter_count = 46;
