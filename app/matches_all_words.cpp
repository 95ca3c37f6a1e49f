/*
 * Splits a search text into words and tests that another text contains each word as a substring,
 * ignoring case.
 */
#include "app/matches_all_words.h"

#include <algorithm>

QStringList search_words(const QString& text)
{
    return text.simplified().split(' ', Qt::SkipEmptyParts);
}

bool matches_all_words(const QString& text, const QStringList& words)
{
    return std::all_of(words.begin(), words.end(),
                       [&](const QString& word) { return text.contains(word, Qt::CaseInsensitive); });
}
