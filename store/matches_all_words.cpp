/*
 * Filters list widgets by a search text. The text splits into words, and a row stays shown only
 * when its text contains every word, ignoring case.
 */
#include "store/matches_all_words.h"

#include <QListWidget>

#include <algorithm>

QStringList search_words(const QString& text)
{
    // simplified collapses runs of whitespace, so "  red   map " gives "red" and "map".
    return text.simplified().split(' ', Qt::SkipEmptyParts);
}

bool matches_all_words(const QString& text, const QStringList& words)
{
    // An empty word list matches every row.
    return std::all_of(words.begin(), words.end(),
                       [&](const QString& word) { return text.contains(word, Qt::CaseInsensitive); });
}

void filter_list_rows(QListWidget* list, const QString& search)
{
    const QStringList words = search_words(search);
    // Clearing first leaves exactly one row selected, the first one shown, or none when nothing
    // matches.
    list->clearSelection();
    bool chosen = false;
    for (int row = 0; row < list->count(); ++row)
    {
        QListWidgetItem* item = list->item(row);
        const bool shown = matches_all_words(item->text(), words);
        item->setHidden(!shown);
        if (shown && !chosen)
        {
            item->setSelected(true);
            chosen = true;
        }
    }
}
