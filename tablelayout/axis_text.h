#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The rules of a breakpoint list typed as free text, and the evenly stepped lists
// that fill an axis over a value range. No widgets: the axis editor shows these.

// The pieces of the text: commas, bars and any white space separate breakpoints. At most
// one piece past the breakpoints an axis holds: a longer text is refused whole, and is not
// split up to its end.
QStringList axis_text_tokens(const QString& text);

// The text with its lines folded into rows of many breakpoints, when it has so many lines
// that the editor could not show them one per line in good time (Qt's text document takes
// microseconds per line: a column of a million breakpoints froze it for ten seconds). A
// line break becomes a blank, which separates breakpoints alike; shorter texts stay as they are.
QString fold_axis_text(const QString& text);

// One finite number in the locale-independent form; "nan" and "inf" are not numbers.
bool read_breakpoint(QStringView token, double& value);

// All or nothing: the numbers of the tokens in typed order, or none when any token is
// not a number (then *all_numbers is false).
QList<double> axis_text_values(const QStringList& tokens, bool* all_numbers = nullptr);

// The most characters after the first point of any token; 0 when no token has one.
int axis_text_decimals(const QStringList& tokens);

// The step sizes the fill chooses from, ascending.
extern const QList<double> autofill_steps;

// Breakpoints on the multiples of the first step not smaller than (max - min) / count,
// from the last multiple not above min to the last one not above max, at most count + 1
// of them, in the exact general form. Empty when no step is large enough or the
// range is not finite or reversed.
QStringList autofill_values(double min, double max, int count);
