// What the user does with the grid: mouse selection, keys, the context menu
// and the clipboard.

#include "seams/modal_runner.h"
#include "tables/color_scale_dialog.h"
#include "tables/grid_paste.h"
#include "tables/zmtablemodel.h"
#include "tables/zmtablewidget.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>

void zmtablewidget::create_actions()
{
    // make builds each action parented to the view, so it is deleted with it, and adds it to the
    // widget's own actions so its shortcut fires while the table or a child has focus. Its
    // triggered signal is connected to the member slot passed in.
    const auto make = [this](const QString& text, const QString& icon, auto slot)
    {
        auto* action = new QAction(text, this);
        // An empty icon name leaves the action without an icon; any other name is looked up in the
        // 16-pixel resource folder.
        if (!icon.isEmpty())
            action->setIcon(QIcon(QStringLiteral(":/graphics/cc_16/") + icon));
        // Only the table the user works in takes its keys.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
        return action;
    };
    // Checkable entries carry no icon; popup_menu sets their checked state from the current values
    // each time the menu opens.
    const auto checkable = [&](const QString& text, auto slot)
    {
        QAction* action = make(text, QString(), slot);
        action->setCheckable(true);
        return action;
    };

    copy_action_ = make(QStringLiteral("Copy"), QStringLiteral("clipboard_copy_icon&16.png"),
                        &zmtablewidget::copy_to_clipboard);
    // The standard Copy keys go to the key handler, which copies everything when nothing is selected.
    copy_action_->setShortcut(QKeySequence::Open);
    cut_action_ = make(QStringLiteral("Cut"), QStringLiteral("clipboard_cut_icon&16.png"),
                       &zmtablewidget::cut_to_clipboard);
    cut_action_->setShortcut(QKeySequence::Cut);
    paste_action_ = make(QStringLiteral("Paste"), QStringLiteral("clipboard_past_icon&16.png"),
                         &zmtablewidget::paste_from_clipboard);
    paste_action_->setShortcut(QKeySequence::Paste);
    color_scale_action_ = make(QStringLiteral("Color Scale"), QStringLiteral("brush_icon&16.png"),
                               &zmtablewidget::popup_color_scale_dialog);
    select_all_action_ = make(QStringLiteral("Select All"), QStringLiteral("3x3_grid_2_icon&16.png"),
                              &zmtablewidget::select_all);
    select_all_action_->setShortcut(QKeySequence::SelectAll);
    select_none_action_ = make(QStringLiteral("Select None"), QString(), &zmtablewidget::select_none);
    font_small_action_ = checkable(QStringLiteral("Small"), &zmtablewidget::set_font_sm);
    font_regular_action_ = checkable(QStringLiteral("Regular"), &zmtablewidget::set_font_reg);
    font_large_action_ = checkable(QStringLiteral("Large"), &zmtablewidget::set_font_lg);
    copy_table_action_ = make(QStringLiteral("Copy Table"), QStringLiteral("clipboard_copy_icon&16.png"),
                              &zmtablewidget::copy_table);
    // Entry i stands for i decimals, so popup_menu can check the one whose position equals
    // precision_.
    precision_actions_ = {checkable(QStringLiteral("0"), &zmtablewidget::set_precision0),
                          checkable(QStringLiteral("0.0"), &zmtablewidget::set_precision1),
                          checkable(QStringLiteral("0.00"), &zmtablewidget::set_precision2),
                          checkable(QStringLiteral("0.000"), &zmtablewidget::set_precision3),
                          checkable(QStringLiteral("0.0000"), &zmtablewidget::set_precision4),
                          checkable(QStringLiteral("0.00000"), &zmtablewidget::set_precision5)};
    // Sets the enabled states for the model bound at this moment; after the model changes, this
    // must run again to keep cut, paste and colour scale in step.
    update_actions();
}

void zmtablewidget::update_actions()
{
    // Cut and paste write into the model, so both are disabled when there is no model and when the
    // model is read-only.
    const bool writable = model_ && !model_->is_read_only();
    cut_action_->setEnabled(writable);
    paste_action_->setEnabled(writable);
    // A flat list gets no colour scale entry; with no model it is disabled too.
    color_scale_action_->setEnabled(model_ && model_->get_table_kind() != table_kind::flat_list);
}

void zmtablewidget::popup_menu(const QPoint& global_pos)
{
    // A new menu is built on every call and deleted when it closes. The actions it lists stay
    // owned by the view and outlive it.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addActions({copy_action_, cut_action_, paste_action_, select_all_action_, select_none_action_,
                      copy_table_action_});
    menu->addSeparator();
    QMenu* precision = menu->addMenu(QStringLiteral("Precision"));
    for (int i = 0; i < precision_actions_.size(); ++i)
    {
        // For example, a precision_ of 3 checks only the "0.000" entry and unchecks the other
        // five.
        precision_actions_[i]->setChecked(i == precision_);
        precision->addAction(precision_actions_[i]);
    }
    QMenu* text_size = menu->addMenu(QStringLiteral("Text Size"));
    const int points = get_font_size();
    // A size set some other way, such as 10 points, leaves the three checks as they were rather
    // than clearing them.
    if (points == 7 || points == 9 || points == 11)
    {
        font_small_action_->setChecked(points == 7);
        font_regular_action_->setChecked(points == 9);
        font_large_action_->setChecked(points == 11);
    }
    text_size->addActions({font_small_action_, font_regular_action_, font_large_action_});
    menu->addSeparator();
    menu->addAction(color_scale_action_);
    menu->popup(global_pos);
}

void zmtablewidget::contextMenuEvent(QContextMenuEvent* event)
{
    // Ignoring the event lets the parent offer its own menu while no model is bound.
    if (!model_)
    {
        event->ignore();
        return;
    }
    popup_menu(event->globalPos());
    event->accept();
}

void zmtablewidget::mousePressEvent(QMouseEvent* event)
{
    // The event stays ignored unless the grid uses it, so the parent still receives clicks the
    // grid has no use for.
    event->ignore();
    if (event->button() != Qt::LeftButton || !is_usable())
        return;
    const QPoint point = event->position().toPoint();
    // A left click on the corner icon opens the same menu as a right click. corner_box_ is set by
    // paint_corner, so it is empty until the first paint.
    if (corner_box_.contains(point))
    {
        popup_menu(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    const int row = row_at(point);
    const int col = column_at(point);
    // A click on captions, labels, the header or below the last row clears the selection, and the
    // event stays ignored.
    if (row < 0 || col < 0)
    {
        model_->clear_selection();
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Ctrl passes false and a plain click passes true to select_cell. Shift spans from the last
    // rectangle only when a selection exists; otherwise it acts as a plain click.
    if (modifiers & Qt::ControlModifier)
        model_->select_cell(row, col, false);
    else if ((modifiers & Qt::ShiftModifier) && model_->has_selection())
        select_span_to(row, col);
    else
        model_->select_cell(row, col, true);
    // The repaint is deferred, so a quick run of clicks shares one redraw.
    delayed_redraw();
}

// The span runs from the first cell of the last rectangle, so a second Shift
// click spans from the top-left of the previous span.
void zmtablewidget::select_span_to(int row, int col)
{
    const cell_range anchor = model_->get_last_selection();
    cell_range span;
    // Example: with the anchor at row 5, col 2 and a click at row 3, col 4, the span starts at row
    // 3, col 2 and covers 3 rows by 3 columns.
    span.row = std::min(anchor.row, row);
    span.col = std::min(anchor.col, col);
    span.column_count = std::abs(col - anchor.col) + 1;
    span.row_count = std::abs(row - anchor.row) + 1;
    model_->add_selection(span, true);
}

void zmtablewidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->ignore();
    if (!is_usable())
        return;
    const QPoint point = event->position().toPoint();
    const int row = row_at(point);
    const int col = column_at(point);
    // The same rule as a single click: a double click outside any cell clears the selection and
    // stays ignored.
    if (row < 0 || col < 0)
    {
        model_->clear_selection();
        return;
    }
    // The cell is selected as a plain click would select it before the signal goes out, and the
    // event is accepted only for a cell.
    model_->select_cell(row, col, true);
    emit cell_doubleclicked(row, col);
    event->accept();
}

void zmtablewidget::wheelEvent(QWheelEvent* event)
{
    // Forwarding the event lets the wheel move the vertical bar wherever the pointer is over the
    // grid.
    QCoreApplication::sendEvent(&vertical_bar_, event);
}

void zmtablewidget::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
    if (!model_ || !model_->is_valid())
        return;
    const bool writable = !model_->is_read_only();
    // Cut and Paste on a read-only model fall through to the final else, so the event stays
    // ignored.
    if (event->matches(QKeySequence::Copy))
        selection_to_clipboard(false);
    else if (event->matches(QKeySequence::SelectAll))
        select_all();
    else if (event->matches(QKeySequence::Cut) && writable)
        selection_to_clipboard(true);
    else if (event->matches(QKeySequence::Paste) && writable)
        paste_from_clipboard();
    else
        return;
    // Only a matched key reaches this point; every other key stays ignored and goes to the parent.
    event->accept();
}

void zmtablewidget::select_all()
{
    if (is_usable())
        model_->select_all();
}

void zmtablewidget::select_none()
{
    if (is_usable())
        model_->clear_selection();
}

void zmtablewidget::put_on_clipboard(const QString& text)
{
    // QClipboard::Clipboard writes to the system clipboard, not to the X11 mouse selection.
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void zmtablewidget::copy_to_clipboard()
{
    // Listing the selected cells only to see that there are some costs as much as the copy.
    if (!model_ || !model_->has_selection())
        return;
    const QString text = model_->selection_to_text();
    if (!text.isEmpty()) // a select-all on a model without rows covers no cell
        put_on_clipboard(text);
}

void zmtablewidget::cut_to_clipboard()
{
    if (!model_ || model_->is_read_only())
        return;
    // When no cell is selected, nothing is copied and nothing is cleared.
    const QList<cell_coord> cells = model_->get_selected_cells();
    if (cells.isEmpty())
        return;
    // The text is read before the loop clears the cells; in the opposite order the clipboard would
    // get blanks.
    put_on_clipboard(model_->selection_to_text());
    for (const cell_coord& cell : cells)
        model_->clear_cell(cell.row, cell.col);
}

void zmtablewidget::selection_to_clipboard(bool cut)
{
    // Unlike copy_to_clipboard, this path does not check for a selection first: whatever
    // selection_to_text returns goes on the clipboard.
    if (!model_)
        return;
    put_on_clipboard(model_->selection_to_text());
    // A read-only model still gets the copy; only the clearing is skipped.
    if (cut && !model_->is_read_only())
        for (const cell_coord& cell : model_->get_selected_cells())
            model_->clear_cell(cell.row, cell.col);
}

void zmtablewidget::copy_table()
{
    if (model_)
        put_on_clipboard(model_->to_table_text());
}

void zmtablewidget::paste_from_clipboard()
{
    if (!model_ || model_->is_read_only())
        return;
    const QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    // The writes are anchored at paste.origin, which read_grid_paste returns after receiving the
    // selection origin and the table's row and column counts.
    const grid_paste paste = read_grid_paste(text, model_->get_selection_origin(), model_->get_row_count(),
                                             model_->get_column_count());
    for (int k = 0; k < paste.rows.size(); ++k)
    {
        const int row = paste.origin.row + k;
        for (int j = 0; j < paste.rows[k].size(); ++j)
        {
            bool ok = false;
            // A field that parses as a double is written; any other field, an empty one included,
            // clears its cell. A row with fields "1.5" and "abc" writes 1.5 and empties the next
            // cell.
            const double value = paste.rows[k][j].toDouble(&ok);
            if (ok)
                model_->set_cell_value(value, row, paste.origin.col + j);
            else
                model_->clear_cell(row, paste.origin.col + j);
        }
    }
}

void zmtablewidget::popup_color_scale_dialog()
{
    if (!model_)
        return;
    // The dialog starts from the current scale and receives every value of the model.
    color_scale_dialog dialog(color_scale_, model_->get_all_values());
    // Only an accepted dialog changes the view; it passes true, so confirming also switches the
    // scale on.
    if (modal_runner::exec(&dialog) == QDialog::Accepted)
        set_color_scale(true, dialog.get_color_scale());
}
