/*
 * Defines the regression's logging category, which prints debug messages unless a rule switches
 * them off.
 */
#include "analysis/regression_logging.h"

Q_LOGGING_CATEGORY(lc_regression, "korvane.regression")
