#pragma once

#include "tables/variable_letters.h"
#include "tables/zmtable.h"

#include <QString>
#include <QStringList>

class settings_record;
class zmdatalog;

// Column indices of a variable's sources in one log; -1 where a source is missing.
struct dyncol_source_indices
{
    int first = -1;
    int second = -1;
};

// One lettered variable of a dynamic column: reads a log column, or looks a value up
// in its own table by two log columns.
class dyncol_variable
{
public:
    enum variable_type
    {
        column_variable = 0, // "D" in the record
        table_lookup = 1     // "L"
    };

    dyncol_variable() = default;
    // The table is deep-copied, never shared.
    dyncol_variable(const dyncol_variable& other);
    dyncol_variable& operator=(const dyncol_variable& other);

    static dyncol_variable column(const QString& source);
    // Sources are the table's X and Y axis names.
    static dyncol_variable lookup(const zmtable& table, const lookup_config& config);

    int get_type() const { return type_; }
    const QStringList& get_sources() const { return sources_; }
    const zmtable& get_table() const { return table_; }
    lookup_config get_lookup_config() const { return config_; }

    dyncol_source_indices resolve_sources(const zmdatalog& log) const;
    double get_value(const zmdatalog& log, int record) const;
    double get_value(const zmdatalog& log, int record, const dyncol_source_indices& indices) const;
    QString get_display_text() const;

    settings_record to_record() const;
    // False for a TYPE other than "D" or "L", or for a lookup whose table does not
    // import; the caller drops the variable. The table takes the cells it allocates
    // from `cell_budget` and refuses to need more than is left.
    bool from_record(const settings_record& record, qint64& cell_budget);
    bool from_record(const settings_record& record);

private:
    QStringList sources_;
    int type_ = column_variable;
    zmtable table_; // empty for a column variable
    lookup_config config_{lookup_mode::linear, lookup_tail::flat};
};
