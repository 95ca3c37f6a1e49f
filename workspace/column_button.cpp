/*
 * Keeps a chosen column name together with an optional list of allowed names. refresh_ui rebuilds
 * the button's text, tooltip and icon from those two. Each setter stores its value, calls
 * refresh_ui, then emits its signals. A click either opens a data_selector_widget over the list
 * or, when there is no list, asks for a free name; both go through modal_runner.
 */
#include "workspace/column_button.h"

#include "seams/modal_runner.h"
#include "seams/shown_name.h"
#include "tables/zmtablemodel.h"
#include "workspace/data_selector_widget.h"

#include <QIcon>

#include <utility>

column_button::column_button(QWidget* parent) : QPushButton(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QPushButton::clicked, this, &column_button::popup);
    refresh_ui();
}

bool column_button::is_set() const
{
    // With no list, the name is free-form, so the button counts as set even when the name is
    // empty.
    return !column_.isEmpty() || columns_.isEmpty();
}

void column_button::refresh_ui()
{
    if (column_.isEmpty())
    {
        setText(columns_.isEmpty() ? QStringLiteral("Rename axis...") : QStringLiteral("Select Data..."));
        // Gives back the hint that was saved when a name replaced it, and clears the saved copy.
        if (hint_)
            setToolTip(*std::exchange(hint_, std::nullopt));
    }
    else
    {
        // Saves the current tooltip only once, before show_name_on overwrites it, so later names
        // never replace the saved hint.
        if (!hint_)
            hint_ = toolTip();
        show_name_on(this, column_);
    }
    // No list gives no icon. A list with nothing chosen gives the star. Otherwise the checkmark or
    // the attention icon shows whether the name is in the list, compared case-sensitively.
    if (columns_.isEmpty())
        setIcon(QIcon());
    else if (column_.isEmpty())
        setIcon(QIcon(QStringLiteral(":/graphics/cc_16/star_icon&16.png")));
    else
        setIcon(QIcon(columns_.contains(column_) ? QStringLiteral(":/graphics/cc_16/checkmark_icon&16.png")
                                                 : QStringLiteral(":/graphics/cc_16/attention_icon&16.png")));
}

void column_button::set_columns(const QStringList& columns)
{
    columns_ = columns;
    refresh_ui();
    emit changed();
}

void column_button::set_columns_from_log(const zmtablemodel& log)
{
    set_columns(log.get_column_labels());
}

void column_button::set_column(const QString& column)
{
    column_ = column;
    refresh_ui();
    // Both signals fire even when the column does not change.
    emit column_selected(column);
    emit changed();
}

void column_button::popup()
{
    if (!columns_.isEmpty())
    {
        data_selector_widget selector(QStringLiteral("Select Log Column"), columns_);
        // A rejected dialog leaves the column and its signals untouched.
        if (modal_runner::exec(&selector) == QDialog::Accepted)
            set_column(selector.chosen_entry());
        return;
    }
    bool ok = false;
    const QString name = modal_runner::get_text(nullptr, QStringLiteral("Axis Name"),
                                                QStringLiteral("Enter name for axis."), column_, &ok);
    // A cancelled prompt or an empty name keeps the current column.
    if (ok && !name.isEmpty())
        set_column(name);
}
