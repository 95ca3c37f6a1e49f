/*
 * Points the store at a file in a fresh temporary directory while the object lives, then restores
 * the previous path.
 */
#include "temp_database.h"

#include "modal_script.h"
#include "store/database.h"

temp_database::temp_database(bool open) : previous_path_(database_path())
{
    close_database();
    // As the program does: failures show in the store's error dialog.
    set_database_error_handler(&modal_runner::show_error_message);
    set_database_path(path());
    ok_ = dir_.isValid();
    if (ok_ && open)
    {
        // The script lives only for the open call, so its ok() folds any dialog raised there into
        // ok_.
        modal_script script;
        ok_ = open_database() && script.ok();
    }
}

temp_database::~temp_database()
{
    close_database();
    set_database_error_handler({});
    set_database_path(previous_path_);
}

QString temp_database::path() const
{
    return dir_.filePath("database.sqlite");
}
