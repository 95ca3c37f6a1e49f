/*
 * Keeps the program's settings in one SQLite file through Qt's default connection. It holds a
 * CONFIG table of key and blob-value pairs, a PROFILE table, and record tables whose rows are
 * tagged with the current profile. open_database opens the file, check_schema creates or migrates
 * the schema, and select_profile picks the profile under which every later insert and update
 * writes. Listing and storing records share memory budgets, so a stored record can be listed back.
 * Statement failures all pass through report_query_error, which decides whether a failure is
 * shown, collected or only logged.
 */
#include "store/database.h"

#include "seams/budgets.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <optional>

namespace
{
// Files whose stored VERSION is below this are migrated.
constexpr int schema_version = 21;

QString database_file;  // empty: beside the executable
// Stays -1 until select_profile runs; create_schema uses -1 to decide whether to make a DEFAULT
// profile.
qint32 profile_id = -1; // the current profile

// While the schema is first checked, failures are kept here instead of shown: a file
// that SQLite opens but cannot use is reported once, as a failed open is.
bool collecting_failures = false;
QString first_failure;
// A read-only file refuses every write alike; telling it once is enough.
bool read_only_reported = false;

database_error_handler error_handler;

void report_error(const QString& text)
{
    if (error_handler)
        error_handler(text);
    else
        qWarning().noquote() << text;
}

const profile_entry new_default_profile{"DEFAULT", -1, QString()};

const QStringList& record_tables()
{
    // These are the only tables whose names are concatenated into SQL text, since placeholders
    // cannot bind table names; is_record_table checks each name against this list.
    static const QStringList tables = {"GEOMETRY", "ANALYSIS", "GRAPH2D", "STOREDTABLE", "COLORSCALE"};
    return tables;
}

QSqlDatabase store()
{
    // Passing false fetches the default connection without opening it, so an unopened or closed
    // store stays closed.
    return QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
}

bool is_record_table(const QString& table)
{
    if (record_tables().contains(table))
        return true;
    qWarning().noquote() << "Refused a statement on the unknown record table" << table;
    return false;
}

bool is_missing_table(const QSqlError& error)
{
    // Relies on the text of SQLite's message, because a missing table has no primary code of its
    // own.
    return error.databaseText().startsWith(QLatin1String("no such table"));
}

bool is_read_only(const QSqlError& error)
{
    constexpr int sqlite_readonly = 8; // the primary code; extended codes add bits above 0xff
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    // Example: an extended code of 264 masked with 0xff gives 8, so it counts as read-only.
    return ok && (code & 0xff) == sqlite_readonly;
}

// Shown like a failed open; the connection is closed so that every later statement
// fails quietly and configuration reads give their defaults.
void give_up_database(const QString& error_text)
{
    report_error("Database Error!\n" + error_text);
    store().close();
}

bool create_schema_quietly()
{
    // While this flag is set, report_query_error only keeps the first failure text, so
    // give_up_database can report it as a single dialog.
    collecting_failures = true;
    first_failure.clear();
    const bool created = create_schema();
    collecting_failures = false;
    return created;
}

// Ends only a transaction that it began itself; rolls back unless committed.
class store_transaction
{
public:
    // transaction() fails when one is already open, so a nested store_transaction leaves the outer
    // transaction to its owner. That lets read_config call set_config, and create_schema run
    // inside a caller's transaction.
    store_transaction() : began_(store().transaction()) {}
    ~store_transaction()
    {
        if (began_)
            store().rollback();
    }
    store_transaction(const store_transaction&) = delete;
    store_transaction& operator=(const store_transaction&) = delete;

    void commit()
    {
        if (began_)
            store().commit();
        began_ = false;
    }

private:
    bool began_;
};

// Prepares, binds and runs a statement; a failure is reported.
bool exec_reported(QSqlQuery& query, const QString& statement, const QVariantList& values = {})
{
    bool ok = query.prepare(statement);
    for (const QVariant& value : values)
        query.addBindValue(value);
    // Binding still runs after a failed prepare; the chained ok keeps exec from running in that
    // case.
    ok = ok && query.exec();
    if (!ok)
        report_query_error(query);
    return ok;
}

// Returns the value for the key, storing the default when it is missing;
// nothing when a statement failed.
std::optional<QVariant> read_config(const QString& key, const QVariant& default_value)
{
    store_transaction transaction;
    QSqlQuery query(store());
    if (!exec_reported(query, "SELECT VALUE FROM CONFIG WHERE KEY = ?", {key}))
        return std::nullopt;
    const bool found = query.next();
    const QVariant stored = found ? config_value_from_bytes(query.value(0).toByteArray()) : QVariant();
    // The read statement is finished before set_config writes in the same transaction.
    query.finish();
    // When storing the default fails, the destructor rolls the transaction back and nothing is
    // returned.
    if (!found && !set_config(key, default_value))
        return std::nullopt;
    transaction.commit();
    return found ? stored : default_value;
}

void append_line(QString& text, const QStringList& cells, const QList<int>& widths)
{
    // Every cell except the last is padded to its column's width plus one space, and the last is
    // left unpadded. Example: widths [2,5] with cells "ID","NAME" give "ID NAME". The cells must
    // not be empty.
    for (int i = 0; i < cells.size() - 1; ++i)
        text += cells[i].leftJustified(widths[i] + 1);
    text += cells.last() + '\n';
}

QString format_query_result(QSqlQuery& query)
{
    const QSqlRecord fields = query.record();
    QList<QStringList> rows;
    // All rows are read before anything is written, because each column's width depends on every
    // value in it.
    while (query.next())
    {
        QStringList row;
        for (int i = 0; i < fields.count(); ++i)
            row.append(query.value(i).toString());
        rows.append(row);
    }
    if (rows.isEmpty() || fields.isEmpty())
        return QStringLiteral("Empty result.");

    QStringList names;
    QList<int> widths;
    for (int i = 0; i < fields.count(); ++i)
    {
        names.append(fields.fieldName(i));
        int width = names.last().size();
        for (const QStringList& row : rows)
            width = std::max(width, int(row[i].size()));
        widths.append(width);
    }
    QStringList rule;
    for (int width : widths)
        rule.append(QString(width, '-'));

    QString text;
    append_line(text, names, widths);
    text += rule.join(' ') + '\n';
    for (const QStringList& row : rows)
        append_line(text, row, widths);
    return text;
}
} // namespace

void set_database_path(const QString& path)
{
    database_file = path;
}

QString database_path()
{
    if (database_file.isEmpty())
        return QCoreApplication::applicationDirPath() + "/database.sqlite";
    return database_file;
}

void set_database_error_handler(database_error_handler handler)
{
    error_handler = std::move(handler);
}

bool open_database()
{
    if (store().isOpen())
        return true;
    // Reuses an existing default connection and adds the QSQLITE driver only when there is none.
    QSqlDatabase db = QSqlDatabase::contains() ? store() : QSqlDatabase::addDatabase("QSQLITE");
    db.setDatabaseName(database_path());
    if (!db.open())
    {
        report_error("Database Error!\n" + db.lastError().text());
        return false;
    }
    check_schema();
    // check_schema closes the store when it gives up, so the store is tested again here rather
    // than trusting its result.
    if (!store().isOpen())
        return false;
    // With no stored LAST_PROFILE_ID, -1 matches no profile, so select_profile falls back to the
    // first profile by name.
    select_profile(get_config("LAST_PROFILE_ID", -1).toInt());
    return true;
}

void close_database()
{
    if (QSqlDatabase::contains())
    {
        store().close();
        QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
    }
    // Resetting these flags lets the next open select a profile afresh and report a read-only file
    // once more.
    profile_id = -1;
    read_only_reported = false;
}

bool check_schema()
{
    {
        // A file that is no database, or one that another program holds locked, opens
        // without complaint; its first statement is the one that tells.
        QSqlQuery probe(store());
        if (!probe.exec("SELECT COUNT(*) FROM CONFIG"))
        {
            if (!is_missing_table(probe.lastError()))
            {
                give_up_database(probe.lastError().text());
                return false;
            }
            // A missing CONFIG table means a new file, which gets the full schema.
            if (!create_schema_quietly())
            {
                give_up_database(first_failure);
                return false;
            }
        }
    }
    // On a file without VERSION, read_config stores and returns the -1 default. That sends the
    // file down the below-19 path of migrate_schema, which then writes the current version.
    const std::optional<QVariant> stored = read_config("VERSION", -1);
    // A failed read says nothing about the file's age, and the migration drops tables.
    if (!stored)
        return false;
    // A stored version that is no number reads as 0: the file is migrated as an old one,
    // which also creates any record table it lacks.
    const int version = stored->toInt();
    if (version < schema_version)
        migrate_schema(version);
    return true;
}

bool create_schema()
{
    store_transaction transaction;
    QStringList statements = {"CREATE TABLE IF NOT EXISTS CONFIG (KEY TEXT PRIMARY KEY, VALUE BLOB)",
                              "CREATE TABLE IF NOT EXISTS PROFILE (ID INTEGER PRIMARY KEY, NAME TEXT)"};
    // Every record table has the same shape; PROFILE must be created first, because the record
    // tables reference it.
    for (const QString& table : record_tables())
        statements.append("CREATE TABLE IF NOT EXISTS " + table +
                          "( ID INTEGER PRIMARY KEY, NAME TEXT, PROFILE INT REFERENCES PROFILE(ID) ON "
                          "DELETE CASCADE, VALUE TEXT )");
    for (const QString& statement : statements)
    {
        QSqlQuery query(store());
        if (!exec_reported(query, statement))
            return false;
    }
    set_config("VERSION", schema_version);
    // Only a store with no profile selected yet gets a fresh DEFAULT profile, and that profile's
    // id becomes LAST_PROFILE_ID.
    if (profile_id == -1)
        set_config("LAST_PROFILE_ID", save_profile(new_default_profile));
    transaction.commit();
    return true;
}

void migrate_schema(int version)
{
    if (version < 19)
    {
        // Failures are ignored here, as a table may not exist. Only these three tables are dropped
        // and later recreated empty; STOREDTABLE and COLORSCALE keep their rows.
        for (const char* statement : {"DROP TABLE ANALYSIS", "DROP TABLE GEOMETRY", "DROP TABLE GRAPH2D"})
            QSqlQuery(store()).exec(statement);
    }
    // Recreates any table the drop removed or the old file lacked, since each statement uses IF
    // NOT EXISTS.
    create_schema();
    set_config("VERSION", schema_version);
}

QVariant get_config(const QString& key, const QVariant& default_value)
{
    if (!store().isOpen())
        return default_value;
    // A failed read gives an invalid QVariant, not the default, so callers can tell a failure
    // apart from a missing key.
    return read_config(key, default_value).value_or(QVariant());
}

bool set_config(const QString& key, const QVariant& value)
{
    QSqlQuery query(store());
    // REPLACE overwrites an existing key, so a key has at most one row.
    return exec_reported(query, "REPLACE INTO CONFIG (KEY,VALUE) VALUES(?,?)",
                         {key, config_value_to_bytes(value)});
}

namespace
{
// What a listed row takes besides its decoding: its place in the list (which grows by
// doubling) and its name.
bool charge_listed_row(decode_budget& listing, const QString& name)
{
    // Each row is charged twice its size because the list grows by doubling. Its name is charged
    // at two bytes per QChar. If the first charge fails, the name is not charged.
    constexpr qint64 listed_row_bytes = 2 * sizeof(settings_record);
    return listing.charge(listed_row_bytes) && listing.charge_block(name.size() * qint64(sizeof(QChar)));
}
} // namespace

QList<settings_record> load_records(const QString& table, qint64 memory, qint64* room)
{
    QList<settings_record> records;
    // Zeroed first, so early returns report no room left.
    if (room)
        *room = 0;
    if (!is_record_table(table))
        return records;
    QSqlQuery query(store());
    query.setForwardOnly(true);
    if (!exec_reported(query, "SELECT ID,NAME,VALUE FROM " + table + " ORDER BY NAME"))
        return records;
    // A row may take far more memory than its text: one budget for the whole listing,
    // charged as each row decodes, leaves out the rows past it like rows that do not decode.
    decode_budget listing(memory);
    while (query.next())
    {
        settings_record record;
        record.id = query.value(0).toInt();
        record.name = query.value(1).toString();
        // A row that does not fit or does not decode is skipped without ending the listing, so
        // later rows that fit are still listed.
        if (charge_listed_row(listing, record.name) &&
            decode_record(record, query.value(2).toString(), table, listing))
            records.append(record);
    }
    if (room)
        *room = memory - listing.used();
    return records;
}

namespace
{
qint64 listing_charge(const QString& name, const record_footprint& footprint)
{
    // A negative memory_bytes means the record could not be measured; -1 is passed on so the
    // caller refuses it.
    if (footprint.memory_bytes < 0)
        return -1;
    // An unlimited budget records exactly what charge_listed_row would charge, the same amount
    // load_records charges for this row.
    decode_budget row(std::numeric_limits<qint64>::max());
    charge_listed_row(row, name);
    return row.used() + footprint.memory_bytes;
}

QString megabytes(qint64 bytes)
{
    // Example: 1,572,864 bytes gives "1.5 MB".
    return QString::number(double(bytes) / (1024 * 1024), 'f', 1) + QStringLiteral(" MB");
}
} // namespace

qint64 listing_charge(const settings_record& record, const QString& table)
{
    return listing_charge(record.name, measure_record(record, table));
}

QString storing_refusal(const settings_record& record, const QString& tag, qint64 room)
{
    const record_footprint footprint = measure_record(record, tag);
    // The checks run in a fixed order: stream size, readability, memory to decode, then room in
    // the listing. The first that fails gives the message, and an empty string allows the store.
    if (footprint.stream_bytes > budgets::record_uncompressed_bytes)
        return QStringLiteral("The entry holds %1 of data; a saved entry holds at most %2.")
            .arg(megabytes(footprint.stream_bytes), megabytes(budgets::record_uncompressed_bytes));
    if (footprint.memory_bytes < 0)
        return QStringLiteral("The entry could not be read back.");
    if (footprint.memory_bytes > budgets::record_memory_bytes)
        return QStringLiteral("The entry takes %1 to read back; a saved entry takes at most %2.")
            .arg(megabytes(footprint.memory_bytes), megabytes(budgets::record_memory_bytes));
    const qint64 charge = listing_charge(record.name, footprint);
    if (charge > room)
        return QStringLiteral(
                   "The entry takes %1 in the list of saved %2 entries, which has room for %3 more. "
                   "Delete saved entries to make room.")
            .arg(megabytes(charge), tag, megabytes(std::max<qint64>(room, 0)));
    return {};
}

qint32 insert_record(const QString& table, const settings_record& record)
{
    if (!is_record_table(table))
        return -1;
    QSqlQuery query(store());
    // The row is tagged with the current profile.
    if (!exec_reported(query, "INSERT INTO " + table + " (NAME,VALUE,PROFILE) VALUES(?,?,?)",
                       {record.name, encode_record(record, table), profile_id}))
        return -1;
    return query.lastInsertId().toInt();
}

qint32 update_record(const QString& table, const settings_record& record)
{
    if (!is_record_table(table))
        return -1;
    QSqlQuery query(store());
    // An update also moves the row to the current profile.
    if (!exec_reported(query, "UPDATE " + table + " SET NAME = ?, VALUE = ?, PROFILE = ?  WHERE ID = ?",
                       {record.name, encode_record(record, table), profile_id, record.id}))
        return -1;
    // An id that matches no row changes nothing and so gives -1.
    return query.numRowsAffected() == 1 ? record.id : -1;
}

qint32 delete_record(const QString& table, const settings_record& record)
{
    if (!is_record_table(table))
        return -1;
    QSqlQuery query(store());
    if (!exec_reported(query, "DELETE FROM " + table + " WHERE ID = ?", {record.id}))
        return -1;
    // An id that matches no row deletes nothing and so gives -1.
    return query.numRowsAffected() == 1 ? record.id : -1;
}

QList<profile_entry> list_profiles()
{
    QList<profile_entry> profiles;
    QSqlQuery query(store());
    query.setForwardOnly(true);
    if (!exec_reported(query, "SELECT ID,NAME FROM PROFILE ORDER BY NAME"))
        return profiles;
    while (query.next())
        profiles.append(profile_entry{query.value(1).toString(), query.value(0).toInt(), QString()});
    return profiles;
}

void select_profile(qint32 id)
{
    QList<profile_entry> profiles = list_profiles();
    if (profiles.isEmpty())
    {
        // Every profile was deleted (the SQL console allows it); new rows still need a tag.
        const qint32 created = save_profile(new_default_profile);
        if (created == -1)
            return;
        profiles.append(profile_entry{"DEFAULT", created, QString()});
    }
    const auto chosen =
        std::find_if(profiles.cbegin(), profiles.cend(),
                     [id](const profile_entry& p) { return p.id == id && !p.name.isEmpty(); });
    // Example: an id of -1, or a profile with an empty name, matches nothing, so the first profile
    // in name order is chosen. The choice is saved as LAST_PROFILE_ID.
    profile_id = chosen != profiles.cend() ? chosen->id : profiles.first().id;
    set_config("LAST_PROFILE_ID", profile_id);
}

qint32 save_profile(const profile_entry& profile)
{
    QSqlQuery query(store());
    // An id of -1 inserts a new profile and returns its rowid; any other id renames that profile.
    if (profile.id == -1)
        return exec_reported(query, "INSERT INTO PROFILE (NAME) VALUES(?)", {profile.name})
                   ? query.lastInsertId().toInt()
                   : -1;
    // The id is returned even when no row had that id.
    return exec_reported(query, "UPDATE PROFILE SET NAME = ? WHERE ID = ?", {profile.name, profile.id})
               ? profile.id
               : -1;
}

qint32 current_profile_id()
{
    return profile_id;
}

QString run_sql_query(const QString& statement)
{
    QSqlQuery query(store());
    query.setForwardOnly(true);
    // The failure is returned as text for the console, not reported, so no dialog opens.
    if (!query.exec(statement))
        return query.lastError().text();
    return format_query_result(query);
}

void report_query_error(const QSqlQuery& query)
{
    const QString text = query.lastQuery() + '\n' + query.lastError().text();
    // Without an open database the open failure was already shown; one dialog per
    // later statement would only pile up.
    if (!store().isOpen())
    {
        qDebug().noquote() << text;
        return;
    }
    if (collecting_failures)
    {
        if (first_failure.isEmpty())
            first_failure = query.lastError().text();
        return;
    }
    if (is_read_only(query.lastError()))
    {
        if (read_only_reported)
        {
            qDebug().noquote() << text;
            return;
        }
        read_only_reported = true;
    }
    report_error(text);
}
