#pragma once

#include "modal_script.h"
#include "temp_database.h"

#include <memory>

// Every modal a test raises answered by `script_`, over a temporary database unless
// the test needs none. A test class derives from it beside QObject, calls
// open_modals() in init() and close_modals() in cleanup(), once whatever may still
// raise a modal is gone.
class modal_fixture
{
protected:
    enum class database
    {
        temporary,
        none
    };

    // The database first, so that the script sits above the one it opens with.
    void open_modals(database with = database::temporary);
    // Checks that every modal was expected and that every queued answer was used: an
    // answer left over means a dialog the test counted on never came. Script and
    // database go even when a check fails.
    void close_modals();

    std::unique_ptr<temp_database> db_;
    std::unique_ptr<modal_script> script_;
};
