/*
 * Reads FILE and the load options shared by every command into a load_request, passing all other
 * words through in order for the command to read. It then hands that format to a zmdatalog before
 * load_file, and prints the log's errors when the load fails.
 */
#include "load_options.h"

#include "datalogs/zmdatalog.h"

#include <cstdio>

namespace
{
// args.value past the end gives an empty string, which toInt rejects, so a missing number fails
// like a bad one; *index is left on the value, and the caller's loop steps past it.
bool take_int(const QStringList& args, int* index, int* value, QString* error)
{
    const QString option = args.at(*index);
    bool ok = false;
    *value = args.value(++*index).toInt(&ok);
    if (!ok)
        *error = option + QLatin1String(" needs a whole number");
    return ok;
}
} // namespace

bool parse_load_request(const QStringList& args, load_request* request, QString* error)
{
    // FILE must come first and must not look like an option.
    if (args.isEmpty() || args.first().startsWith(QLatin1String("--")))
    {
        *error = QStringLiteral("FILE missing");
        return false;
    }
    request->path = args.first();
    datalog_format& format = request->format;
    for (int i = 1; i < args.size(); ++i)
    {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--tab"))
            format.separator = '\t';
        else if (arg == QLatin1String("--lenient"))
            format.lenient = true;
        else if (arg == QLatin1String("--bool"))
            format.boolean_translation = true;
        else if (arg == QLatin1String("--header"))
        {
            if (!take_int(args, &i, &format.header_line, error))
                return false;
        }
        else if (arg == QLatin1String("--data"))
        {
            if (!take_int(args, &i, &format.data_line, error))
                return false;
        }
        else if (arg == QLatin1String("--time"))
        {
            if (i + 1 == args.size())
            {
                *error = QStringLiteral("--time needs a column name");
                return false;
            }
            format.time_column_name = args.at(++i);
        }
        else
            request->other_args.append(arg);
    }
    return true;
}

bool load_requested_log(const load_request& request, zmdatalog& log)
{
    const datalog_format& format = request.format;
    // No option sets max_line, so it keeps the datalog_format default.
    log.set_format(format.separator, format.header_line, format.data_line, format.lenient,
                   format.boolean_translation, format.max_line, format.time_column_name);
    if (log.load_file(request.path))
        return true;
    print_error_lines(log.get_errors());
    return false;
}

void print_error_lines(const QStringList& errors)
{
    for (const QString& error : errors)
        std::printf("error %s\n", error.toUtf8().constData());
}
