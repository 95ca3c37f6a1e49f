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
    : QAbstractTableModel(parent), model(model)
{
}

void zmtablemodelqtproxy::set_model(zmtablemodel* new_model)
{
    beginResetModel();
    model = new_model;
    headers_parsed = false;
    endResetModel();
}

int zmtablemodelqtproxy::rowCount(const QModelIndex&) const
{
    return model ? model->get_row_count() : 0;
}

int zmtablemodelqtproxy::columnCount(const QModelIndex&) const
{
    return model ? model->get_column_count() : 0;
}

QVariant zmtablemodelqtproxy::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !model)
        return {};
    return model->get_cell_value(index.row(), index.column());
}

QVariant zmtablemodelqtproxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !model)
        return {};
    if (!headers_parsed || column_numbers.size() != model->get_column_count() ||
        row_numbers.size() != model->get_row_count())
        parse_headers();
    const bool horizontal = orientation == Qt::Horizontal;
    const QList<double>& numbers = horizontal ? column_numbers : row_numbers;
    if (section >= 0 && section < numbers.size())
        return numbers.at(section);
    return label_number(horizontal ? model->get_column_label(section) : model->get_row_label(section));
}

void zmtablemodelqtproxy::parse_headers() const
{
    column_numbers.resize(model->get_column_count());
    for (int col = 0; col < column_numbers.size(); ++col)
        column_numbers[col] = label_number(model->get_column_label(col));
    row_numbers.resize(model->get_row_count());
    for (int row = 0; row < row_numbers.size(); ++row)
        row_numbers[row] = label_number(model->get_row_label(row));
    headers_parsed = true;
}

void zmtablemodelqtproxy::_emit_change_sig()
{
    headers_parsed = false;
    emit_whole_table_changed();
}

void zmtablemodelqtproxy::_emit_change_sig_2()
{
    headers_parsed = false;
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
