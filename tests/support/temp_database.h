#pragma once

#include <QString>
#include <QTemporaryDir>

// A settings database in a fresh temporary directory, for tests.
//
// While it lives, the store's database path points at "database.sqlite" inside
// its own temporary directory, so no test ever touches the file beside the
// executable. With `open` (the default) it also opens the database, which
// creates the schema, the "DEFAULT" profile and selects it; check ok().
// Construct it with open = false to build a fixture file at path() first and
// then call open_database() yourself.
//
// On destruction it closes the database, removes the default connection and
// restores the previous path; the directory and the file go with it.
//
//     temp_database db;
//     QVERIFY(db.ok());
//     set_config("SPLIT_A", 300);
class temp_database
{
public:
    explicit temp_database(bool open = true);
    ~temp_database();
    temp_database(const temp_database&) = delete;
    temp_database& operator=(const temp_database&) = delete;

    // The database file (it may not exist yet).
    QString path() const;
    // False when the directory could not be made or opening failed (any error
    // dialog raised while opening is answered, never left hanging).
    bool ok() const { return ok_; }

private:
    QTemporaryDir dir_;
    QString previous_path_;
    bool ok_ = false;
};
