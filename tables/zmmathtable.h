#pragma once

#include "tables/variable_letters.h"
#include "tables/zmtablemodel.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

namespace mu
{
class Parser;
}

// A read-only table whose every cell is an expression over other tables: each source
// is named by a letter and looked up at the cell's breakpoints X and Y. Nothing is
// stored per cell; every read computes the cell from the sources as they are now.
class zmmathtable final : public zmtablemodel
{
    Q_OBJECT

public:
    enum lookup_method
    {
        bilinear = 0, // edge values held
        nearest = 1
    };

    // The sources are not owned; one that goes away leaves every cell empty.
    explicit zmmathtable(const QList<zmtablemodel*>& source_models);
    ~zmmathtable() override;

    // Compiles and trial-evaluates; false with the parser's message in get_errors().
    bool set_expression(const QString& text);
    void set_lookup_method(int method);
    void set_covered_only(bool on);
    // False, with nothing changed, for a layout of more than `budgets::table_cells` cells:
    // nothing is stored per cell, but a copy of the whole table would be.
    bool set_geometry(const table_geometry& geometry);
    void copy_geometry_from(const zmtablemodel& model);
    void copy_geometry_from_source(int index);

    QStringList get_variable_names() const;
    QStringList get_errors() const { return errors_; }
    int get_lookup_method() const { return method_; }
    bool is_covered_only() const { return covered_only_; }
    bool is_expression_valid() const { return expression_valid_; }

    table_kind get_table_kind() const override;
    int get_column_count() const override;
    int get_row_count() const override;
    bool has_common_column_width() const override;
    bool is_read_only() const override;
    bool is_valid() const override;
    QString get_column_label(int col) const override;
    QString get_row_label(int row) const override;
    table_axis get_x_axis() const override;
    table_axis get_y_axis() const override;
    // The compare's own breakpoints, not labels rounded to the precision.
    double get_x_value(int col) const override;
    double get_y_value(int row) const override;
    QString get_cell_text(int row, int col) const override;
    double get_cell_value(int row, int col) const override;
    bool is_cell_empty(int row, int col) const override;
    void set_display_mode(const QString& mode) override;

private:
    bool has_x_axis() const { return get_table_kind() == table_kind::table_3d; }
    bool has_lost_source() const;
    bool is_too_large() const { return sources_.size() > variable_letter_count; }
    // A cell is covered when every source has a value at or above its point.
    bool is_outside_sources(double x, double y) const;
    double look_up(const zmtablemodel& source, double x, double y) const;

    QStringList errors_;
    QList<QPointer<zmtablemodel>> sources_; // not owned
    QString letters_;
    // Bound to the parser by address: the source values, then X, then Y. Sized once
    // at construction so that the addresses never move.
    std::unique_ptr<double[]> variables_;
    table_axis x_axis_;
    table_axis y_axis_;
    int method_ = bilinear;
    bool covered_only_ = true;
    bool expression_valid_ = false;
    std::unique_ptr<mu::Parser> parser_;
};
