/*
 * Writes log texts to files in temporary directories and loads them into new zmdatalog objects
 * under the given load options.
 */
#include "log_fixture.h"

#include "datalogs/zmdatalog.h"

#include <QFile>

log_fixture::log_fixture(const QByteArray& text, const QString& file_name)
    : file_path_(dir_.filePath(file_name))
{
    QFile file(file_path_);
    // A file that cannot be opened, or is only partly written, aborts the whole run through
    // qFatal.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("log_fixture: cannot write %s", qPrintable(file_path_));
}

void apply_format(zmdatalog& log, const datalog_format& format)
{
    log.set_format(format.separator, format.header_line, format.data_line, format.lenient,
                   format.boolean_translation, format.max_line, format.time_column_name);
}

std::unique_ptr<zmdatalog> load_log(const QByteArray& text, const datalog_format& format)
{
    // The fixture and its file last until this function returns, after load_file has run.
    const log_fixture fixture(text);
    auto log = std::make_unique<zmdatalog>();
    apply_format(*log, format);
    log->load_file(fixture.path());
    return log;
}
