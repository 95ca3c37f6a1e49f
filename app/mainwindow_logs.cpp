// The commands that load logs and edit their dynamic columns.
#include "app/mainwindow_logs.h"

#include "app/mainwindow.h"
#include "datalogmodule/datalog_load_dialog.h"
#include "datalogmodule/dynamic_col_dialog.h"
#include "datalogmodule/module_datalog.h"
#include "datalogs/zmdatalog.h"
#include "seams/modal_runner.h"
#include "seams/shown_name.h"
#include "store/database.h"
#include "store/settings_record.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QScreen>

#include <algorithm>
#include <memory>

namespace
{
const QString last_log_dir_key = QStringLiteral("LAST_LOG_DIR");
// A message names this many dropped dynamic columns of a log and counts the rest.
constexpr qsizetype named_columns = 20;

QStringList choose_log_files()
{
    QFileDialog dialog(nullptr, QStringLiteral("Select log file"),
                       get_config(last_log_dir_key, QVariant()).toString());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (modal_runner::exec(&dialog) != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

// The file name without directory and without everything from its first dot on;
// a name that starts with its dot keeps it whole.
QString log_name_of(const QString& path)
{
    const QFileInfo info(path);
    const QString base = info.baseName();
    return base.isEmpty() ? info.fileName() : base;
}

// The state of the window while logs load: a wait cursor, the "Loading logs..."
// progress with its "Stop" button, and the main window's controls disabled so no
// second command runs against a half-loaded workspace. All of it is undone on
// every way out, before anything else is shown.
class loading_session
{
public:
    loading_session(QWidget* controls, int file_count)
        : controls_(controls),
          progress_(QStringLiteral("Loading logs..."), QStringLiteral("Stop"), 0, file_count)
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        controls->setEnabled(false);
        progress_.setWindowModality(Qt::NonModal);
        progress_.setMinimumDuration(250);
        progress_.show();
        // The loader's own progress opens at the centre of the screen: keep "Stop"
        // above it, where it can still be reached while a file parses.
        const QRect screen = progress_.screen()->availableGeometry();
        progress_.move(screen.center().x() - progress_.width() / 2,
                       std::max(screen.top(), screen.center().y() - 2 * progress_.frameGeometry().height()));
    }
    ~loading_session()
    {
        progress_.close();
        if (controls_)
            controls_->setEnabled(true);
        QGuiApplication::restoreOverrideCursor();
    }
    loading_session(const loading_session&) = delete;
    loading_session& operator=(const loading_session&) = delete;

    // False once "Stop" was pressed.
    bool announce(int index, const QString& name)
    {
        progress_.setValue(index);
        progress_.setLabelText(QStringLiteral("Loading ") + name);
        return !progress_.wasCanceled();
    }

private:
    QPointer<QWidget> controls_;
    QProgressDialog progress_;
};

// What one load command did.
struct loaded_logs
{
    QStringList failures; // an entry per file that failed
    // Events run between files: a module added early is not kept past its deletion.
    QList<QPointer<module>> modules;
};

// Loads the files in order with the accepted options, each log with the dynamic
// columns that fit `value_budget`, adding one module per loaded log.
loaded_logs load_logs(MainWindow& window, const QStringList& paths, const datalog_load_dialog& options,
                      const dyncol_list& columns, qint64 value_budget)
{
    loaded_logs loaded;
    loading_session session(window.centralWidget(), int(paths.size()));
    for (int i = 0; i < paths.size(); ++i)
    {
        const QString& path = paths.at(i);
        const QString name = log_name_of(path);
        if (!session.announce(i, name))
            break;
        auto log = std::make_unique<zmdatalog>();
        log->set_log_name(name);
        options.apply_format(*log, false);
        // Input too, so "Stop" can be pressed between files; the disabled controls
        // keep it away from the rest of the window.
        QCoreApplication::processEvents();
        if (!log->load_file(path))
        {
            loaded.failures.append(path + QStringLiteral(":\n") + log->get_errors().join(QLatin1Char('\n')));
            continue;
        }
        log->reload_dynamic_columns(columns, value_budget);
        auto* added = new module_datalog(std::move(log), name);
        loaded.modules.append(added);
        window.add_module(added);
    }
    return loaded;
}

// The first names and a count of the rest: a thousand names would not fit a screen.
QString listed_names(const QStringList& names)
{
    QStringList listed;
    for (const QString& name : names.first(std::min(names.size(), named_columns)))
        listed.append(shown_name(name));
    if (names.size() > named_columns)
        listed.append(QStringLiteral("and %1 more").arg(names.size() - named_columns));
    return listed.join(QStringLiteral(", "));
}

// What the last dynamic-column pass over the logs of these modules left out, by the
// names the module list shows; empty when nothing was.
QString dropped_columns_text(const QList<module*>& log_modules, const dyncol_list& columns,
                             qint64 value_budget)
{
    QStringList lines;
    for (const module* m : log_modules)
        if (const auto* log = qobject_cast<const zmdatalog*>(m->get_model()))
            if (!log->get_dropped_dynamic_columns().isEmpty())
                lines.append(shown_name(m->get_name()) + QStringLiteral(": ") +
                             listed_names(log->get_dropped_dynamic_columns()));
    if (!lines.isEmpty())
        lines.append(QStringLiteral("A log holds at most %1 dynamic values (columns times records).")
                         .arg(value_budget));
    if (columns.was_cut() && !log_modules.isEmpty())
        lines.append(dyncol_cut_text());
    if (lines.isEmpty())
        return {};
    return QStringLiteral("Some dynamic columns were left out:\n") + lines.join(QLatin1Char('\n'));
}
} // namespace

dyncol_list load_dynamic_columns()
{
    dyncol_list columns;
    settings_record record;
    if (decode_record(record, get_config(QStringLiteral("DYNCOL"), QVariant()).toString(),
                      QStringLiteral("DYNCOL")))
        columns.from_record(record);
    return columns;
}

void MainWindow::on_datalog_btn_clicked()
{
    const QStringList paths = choose_log_files();
    if (paths.isEmpty())
        return;
    set_config(last_log_dir_key, QFileInfo(paths.first()).absolutePath());

    datalog_load_dialog options(paths.first());
    if (modal_runner::exec(&options) != QDialog::Accepted)
        return;

    const dyncol_list columns = load_dynamic_columns();
    const loaded_logs loaded = load_logs(*this, paths, options, columns, dyncol_value_budget_);
    // One box for the whole command.
    QStringList texts;
    if (!loaded.failures.isEmpty())
        texts.append(QStringLiteral("Some logs were not loaded.  Errors below:\n") +
                     loaded.failures.join(QLatin1Char('\n')));
    QList<module*> still_loaded;
    for (const QPointer<module>& m : loaded.modules)
        if (m)
            still_loaded.append(m);
    const QString dropped = dropped_columns_text(still_loaded, columns, dyncol_value_budget_);
    if (!dropped.isEmpty())
        texts.append(dropped);
    if (!texts.isEmpty())
        show_error(texts.join(QStringLiteral("\n\n")));
}

void MainWindow::on_dynamic_col_btn_clicked()
{
    const QList<zmdatalog*> loaded = get_datalogs();
    if (loaded.isEmpty())
    {
        show_error(QStringLiteral("This feature requires logs to be loaded to acquire column names."));
        return;
    }
    // A log closed while the dialog is open is passed over.
    const QList<QPointer<zmdatalog>> logs(loaded.begin(), loaded.end());

    dyncol_list columns = load_dynamic_columns();
    {
        dynamic_col_dialog dialog(loaded, &columns);
        if (modal_runner::exec(&dialog) != QDialog::Accepted)
            return;
    }

    // Shows progress only: the loop processes no events, so its button does nothing.
    QProgressDialog progress;
    progress.setWindowModality(Qt::NonModal);
    progress.setMaximum(int(logs.size()));
    progress.show();
    for (int i = 0; i < logs.size(); ++i)
    {
        progress.setValue(i);
        if (logs.at(i))
            logs.at(i)->reload_dynamic_columns(columns, dyncol_value_budget_);
    }
    set_config(QStringLiteral("DYNCOL"), encode_record(columns.to_record(), QStringLiteral("DYNCOL")));
    progress.close();
    const QString dropped =
        dropped_columns_text(get_modules_of_kind(module_kind::datalog), columns, dyncol_value_budget_);
    if (!dropped.isEmpty())
        show_error(dropped);
}
