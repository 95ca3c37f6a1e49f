#pragma once

#include "tables/table_axis.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

// What a model holds.
enum class table_kind
{
    flat_list = 0,   // named columns, numbered rows (a datalog)
    table_2d = 1,    // one column of values over a Y axis
    table_3d = 2,    // values over an X and a Y axis
    undetermined = 3 // the base's answer
};

// Codes of the lookup configuration; kept as their own types so that they cannot be
// mixed with each other or with the interpolation choices of a static table.
enum class lookup_mode
{
    nearest = 0,
    linear = 1
};

enum class lookup_tail
{
    extrapolate = 0, // continue the edge pair's slope
    flat = 1,        // hold the edge values
    null_value = 2   // no value (NaN) outside the breakpoints
};

// How a value is looked up in a table.
struct lookup_config
{
    lookup_mode mode = lookup_mode::nearest;
    lookup_tail tail = lookup_tail::extrapolate;

    friend bool operator==(const lookup_config& a, const lookup_config& b)
    {
        return a.mode == b.mode && a.tail == b.tail;
    }
    friend bool operator!=(const lookup_config& a, const lookup_config& b) { return !(a == b); }
};

// c + (v - a) / (b - a) * (d - c)
double linear_map(double a, double b, double c, double d, double v);

// The one interface through which every table-like thing is read, shown, edited,
// looked up and copied. Derived models report changes only through the mark_*
// operations; the signals then fire once per kind on a later pass of the event loop.
// Created without a parent; whoever creates a model deletes it.
class zmtablemodel : public QObject
{
    Q_OBJECT

public:
    zmtablemodel();
    ~zmtablemodel() override;

    virtual table_kind get_table_kind() const;
    virtual int get_column_count() const = 0;
    virtual int get_row_count() const = 0;
    virtual bool has_common_column_width() const;
    virtual bool is_read_only() const;
    virtual bool is_valid() const;
    virtual QString get_column_label(int col) const;
    virtual QString get_row_label(int row) const;
    virtual int get_column_width(int col) const;
    virtual table_axis get_x_axis() const;
    virtual table_axis get_y_axis() const;
    // The defaults read the one label, as the default axes do; a model that overrides
    // get_x_axis / get_y_axis overrides these too, or rounded labels would stand in
    // for its breakpoints.
    virtual double get_x_value(int col) const;
    virtual double get_y_value(int row) const;
    virtual QString get_x_axis_name() const;
    virtual QString get_y_axis_name() const;
    virtual QList<double> get_all_values() const;
    virtual QString get_cell_text(int row, int col) const = 0;
    // Both must answer 0.0 / empty for cells outside the table.
    virtual double get_cell_value(int row, int col) const;
    virtual bool is_cell_empty(int row, int col) const;
    virtual bool set_cell_value(double value, int row, int col);
    virtual bool clear_cell(int row, int col);
    virtual void set_display_mode(const QString& mode);

    // Selection
    void clear_selection();
    void select_all();
    void add_selection(const cell_range& range, bool replace);
    void select_cell(int row, int col, bool replace);
    bool has_selection() const { return !selection_.isEmpty(); }
    bool is_selected(int row, int col) const;
    cell_range get_last_selection() const;
    cell_coord get_selection_origin() const;
    QList<cell_coord> get_selected_cells() const;

    // Lookups and searches
    int find_x_index(double x) const;
    int find_y_index(double y) const;
    double interpolate_bilinear(double x, double y, bool clamp) const;
    double interpolate_3d(double x, double y, bool clamp) const;
    double lookup_nearest(double x, double y) const;
    double lookup_value(const lookup_config& config, double x, double y) const;
    int find_column(const QString& label) const;
    QStringList get_column_labels() const;

    // Clipboard texts
    QString selection_to_text() const;
    QString to_table_text() const;

signals:
    void selection_changed();
    void data_changed();
    void geometry_changed();

public slots:
    void do_update();

protected:
    void mark_selection_changed();
    void mark_data_changed();
    void mark_geometry_changed();
    bool is_inside(int row, int col) const;

private:
    QList<cell_range> selection_;
    bool selection_pending_ = false;
    bool data_pending_ = false;
    bool geometry_pending_ = false;
    QTimer update_timer_;
};
