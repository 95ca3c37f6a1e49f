#pragma once

#include "datalogs/parse_progress.h"

#include <QProgressDialog>

// The window-modal "Parsing CSV..." dialog with its "Abort" button behind a parse.
// It shows itself only when the parse runs longer than 650 ms; each update lets
// the event loop run so that "Abort" can be pressed.
class parse_progress_dialog : public parse_progress
{
public:
    explicit parse_progress_dialog(qint64 file_size);

    bool was_cancelled() override;
    void set_bytes_read(qint64 total) override;

    QProgressDialog& dialog() { return progress_; }

    // Makes every later parse show this dialog; the program does it once at start-up.
    static void install();

private:
    QProgressDialog progress_;
    int shift_ = 0; // bytes are scaled down by 2^shift so that any file size fits the int range
};
