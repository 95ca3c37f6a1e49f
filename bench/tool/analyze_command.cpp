/*
 * Parses the analyze command line, loads the log, runs one timed zmanalysis pass and prints its
 * cells, seconds and error lines. parse_load_request reads FILE and the load options first, and
 * only what it leaves in other_args goes to parse_analyze_options. Both parsers write their reason
 * into the same error string, which run_analyze prints before returning 2. A refused equation's
 * errors are gathered before the run and joined with the run's own errors, and any error line
 * makes the exit code 1.
 */
#include "analyze_command.h"

#include "load_options.h"

#include "analysis/analysis_filter.h"
#include "analysis/zmanalysis.h"
#include "datalogs/zmdatalog.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cstdio>
#include <optional>

namespace
{
// Everything the command line asks of the analysis, read before the log is loaded.
struct analyze_request
{
    QString value_column;
    table_axis x_axis;
    table_axis y_axis;
    // These defaults stand when an option is absent: nearest-cell method, no lag, no minimum
    // count, no strict range.
    int method = zmanalysis::cell_nearest;
    double lag = 0;
    int minimum_count = 0;
    bool strict_range = false;
    QList<analysis_filter> filters;
    QString display;
    // When unset, set_equation is never called; when given, it is called with the text exactly as
    // typed.
    std::optional<QString> equation;
};

std::optional<double> to_number(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// "B|B|...": increasing breakpoints; the precision is guessed from them.
bool parse_axis(const QString& text, table_axis* axis, QString* error)
{
    // Cleared so that a repeated --x-axis replaces the breakpoints instead of adding to them; the
    // axis name is left alone, so --x may come before or after.
    axis->values.clear();
    // Empty parts are kept, so a doubled or trailing bar gives an empty piece that fails as not a
    // number.
    for (const QString& piece : text.split(QLatin1Char('|')))
    {
        const std::optional<double> value = to_number(piece);
        if (!value)
        {
            *error = QStringLiteral("breakpoint \"%1\" is not a number").arg(piece);
            return false;
        }
        axis->values.append(*value);
    }
    // Checked only after every piece has parsed, so a bad number is reported before a bad order.
    if (!axis->is_increasing())
    {
        *error = QStringLiteral("breakpoints must increase");
        return false;
    }
    axis->guess_precision();
    return true;
}

// "COL OP VALUE": the value is the last word, the operator the longest operator name that
// ends what stands before it, and the column the rest (it may hold blanks).
bool parse_filter(const QString& text, analysis_filter* filter, QString* error)
{
    const QString trimmed = text.trimmed();
    // For "RPM OP 3000" the last blank is at 6, the value is "3000" and the head is "RPM OP"; with
    // no blank at all the index is -1 and mid(0) is the whole text, hence the extra check.
    const qsizetype value_start = trimmed.lastIndexOf(QLatin1Char(' '));
    const std::optional<double> value = to_number(trimmed.mid(value_start + 1));
    if (value_start < 0 || !value)
    {
        *error = QStringLiteral("filter \"%1\" needs COL OP VALUE with a number").arg(text);
        return false;
    }
    const QString head = trimmed.left(value_start).trimmed();
    QString op_name;
    // A key only matches as a separate word because a blank must come before it; when several keys
    // match, the longest one wins, and entries mapped to op_err are skipped.
    for (auto it = filter_operator_map().cbegin(); it != filter_operator_map().cend(); ++it)
    {
        if (it.value() != op_err && it.key().size() > op_name.size() &&
            head.endsWith(QLatin1Char(' ') + it.key()))
            op_name = it.key();
    }
    if (op_name.isEmpty())
    {
        *error = QStringLiteral("filter \"%1\" has no known operator").arg(text);
        return false;
    }
    // The head is trimmed and must hold a blank before the operator, so the column that remains
    // always has at least one character.
    filter->term1_column = head.left(head.size() - op_name.size()).trimmed();
    filter->op = filter_operator_map().value(op_name);
    // The second term is this fixed number, not a column.
    filter->term2_static = true;
    filter->term2_value = *value;
    return true;
}

bool parse_analyze_options(const QStringList& args, analyze_request* request, QString* error)
{
    // Every option takes exactly one value, which the ++i below consumes, so options and values
    // alternate.
    for (int i = 0; i < args.size(); ++i)
    {
        const QString& option = args.at(i);
        // A trailing word with no value fails here, even when it is not a known option.
        if (i + 1 == args.size())
        {
            *error = option + QLatin1String(" needs a value");
            return false;
        }
        const QString value = args.at(++i);
        // Starts true, so options that only store text cannot fail.
        bool ok = true;
        if (option == QLatin1String("--value"))
            request->value_column = value;
        else if (option == QLatin1String("--y"))
            request->y_axis.name = value;
        else if (option == QLatin1String("--x"))
            request->x_axis.name = value;
        else if (option == QLatin1String("--y-axis"))
            ok = parse_axis(value, &request->y_axis, error);
        else if (option == QLatin1String("--x-axis"))
            ok = parse_axis(value, &request->x_axis, error);
        else if (option == QLatin1String("--method"))
            request->method = value.toInt(&ok);
        else if (option == QLatin1String("--lag"))
        {
            const std::optional<double> lag = to_number(value);
            ok = lag.has_value();
            request->lag = lag.value_or(0);
        }
        else if (option == QLatin1String("--min-count"))
            request->minimum_count = value.toInt(&ok);
        else if (option == QLatin1String("--strict"))
        {
            ok = value == QLatin1String("0") || value == QLatin1String("1");
            request->strict_range = value == QLatin1String("1");
        }
        else if (option == QLatin1String("--filter"))
        {
            analysis_filter filter;
            ok = parse_filter(value, &filter, error);
            request->filters.append(filter);
        }
        else if (option == QLatin1String("--display"))
        {
            // The analysis ignores other names, which would quietly print the averages.
            ok = QStringList({"AVG", "MIN", "MAX", "COUNT", "CALC"}).contains(value);
            request->display = value;
        }
        else if (option == QLatin1String("--equation"))
            request->equation = value;
        else
        {
            *error = QStringLiteral("unknown option ") + option;
            return false;
        }
        if (!ok)
        {
            // parse_axis and parse_filter write their own reason; toInt and the other checks do
            // not, so a generic message is used. This works because the error is still empty
            // whenever parsing gets this far.
            if (error->isEmpty())
                *error = QStringLiteral("bad value \"%1\" for %2").arg(value, option);
            return false;
        }
    }
    // The y axis needs both a column and breakpoints; the x axis is optional.
    if (request->value_column.isEmpty() || request->y_axis.name.isEmpty() || request->y_axis.values.isEmpty())
    {
        *error = QStringLiteral("--value, --y and --y-axis are required");
        return false;
    }
    // The x column and the x breakpoints must be given together or left out together.
    if (request->x_axis.name.isEmpty() != request->x_axis.values.isEmpty())
    {
        *error = QStringLiteral("--x and --x-axis go together");
        return false;
    }
    return true;
}

void print_cells(const zmanalysis& analysis)
{
    QByteArray line;
    for (int row = 0; row < analysis.get_row_count(); ++row)
    {
        line.clear();
        for (int col = 0; col < analysis.get_column_count(); ++col)
        {
            if (col > 0)
                line += '\t';
            // An empty cell leaves an empty field between two tabs, so the columns still line up;
            // %.17g prints enough digits to read the same double back.
            if (!analysis.is_cell_empty(row, col))
            {
                char number[32];
                // snprintf returns the count it wrote, which stays below 32 for %.17g, so exactly
                // those characters are appended.
                line.append(number,
                            std::snprintf(number, sizeof number, "%.17g", analysis.get_cell_value(row, col)));
            }
        }
        line += '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    }
}
} // namespace

int run_analyze(const QStringList& args)
{
    load_request load;
    analyze_request request;
    QString error;
    // The options are parsed only after the load request parses; either failure prints the same
    // shared error and returns 2.
    if (!parse_load_request(args, &load, &error) || !parse_analyze_options(load.other_args, &request, &error))
    {
        std::fprintf(stderr, "korvane-bench analyze: %s\n", qPrintable(error));
        return 2;
    }
    // The fit diagnostics would swamp the output and the timing.
    QLoggingCategory::setFilterRules(QStringLiteral("korvane.regression.debug=false"));

    zmdatalog log;
    if (!load_requested_log(load, log))
        return 1;
    // The log is named after the file's base name, so "/data/run1.csv" becomes "run1".
    log.set_log_name(QFileInfo(load.path).baseName());

    zmanalysis analysis;
    analysis.set_axes(request.x_axis, request.y_axis);
    analysis.set_data_column(request.value_column);
    analysis.set_method(request.method);
    analysis.set_lag(request.lag);
    analysis.set_minimum_count(request.minimum_count);
    analysis.set_strict_range(request.strict_range);
    analysis.set_filters(request.filters);
    // Without --display the analysis keeps its own display mode.
    if (!request.display.isEmpty())
        analysis.set_display_mode(request.display);
    // The run empties the error list, so a refused equation's message is kept aside.
    QStringList errors;
    if (request.equation && !analysis.set_equation(*request.equation))
        errors = analysis.get_errors();

    QElapsedTimer timer;
    // The time covers only analyze, not loading, setup or printing.
    timer.start();
    analysis.analyze({&log});
    const double seconds = double(timer.nsecsElapsed()) * 1e-9;

    print_cells(analysis);
    std::printf("seconds %.6f\n", seconds);
    errors += analysis.get_errors();
    print_error_lines(errors);
    // The cells are printed even when there were errors, but any error line still gives exit code
    // 1.
    return errors.isEmpty() ? 0 : 1;
}
