/*
 * Builds the COMPARE_NEAR failure message, which is empty on a pass.
 */
#include "compare_near.h"

QString near_failure(double actual, double expected, double tolerance)
{
    if (qAbs(actual - expected) < tolerance)
        return {};
    // Seventeen digits tell apart doubles that differ only in their last bits.
    return QStringLiteral("Actual %1, expected %2, allowed distance %3")
        .arg(actual, 0, 'g', 17)
        .arg(expected, 0, 'g', 17)
        .arg(tolerance);
}
