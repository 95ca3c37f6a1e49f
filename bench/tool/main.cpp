/*
 * Picks the command from the first argument and passes the remaining arguments to load or analyze;
 * anything else prints the usage line and returns 2, the same code the commands use for bad
 * arguments.
 */
#include "analyze_command.h"
#include "load_command.h"

#include <QCoreApplication>

#include <cstdio>

// Command-line measurement tool: `korvane-bench load FILE ...`, `korvane-bench analyze FILE ...`.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Drops the program name.
    const QStringList args = app.arguments().mid(1);
    const QString command = args.value(0);
    if (command == QLatin1String("load"))
        return run_load(args.mid(1));
    if (command == QLatin1String("analyze"))
        return run_analyze(args.mid(1));
    std::fprintf(stderr, "usage: korvane-bench load|analyze FILE [options]\n");
    return 2;
}
