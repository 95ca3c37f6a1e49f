#include "modal_fixture.h"

#include <QtTest>

void modal_fixture::open_modals(database with)
{
    if (with == database::temporary)
    {
        db_ = std::make_unique<temp_database>();
        QVERIFY(db_->ok());
    }
    script_ = std::make_unique<modal_script>();
}

void modal_fixture::close_modals()
{
    // Taken first so that a failed check still uninstalls the script, then closes the
    // database, before the next test opens its own.
    const std::unique_ptr<temp_database> db = std::move(db_);
    const std::unique_ptr<modal_script> script = std::move(script_);
    if (!script)
        return; // init() failed and said so
    QVERIFY2(script->ok(), qPrintable(script->failure()));
    QVERIFY2(script->pending() == 0,
             qPrintable(QStringLiteral("%1 queued answer(s) never used").arg(script->pending())));
}
