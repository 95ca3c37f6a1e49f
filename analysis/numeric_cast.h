#pragma once

// A double as an int for counts: truncated toward zero, clamped to the int range,
// and 0 for NaN and infinities.
int saturating_int(double value);
