#pragma once

#include <QString>
#include <QStringList>

// The words of a search text: split at blanks, empty parts dropped.
QStringList search_words(const QString& text);

// True when every word occurs in the text, ignoring case; true for no words.
bool matches_all_words(const QString& text, const QStringList& words);
