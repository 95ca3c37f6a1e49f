#pragma once

#include <QString>

// The load options of a log.
struct datalog_format
{
    char separator = ',';             // ',' or the tab character
    int header_line = 0;              // 0-based physical line index
    int data_line = 1;                // first data line; must be greater than the header line
    bool lenient = false;             // repair lines with too few or too many fields
    bool boolean_translation = false; // state words that are no numbers read as 1.0
    int max_line = 2147483647;        // the parse stops after the first data line beyond it
    QString time_column_name;         // empty = no time column
};
