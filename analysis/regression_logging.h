#pragma once

#include <QLoggingCategory>

// The fit diagnostics of the regression; switch off with "korvane.regression.debug=false".
Q_DECLARE_LOGGING_CATEGORY(lc_regression)
