#pragma once

#include "datalogs/datalog_format.h"

#include <QString>
#include <QStringList>

class zmdatalog;

// FILE and the load options every command takes:
// FILE [--tab] [--header N] [--data N] [--lenient] [--bool] [--time NAME]
struct load_request
{
    QString path;
    datalog_format format;
    QStringList other_args; // what the command itself must read, in order
};

// False, with the reason in *error, for a missing FILE or a bad option value.
bool parse_load_request(const QStringList& args, load_request* request, QString* error);

// Loads through the real load_file; a failure prints the log's "error" lines.
bool load_requested_log(const load_request& request, zmdatalog& log);

void print_error_lines(const QStringList& errors);
