/*
 * Maps 0..45 to one character of a fixed string; any other index gives an empty string.
 */
#include "tables/variable_letters.h"

namespace
{
const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWabcdefghijklmnopqrstuvw");
}

QString get_variable_letter(int index)
{
    if (index < 0 || index >= letters.size())
        return QString();
    return letters.at(index);
}
