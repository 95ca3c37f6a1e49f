#pragma once

#include "seams/budgets.h"
#include "store/settings_record.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <limits>

class QSqlQuery;

// The settings database: one SQLite file on the default connection, holding
// CONFIG keys, profiles and the record tables GEOMETRY, ANALYSIS, GRAPH2D,
// STOREDTABLE and COLORSCALE. A failed statement is reported once and the
// operation returns its failure value.

// Receives each failure's text ("Database Error!" and the driver's text for a failed
// open, the statement and the driver's text for a failed statement); the program
// installs one that shows it. Without a handler the text goes to the debug output.
using database_error_handler = std::function<void(const QString& text)>;
void set_database_error_handler(database_error_handler handler);

// The file that open_database uses; defaults to "database.sqlite" beside the
// executable. Tests point it into a temporary directory before opening.
void set_database_path(const QString& path);
QString database_path();

// Opens the file, creates or migrates its schema and selects the last profile.
// An open failure, or a file whose first statements fail (not a database, locked),
// is reported once; later statements then fail without dialogs.
bool open_database();
// Closes and removes the default connection; the next open_database starts afresh.
void close_database();

bool check_schema();
bool create_schema();
void migrate_schema(int version);

// The stored value; a missing key is first stored with `default_value`.
// With no open database the default comes back.
QVariant get_config(const QString& key, const QVariant& default_value);
bool set_config(const QString& key, const QVariant& value);

// `table` is one of the five record tables, never text from outside; any other name
// is refused (an empty list, -1) without touching the database.
// Rows are decoded until they have taken `memory` bytes, each charged for what it
// inflates and keeps; the rest are left out. `room`, when given, receives what the
// budget has left.
QList<settings_record> load_records(const QString& table, qint64 memory = budgets::listed_record_bytes,
                                    qint64* room = nullptr);
// What listing a row of `record` takes of that budget; -1 when it does not read back.
qint64 listing_charge(const settings_record& record, const QString& table);
// Why `record`, stored as a text with `tag`, would not be read back whole: over a
// record's budgets, or over the `room` that the listing of its table has left. Empty
// when it would.
QString storing_refusal(const settings_record& record, const QString& tag,
                        qint64 room = std::numeric_limits<qint64>::max());
qint32 insert_record(const QString& table, const settings_record& record);
qint32 update_record(const QString& table, const settings_record& record);
qint32 delete_record(const QString& table, const settings_record& record);

QList<profile_entry> list_profiles();
void select_profile(qint32 id);
qint32 save_profile(const profile_entry& profile);
// Tags every inserted or updated record row; -1 until a profile is selected.
qint32 current_profile_id();

// Runs any statement for the SQL console: the result as an aligned text table,
// "Empty result." or the error text.
QString run_sql_query(const QString& statement);
void report_query_error(const QSqlQuery& query);
