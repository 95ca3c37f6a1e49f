#pragma once

#include <QString>
#include <QtTest>

// Empty when `actual` lies strictly within `tolerance` of `expected` (a NaN never
// does); otherwise both values in full and the distance allowed.
QString near_failure(double actual, double expected, double tolerance);

// QCOMPARE for a double that is only expected to come close: on failure it prints
// both values, which a QVERIFY over the difference would not.
#define COMPARE_NEAR(actual, expected, tolerance)                                                            \
    do                                                                                                       \
    {                                                                                                        \
        const QString compare_near_text = near_failure((actual), (expected), (tolerance));                   \
        if (!QTest::qVerify(compare_near_text.isEmpty(), #actual " near " #expected,                         \
                            qPrintable(compare_near_text), __FILE__, __LINE__))                              \
            return;                                                                                          \
    } while (false)
