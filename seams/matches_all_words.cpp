#include "seams/matches_all_words.h"

#include <QListWidget>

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

void filter_list_rows(QListWidget* list, const QString& search)
{
    const QStringList words = search_words(search);
    list->clearSelection();
    // The view keeps its hidden rows in a plain list that every hide searches: showing all
    // rows at once and then hiding by row keeps a keystroke linear in the rows.
    list->reset();
    int first = -1;
    for (int row = 0; row < list->count(); ++row)
    {
        if (!matches_all_words(list->item(row)->text(), words))
            list->setRowHidden(row, true);
        else if (first == -1)
            first = row;
    }
    if (first != -1)
        list->item(first)->setSelected(true);
}
