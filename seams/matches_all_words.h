#pragma once

#include <QString>
#include <QStringList>

class QListWidget;

// The words of a search text: split at blanks, empty parts dropped.
QStringList search_words(const QString& text);

// True when every word occurs in the text, ignoring case; true for no words.
bool matches_all_words(const QString& text, const QStringList& words);

// The search of every picker list: clears the selection, hides the rows whose
// text lacks a word of `search` and selects the first row left shown.
void filter_list_rows(QListWidget* list, const QString& search);
