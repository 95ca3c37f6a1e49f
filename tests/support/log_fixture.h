#pragma once

#include "datalogs/datalog_format.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class zmdatalog;

// A log text written to a file in a temporary directory of its own; both go with the
// fixture.
class log_fixture
{
public:
    explicit log_fixture(const QByteArray& text, const QString& file_name = QStringLiteral("log.csv"));

    QString path() const { return file_path_; }

private:
    QTemporaryDir dir_;
    QString file_path_;
};

// Gives the log these load options (set_format).
void apply_format(zmdatalog& log, const datalog_format& format);

// A new log loaded from `text` under `format`, whether the load succeeded or not
// (see get_errors). Unless the test installs a parse-progress maker, as the program
// does at start-up, the load shows nothing and needs no widget application.
std::unique_ptr<zmdatalog> load_log(const QByteArray& text, const datalog_format& format = {});
