#pragma once

#include <QString>

// What a widget lays out of a name that came from outside (a log header, an XDF file, a
// record): the name, or when it is longer than the layout budget its start and an
// ellipsis. Qt lays text out in time linear in its length, so a name of millions of
// characters froze every widget that showed it. Only what is shown is cut: the name
// itself stays whole wherever it is data.
QString shown_name(const QString& name);
