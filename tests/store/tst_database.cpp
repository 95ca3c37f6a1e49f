#include "modal_script.h"
#include "store/database.h"
#include "temp_database.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace
{
QStringList table_names()
{
    QStringList tables = QSqlDatabase::database().tables();
    tables.sort();
    return tables;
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
        QCOMPARE(table_names(), (QStringList{"ANALYSIS", "COLORSCALE", "CONFIG", "GEOMETRY", "GRAPH2D",
                                             "PROFILE", "STOREDTABLE"}));
        QCOMPARE(get_config("VERSION", -1), QVariant(21));
        const QList<profile_entry> profiles = list_profiles();
        QCOMPARE(profiles.size(), 1);
        QCOMPARE(profiles[0].name, QString("DEFAULT"));
        QCOMPARE(current_profile_id(), profiles[0].id);
        QCOMPARE(get_config("LAST_PROFILE_ID", -1), QVariant(profiles[0].id));
        QCOMPARE(get_config("SPLIT_A", 271), QVariant(271));
        QVERIFY(script.ok());
    }
};

QTEST_GUILESS_MAIN(tst_database)
#include "tst_database.moc"
