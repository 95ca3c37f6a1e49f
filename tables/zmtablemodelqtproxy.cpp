/*
 * Adapts one table model to Qt's item-model interface. Counts come straight from the table,
 * display data is the cell value, and headers are the labels read as numbers. The header numbers
 * are parsed once into two lists. They are parsed again when a change slot clears the flag or when
 * the table's counts no longer match the lists. Because the table is held through a QPointer, a
 * deleted table reads as none and the adapter reports zero rows and columns.
 */
#include "tables/zmtablemodelqtproxy.h"

namespace
{
// 0.0 for a label that is not a number.
double label_number(const QString& label)
{
    bool ok = false;
    const double value = label.toDouble(&ok);
    return ok ? value : 0.0;
}
} // namespace

zmtablemodelqtproxy::zmtablemodelqtproxy(zmtablemodel* model, QObject* parent)
    : QAbstractTableModel(parent), model_(model)
{
}

void zmtablemodelqtproxy::set_model(zmtablemodel* new_model)
{
    // The reset brackets the swap so views drop every index into the old table; the header cache
    // is marked stale.
    beginResetModel();
    model_ = new_model;
    headers_parsed_ = false;
    endResetModel();
}

int zmtablemodelqtproxy::rowCount(const QModelIndex&) const
{
    return model_ ? model_->get_row_count() : 0;
}

int zmtablemodelqtproxy::columnCount(const QModelIndex&) const
{
    return model_ ? model_->get_column_count() : 0;
}

QVariant zmtablemodelqtproxy::data(const QModelIndex& index, int role) const
{
    // Only the display role carries data; every other role answers an invalid QVariant.
    if (role != Qt::DisplayRole || !model_)
        return {};
    return model_->get_cell_value(index.row(), index.column());
}

QVariant zmtablemodelqtproxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !model_)
        return {};
    // A size change that reaches headerData before a change slot runs still triggers a new parse,
    // because the list lengths no longer match.
    if (!headers_parsed_ || column_numbers_.size() != model_->get_column_count() ||
        row_numbers_.size() != model_->get_row_count())
        parse_headers();
    const bool horizontal = orientation == Qt::Horizontal;
    const QList<double>& numbers = horizontal ? column_numbers_ : row_numbers_;
    if (section >= 0 && section < numbers.size())
        return numbers.at(section);
    // A section outside the cached lists has its label parsed directly.
    return label_number(horizontal ? model_->get_column_label(section) : model_->get_row_label(section));
}

void zmtablemodelqtproxy::parse_headers() const
{
    column_numbers_.resize(model_->get_column_count());
    for (int col = 0; col < column_numbers_.size(); ++col)
        column_numbers_[col] = label_number(model_->get_column_label(col));
    row_numbers_.resize(model_->get_row_count());
    for (int row = 0; row < row_numbers_.size(); ++row)
        row_numbers_[row] = label_number(model_->get_row_label(row));
    headers_parsed_ = true;
}

void zmtablemodelqtproxy::_emit_change_sig()
{
    headers_parsed_ = false;
    emit_whole_table_changed();
}

void zmtablemodelqtproxy::_emit_change_sig_2()
{
    headers_parsed_ = false;
    // The layout signal comes first, so consumers re-read the sizes before the values are reported
    // as changed.
    emit layoutChanged();
    emit_whole_table_changed();
}

// The corners of a table without rows or columns are invalid indexes, which a
// consumer would read as row -1.
void zmtablemodelqtproxy::emit_whole_table_changed()
{
    const int rows = rowCount();
    const int columns = columnCount();
    if (rows > 0 && columns > 0)
        emit dataChanged(index(0, 0), index(rows - 1, columns - 1), {});
}
