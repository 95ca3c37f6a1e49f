/*
 * Tests the store/database functions on the file of a temp_database, with a modal_script catching
 * every dialog so that an unexpected one fails the case through script.ok(). fixture_file writes
 * files through a second named connection. This stages old layouts, unreadable CONFIG values and
 * locked files before open_database() runs on the default connection. The helpers in the anonymous
 * namespace read back sorted table names, CONFIG row counts and raw file bytes, so cases can check
 * both API results and what reached the file.
 */
#include "modal_script.h"
#include "store/database.h"
#include "temp_database.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace
{
// The record tables. write_old_schema creates each of them with one row in the fixture.
const QStringList record_tables = {"GEOMETRY", "ANALYSIS", "GRAPH2D", "STOREDTABLE", "COLORSCALE"};

// A second connection that writes fixture files the way older versions left them.
class fixture_file
{
public:
    // Opens a connection named "fixture" beside the default one the code under test uses. A failed
    // open is not reported here; it shows up as exec returning false.
    explicit fixture_file(const QString& path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name_);
        db.setDatabaseName(path);
        db.open();
    }
    // Removing the named connection here lets a fixture scoped in a block, or used as a temporary,
    // let go of the file before open_database() runs.
    ~fixture_file() { QSqlDatabase::removeDatabase(name_); }

    // Prepares the statement, binds values positionally to its ? placeholders in order, and
    // returns whether it ran.
    bool exec(const QString& statement, const QVariantList& values = {})
    {
        QSqlQuery query(QSqlDatabase::database(name_));
        query.prepare(statement);
        for (const QVariant& value : values)
            query.addBindValue(value);
        return query.exec();
    }

    // CONFIG, PROFILE "OLD" (current) and every record table with one row; VERSION
    // only when `version` is valid.
    bool write_old_schema(const QVariant& version)
    {
        // The && chain short-circuits: once a statement fails, the rest are skipped and false
        // comes back.
        bool ok = exec("CREATE TABLE CONFIG (KEY TEXT PRIMARY KEY, VALUE BLOB)") &&
                  exec("CREATE TABLE PROFILE (ID INTEGER PRIMARY KEY, NAME TEXT)") &&
                  exec("INSERT INTO PROFILE (ID,NAME) VALUES(1,'OLD')") &&
                  exec("INSERT INTO CONFIG VALUES('LAST_PROFILE_ID',?)", {config_value_to_bytes(1)});
        // An invalid QVariant leaves out the VERSION row, which the migration rows use for the
        // no-version case.
        if (version.isValid())
            ok = ok && exec("INSERT INTO CONFIG VALUES('VERSION',?)", {config_value_to_bytes(version)});
        for (const QString& table : record_tables)
            ok = ok && write_record_table(table);
        return ok;
    }

    bool write_record_table(const QString& table)
    {
        settings_record record;
        record.set_value("KEY", table);
        // Each table gets one row named 'old' in profile 1. Its VALUE encodes a record whose KEY
        // names the table, so the migration test can tell which rows survived.
        return exec("CREATE TABLE " + table +
                    " (ID INTEGER PRIMARY KEY, NAME TEXT, PROFILE INT, VALUE TEXT)") &&
               exec("INSERT INTO " + table + " (NAME,PROFILE,VALUE) VALUES('old',1,?)",
                    {encode_record(record, table)});
    }

private:
    // Connection name shared by the constructor, exec and the destructor.
    const QString name_ = "fixture";
};

// Sorted so that comparisons do not depend on the order in which SQLite lists tables.
QStringList table_names()
{
    QStringList tables = QSqlDatabase::database().tables();
    tables.sort();
    return tables;
}

// A record with a name and one value under "V", the shape most cases store and compare.
settings_record named(const QString& name, int value)
{
    settings_record record;
    record.name = name;
    record.set_value("V", value);
    return record;
}

QStringList names_of(const QList<settings_record>& records)
{
    QStringList names;
    for (const settings_record& record : records)
        names.append(record.name);
    return names;
}

// A file that cannot be opened yields an empty array rather than an error.
QByteArray read_file(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns -1 when the query cannot run, so a failed query never passes as zero rows.
int config_rows(const QString& key)
{
    QSqlQuery query;
    query.prepare("SELECT COUNT(*) FROM CONFIG WHERE KEY = ?");
    query.addBindValue(key);
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}
} // namespace

class tst_database : public QObject
{
    Q_OBJECT
private slots:
    void fresh_file_gets_schema_and_default_profile()
    {
        modal_script script;
        temp_database db;
        QVERIFY(db.ok());
        QVERIFY(QFile::exists(db.path()));
        // A fresh file gets exactly these seven tables, listed sorted to match table_names().
        QCOMPARE(table_names(), (QStringList{"ANALYSIS", "COLORSCALE", "CONFIG", "GEOMETRY", "GRAPH2D",
                                             "PROFILE", "STOREDTABLE"}));
        QSqlQuery schema("SELECT sql FROM sqlite_master WHERE name = 'GEOMETRY'");
        QVERIFY(schema.next());
        // The exact stored CREATE text is compared, so any change to the record table schema must
        // update this string.
        QCOMPARE(schema.value(0).toString(),
                 QString("CREATE TABLE GEOMETRY( ID INTEGER PRIMARY KEY, NAME TEXT, "
                         "PROFILE INT REFERENCES PROFILE(ID) ON DELETE CASCADE, "
                         "VALUE TEXT )"));
        // 21 is the version a fresh file records; the migration rows expect the same number
        // afterwards.
        QCOMPARE(get_config("VERSION", -1), QVariant(21));
        const QList<profile_entry> profiles = list_profiles();
        QCOMPARE(profiles.size(), 1);
        QCOMPARE(profiles[0].name, QString("DEFAULT"));
        QCOMPARE(current_profile_id(), profiles[0].id);
        QCOMPARE(get_config("LAST_PROFILE_ID", -1), QVariant(profiles[0].id));
        // Calling open_database() again on the already set-up file must also succeed.
        QVERIFY(open_database());
        QVERIFY(script.ok());
    }

    void migration_data()
    {
        QTest::addColumn<QVariant>("version");
        QTest::addColumn<bool>("old_tables_kept");
        // Version 18, no VERSION row and a non-numeric VERSION drop the old ANALYSIS, GEOMETRY and
        // GRAPH2D rows. Version 20, as a number or as the text "20", keeps them.
        QTest::newRow("version 18") << QVariant(18) << false;
        QTest::newRow("version 20") << QVariant(20) << true;
        QTest::newRow("no VERSION row") << QVariant() << false;
        QTest::newRow("VERSION no number") << QVariant("twenty") << false;
        QTest::newRow("VERSION a number in text") << QVariant("20") << true;
    }
    void migration()
    {
        QFETCH(QVariant, version);
        QFETCH(bool, old_tables_kept);
        modal_script script;
        temp_database db(false);
        // The fixture is a temporary, so its connection is removed before open_database() runs.
        QVERIFY(fixture_file(db.path()).write_old_schema(version));

        QVERIFY(open_database());
        QCOMPARE(get_config("VERSION", -1), QVariant(21));
        // Seven tables, the five record tables plus CONFIG and PROFILE, whatever the starting
        // version.
        QCOMPARE(table_names().size(), 7);
        for (const char* table : {"ANALYSIS", "GEOMETRY", "GRAPH2D"})
            QCOMPARE(load_records(table).size(), old_tables_kept ? 1 : 0);
        // STOREDTABLE and COLORSCALE rows survive every starting version, with their KEY still
        // naming the table.
        for (const char* table : {"STOREDTABLE", "COLORSCALE"})
            QCOMPARE(load_records(table).value(0).get_value("KEY"), QVariant(table));

        // The old profile is kept. DEFAULT, listed first, becomes current and replaces the old 1
        // in LAST_PROFILE_ID.
        const QList<profile_entry> profiles = list_profiles();
        QCOMPARE(profiles.size(), 2);
        QCOMPARE(profiles[0].name, QString("DEFAULT"));
        QCOMPARE(profiles[1].name, QString("OLD"));
        QCOMPARE(current_profile_id(), profiles[0].id);
        QCOMPARE(get_config("LAST_PROFILE_ID", -1), QVariant(profiles[0].id));
        QVERIFY(script.ok());
    }

    // A CONFIG table whose VALUE cannot be read: the version is unknown, and the
    // rows of the tables that the migration would drop must survive.
    void unreadable_version_never_migrates()
    {
        temp_database db(false);
        {
            // The block closes the fixture connection before the code under test opens the file.
            fixture_file fixture(db.path());
            // CONFIG has no VALUE column, so every read or write of a value fails.
            QVERIFY(fixture.exec("CREATE TABLE CONFIG (KEY TEXT PRIMARY KEY)"));
            QVERIFY(fixture.exec("CREATE TABLE PROFILE (ID INTEGER PRIMARY KEY, NAME TEXT)"));
            QVERIFY(fixture.write_record_table("ANALYSIS"));
        }
        modal_script script;
        for (int i = 0; i < 3; ++i) // VERSION read, LAST_PROFILE_ID read and write
            script.on_answer("error_message", {});
        QVERIFY(open_database());
        QVERIFY(script.ok());
        // The first message is the failing VERSION read, led by its statement text.
        QVERIFY(script.seen().value(0).startsWith("SELECT VALUE FROM CONFIG WHERE KEY = ?\n"));
        // With the version unknown there is no migration, so the ANALYSIS row is still there.
        QCOMPARE(load_records("ANALYSIS").size(), 1);
    }

    void open_failure_is_reported_once()
    {
        temp_database db(false);
        // Directories under the file path do not exist, so the open itself fails.
        set_database_path(db.path() + "/missing/dir/database.sqlite");
        modal_script script;
        script.on_answer("error_message", {});
        QVERIFY(!open_database());
        QCOMPARE(script.seen().size(), 1);
        QVERIFY(script.seen()[0].startsWith("Database Error!\n"));

        // After a failed open, reads return the given default, writes return false or -1, and none
        // of them shows a further dialog.
        QCOMPARE(get_config("SPLIT_A", 271), QVariant(271));
        QVERIFY(!set_config("SPLIT_A", 300));
        QCOMPARE(insert_record("GEOMETRY", named("a", 1)), -1);
        QVERIFY(load_records("GEOMETRY").isEmpty());
        // With no database, selecting a profile leaves the current id at -1.
        select_profile(1);
        QCOMPARE(current_profile_id(), -1);
        QVERIFY(script.ok());
        QCOMPARE(script.seen().size(), 1);
    }

    // SQLite opens these files without complaint; their first statement fails. The
    // start-up then ends as a failed open: one message, quiet statements, defaults,
    // and nothing written into the file.
    void unusable_file_is_reported_once_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::newRow("not a database") << false;
        QTest::newRow("locked by another connection") << true;
    }
    void unusable_file_is_reported_once()
    {
        QFETCH(bool, locked);
        temp_database db(false);
        std::unique_ptr<fixture_file> holder;
        if (locked)
        {
            // The holder creates a table and keeps an exclusive transaction open, so the code
            // under test finds the file locked.
            holder = std::make_unique<fixture_file>(db.path());
            QVERIFY(holder->exec("CREATE TABLE OTHER (A)"));
            QVERIFY(holder->exec("BEGIN EXCLUSIVE"));
        }
        else
        {
            QFile file(db.path());
            QVERIFY(file.open(QIODevice::WriteOnly));
            // 4096 bytes of 'x' do not form an SQLite file, so the first statement fails with "not
            // a database".
            file.write(QByteArray(4096, 'x'));
        }
        // Snapshot taken before the open, so the last check can show that nothing was written.
        const QByteArray before = read_file(db.path());

        modal_script script;
        script.on_answer("error_message", {});
        QVERIFY(!open_database());
        QCOMPARE(script.seen().size(), 1);
        QVERIFY(script.seen()[0].startsWith("Database Error!\n"));
        QVERIFY(script.seen()[0].contains(locked ? "locked" : "not a database"));

        QCOMPARE(get_config("SPLIT_A", 271), QVariant(271));
        QCOMPARE(get_config("SPLIT_B", 893), QVariant(893));
        QVERIFY(!set_config("SPLIT_A", 0));
        QCOMPARE(insert_record("GEOMETRY", named("a", 1)), -1);
        QVERIFY(load_records("GEOMETRY").isEmpty());
        QVERIFY(script.ok());
        QCOMPARE(script.seen().size(), 1);
        if (holder)
        {
            // The holder's transaction is rolled back and its connection removed before the bytes
            // are compared.
            QVERIFY(holder->exec("ROLLBACK"));
            holder.reset();
        }
        QCOMPARE(read_file(db.path()), before);
    }

    // A file that can only be read keeps serving reads; it refuses every write alike,
    // so only the first refusal is shown.
    void read_only_file_reports_one_failed_write()
    {
        temp_database db(false);
        {
            // First pass, with normal access: a setting and a row are written, then the database
            // is closed.
            modal_script script;
            QVERIFY(open_database());
            QVERIFY(set_config("SPLIT_A", 300));
            QVERIFY(insert_record("GEOMETRY", named("a", 1)) > 0);
            QVERIFY(script.ok());
            close_database();
        }
        // Registers a new default connection with the read-only option, so the next
        // open_database() can read the file but not write it.
        QSqlDatabase::addDatabase("QSQLITE").setConnectOptions("QSQLITE_OPEN_READONLY");
        modal_script script;
        script.on_answer("error_message", {});
        QVERIFY(open_database()); // remembering the profile is the first write
        QCOMPARE(script.seen().size(), 1);
        QVERIFY(script.seen()[0].startsWith("REPLACE INTO CONFIG"));

        // Reads still see what the first pass wrote.
        QCOMPARE(get_config("SPLIT_A", 271), QVariant(300));
        QCOMPARE(names_of(load_records("GEOMETRY")), QStringList{"a"});
        // Later writes fail without further dialogs; seen() stays at one.
        QVERIFY(!set_config("SPLIT_A", 10));
        QCOMPARE(insert_record("GEOMETRY", named("b", 2)), -1);
        QCOMPARE(update_record("GEOMETRY", named("b", 2)), -1);
        QVERIFY(script.ok());
        QCOMPARE(script.seen().size(), 1);
    }

    // The table name goes into the statement text, so anything but the five names is refused.
    void unknown_record_table_is_refused()
    {
        modal_script script;
        temp_database db;
        settings_record record = named("a", 1);
        record.id = 1;
        // Wrong case, a non-record table, a name carrying a second statement and an empty name
        // must all be refused.
        for (const QString& table : {QString("CONFIG"), QString("PROFILE"), QString("geometry"),
                                     QString("GEOMETRY; DROP TABLE CONFIG"), QString()})
        {
            QVERIFY(load_records(table).isEmpty());
            QCOMPARE(insert_record(table, record), -1);
            QCOMPARE(update_record(table, record), -1);
            QCOMPARE(delete_record(table, record), -1);
        }
        // The appended DROP never ran: the profile and CONFIG are still there.
        QCOMPARE(list_profiles().size(), 1);
        QVERIFY(table_names().contains("CONFIG"));
        QVERIFY(script.ok());
    }

    // One budget for a listing, charged as rows decode: what a row inflates (its head's
    // claim, allocated before anything else is checked) and what its elements hold in
    // memory. Rows past it are left out like undecodable rows; smaller ones may still fit.
    void listing_decodes_within_one_budget_data()
    {
        QTest::addColumn<QStringList>("texts"); // of the rows "a", "b", ... in turn
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("decodable"); // listed with the whole budget
        // Encodes a record holding a single value under "V" as GEOMETRY stores it, giving the
        // VALUE text for one row.
        const auto text_of = [](const QVariant& value)
        {
            settings_record record;
            record.set_value("V", value);
            return encode_record(record, "GEOMETRY");
        };
        const QString tiny = text_of(1);
        constexpr qint64 mib = 1024 * 1024;

        // A head that claims 1 MiB before a stream that stops at once.
        QByteArray greedy(4, '\0');
        qToBigEndian<quint32>(mib, greedy.data());
        greedy += QByteArray::fromHex("789c");
        const QString greedy_text = QString::fromLatin1(greedy.toBase64());
        // A decodable record carrying 450 * 1024 characters.
        const QString blob = text_of(QString(450 * 1024, QLatin1Char('x')));
        // With 4 MiB, b, c and d are charged 1 MiB each for their claims, although none decodes.
        // That leaves too little for e, while the tiny f still fits. With the whole budget, only
        // the three greedy rows are left out.
        QTest::newRow("heads charged at their claim")
            << QStringList{tiny, greedy_text, greedy_text, greedy_text, blob, tiny} << 4 * mib
            << QStringList{"a", "f"} << QStringList{"a", "e", "f"};

        // 5 bytes each in the text, a 32-byte QVariant each in memory.
        const QString large = text_of(QVariantList(100000));
        const QString small = text_of(QVariantList(10000));
        // At 32 bytes each in memory, a's 100000 elements come to 3.2 MB, over 1 MiB on their own.
        // b fits, c no longer does, and the tiny d still does.
        QTest::newRow("memory of elements") << QStringList{large, small, small, tiny} << mib
                                            << QStringList{"b", "d"} << QStringList{"a", "b", "c", "d"};
    }
    void listing_decodes_within_one_budget()
    {
        QFETCH(QStringList, texts);
        QFETCH(qint64, budget);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, decodable);
        modal_script script;
        temp_database db;
        // Rows are inserted through the SQL console, so their VALUE text reaches the table as
        // given, whether or not it decodes. Names run a, b, c and so on in insertion order.
        for (int i = 0; i < texts.size(); ++i)
            run_sql_query(QString("INSERT INTO GEOMETRY (NAME,VALUE) VALUES('%1', '%2')")
                              .arg(QChar('a' + i))
                              .arg(texts[i]));
        // With the budget only the listed rows come back; without it, every decodable row does.
        QCOMPARE(names_of(load_records("GEOMETRY", budget)), listed);
        QCOMPARE(names_of(load_records("GEOMETRY")), decodable);
        QVERIFY(script.ok());
    }

    void config_defaults_are_stored_once()
    {
        modal_script script;
        temp_database db;
        // Reading with a default stores that default. The row then appears, and a later call with
        // another default still returns 893.
        QCOMPARE(config_rows("SPLIT_B"), 0);
        QCOMPARE(get_config("SPLIT_B", 893), QVariant(893));
        QCOMPARE(config_rows("SPLIT_B"), 1);
        QCOMPARE(get_config("SPLIT_B", 5), QVariant(893));

        // A key read first with no default keeps its invalid value.
        QVERIFY(!get_config("DYNCOL", QVariant()).isValid());
        QCOMPARE(config_rows("DYNCOL"), 1);
        // The stored invalid value wins over the later default "text".
        QVERIFY(!get_config("DYNCOL", "text").isValid());

        // A second set replaces the first value rather than adding a row.
        QVERIFY(set_config("LAST_LOG_DIR", "/logs"));
        QVERIFY(set_config("LAST_LOG_DIR", "/other"));
        QCOMPARE(get_config("LAST_LOG_DIR", QVariant()), QVariant("/other"));
        QVERIFY(script.ok());
    }

    // get_config inside someone else's transaction must neither commit nor end it.
    void get_config_leaves_an_outer_transaction_alone()
    {
        modal_script script;
        temp_database db;
        // Outer transaction opened on the default connection, as another caller would.
        QVERIFY(QSqlDatabase::database().transaction());
        QVERIFY(set_config("SPLIT_A", 100));
        QCOMPARE(get_config("SPLIT_B", 893), QVariant(893));
        // The rollback must undo both the explicit write and the default that get_config stored,
        // showing that get_config committed nothing.
        QVERIFY(QSqlDatabase::database().rollback());
        QCOMPARE(config_rows("SPLIT_A"), 0);
        QCOMPARE(config_rows("SPLIT_B"), 0);
        QVERIFY(script.ok());
    }

    void profile_selection_data()
    {
        QTest::addColumn<QString>("wanted"); // name of the profile asked for
        QTest::addColumn<QString>("current");
        QTest::newRow("named") << "B"
                               << "B";
        QTest::newRow("missing id") << ""
                                    << "A";
        QTest::newRow("empty name") << "empty"
                                    << "A";
    }
    void profile_selection()
    {
        QFETCH(QString, wanted);
        QFETCH(QString, current);
        modal_script script;
        temp_database db;
        // Emptying PROFILE means the ids come from the saves below; the console answers "Empty
        // result." for a statement that yields no rows.
        QVERIFY(run_sql_query("DELETE FROM PROFILE").startsWith("Empty result."));
        // Saving with id -1 creates a profile and returns its new id.
        const QMap<QString, qint32> ids = {{"B", save_profile({"B", -1, {}})},
                                           {"A", save_profile({"A", -1, {}})}};
        // Saving under an existing id returns that same id.
        QCOMPARE(save_profile({"A", ids["A"], {}}), ids["A"]);

        // The "" and "empty" rows both look up names missing from ids and so ask for 999, which
        // does not exist. The selection then falls to A, not to the first-saved B.
        select_profile(ids.value(wanted, 999));
        QCOMPARE(current_profile_id(), ids[current]);
        // The profile actually chosen is remembered, not the id asked for.
        QCOMPARE(get_config("LAST_PROFILE_ID", -1), QVariant(ids[current]));
        QVERIFY(script.ok());
    }

    void empty_profile_table_gets_a_default()
    {
        modal_script script;
        temp_database db;
        // With no profiles left, selecting one must recreate DEFAULT and make it current.
        run_sql_query("DELETE FROM PROFILE");
        select_profile(1);
        const QList<profile_entry> profiles = list_profiles();
        QCOMPARE(profiles.size(), 1);
        QCOMPARE(profiles[0].name, QString("DEFAULT"));
        QCOMPARE(current_profile_id(), profiles[0].id);
        QVERIFY(script.ok());
    }

    void records_are_stored_listed_and_removed()
    {
        modal_script script;
        temp_database db;
        const int b = insert_record("STOREDTABLE", named("b", 1));
        const int a = insert_record("STOREDTABLE", named("a", 2));
        // Ids grow with insertion order.
        QVERIFY(b > 0 && a > b);
        // Rows of another profile are listed too; undecodable rows are not.
        const qint32 other = save_profile({"OTHER", -1, {}});
        // b is moved to another profile and is still expected in the listing.
        run_sql_query(QString("UPDATE STOREDTABLE SET PROFILE = %1 WHERE ID = %2").arg(other).arg(b));
        run_sql_query("INSERT INTO STOREDTABLE (NAME,VALUE) VALUES('c', 'garbage')");
        // d holds a record encoded for GEOMETRY, and the STOREDTABLE listing leaves it out.
        run_sql_query("INSERT INTO STOREDTABLE (NAME,VALUE) VALUES('d', '" +
                      encode_record(named("d", 4), "GEOMETRY") + "')");
        // e carries an unsigned value under "W". Its insert reports success, yet the listing
        // leaves it out.
        settings_record unstored = named("e", 5);
        unstored.set_value("W", 5u);
        QVERIFY(insert_record("STOREDTABLE", unstored) > 0);

        QList<settings_record> records = load_records("STOREDTABLE");
        // a comes first although it was inserted after b, so the listing does not follow insertion
        // order.
        QCOMPARE(names_of(records), (QStringList{"a", "b"}));
        QCOMPARE(records[0].id, a);
        // Each loaded record carries its table name as its tag.
        QCOMPARE(records[0].tag, QString("STOREDTABLE"));
        QCOMPARE(records[0].get_value("V"), QVariant(2));

        settings_record renamed = records[1];
        renamed.name = "z";
        renamed.set_value("V", 9);
        // update_record and delete_record return the id of the row they touched.
        QCOMPARE(update_record("STOREDTABLE", renamed), b);
        QCOMPARE(delete_record("STOREDTABLE", records[0]), a);
        records = load_records("STOREDTABLE");
        QCOMPARE(names_of(records), QStringList{"z"});
        QCOMPARE(records[0].get_value("V"), QVariant(9));
        // Updating stamps the row with the current profile, moving b back from OTHER.
        QCOMPARE(run_sql_query(QString("SELECT PROFILE FROM STOREDTABLE WHERE ID = %1").arg(b)),
                 QString("PROFILE\n-------\n%1\n").arg(current_profile_id()));

        // A missing row is not a failure worth a dialog.
        QCOMPARE(update_record("STOREDTABLE", named("x", 0)), -1);
        QCOMPARE(delete_record("STOREDTABLE", named("x", 0)), -1);
        QVERIFY(load_records("GEOMETRY").isEmpty());
        QVERIFY(script.ok());
    }

    void failed_statement_is_reported()
    {
        modal_script script;
        temp_database db;
        // Dropping the table makes the next insert fail inside the database.
        run_sql_query("DROP TABLE COLORSCALE");
        script.on_answer("error_message", {});
        QCOMPARE(insert_record("COLORSCALE", named("a", 1)), -1);
        QVERIFY(script.ok());
        QCOMPARE(script.seen().size(), 1);
        // The message starts with the failing statement text, followed by the database's error.
        QVERIFY(script.seen()[0].startsWith("INSERT INTO COLORSCALE (NAME,VALUE,PROFILE) VALUES(?,?,?)\n"));
        QVERIFY(script.seen()[0].contains("no such table"));
    }

    void sql_console_text_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("result");
        // Each column is padded to the wider of its header and values, headers are underlined with
        // dashes, and columns are separated by one space.
        QTest::newRow("two columns") << "SELECT ID,NAME FROM PROFILE ORDER BY ID"
                                     << "ID NAME\n-- -------\n1  DEFAULT\n2  X\n";
        QTest::newRow("wide values") << "SELECT 'long value' AS A, 7 AS LONGNAME"
                                     << "A          LONGNAME\n---------- --------\nlong value 7\n";
        QTest::newRow("no rows") << "SELECT * FROM GEOMETRY"
                                 << "Empty result.";
        // Statements without rows, updates included, give the same fixed text.
        QTest::newRow("update") << "UPDATE PROFILE SET NAME = 'Y' WHERE ID = 2"
                                << "Empty result.";
    }
    void sql_console_text()
    {
        QFETCH(QString, statement);
        QFETCH(QString, result);
        modal_script script;
        temp_database db;
        // Profile X is saved as id 2 beside DEFAULT for the rows these statements read.
        QCOMPARE(save_profile({"X", -1, {}}), 2);
        QCOMPARE(run_sql_query(statement), result);
        QVERIFY(script.ok());
    }

    void sql_console_error_is_text_without_dialog()
    {
        modal_script script;
        temp_database db;
        // Console errors come back as text, and script.ok() confirms that no dialog was shown.
        QVERIFY(run_sql_query("SELECT * FROM NOWHERE").contains("no such table"));
        QVERIFY(script.ok());
    }
};

QTEST_GUILESS_MAIN(tst_database)
#include "tst_database.moc"
