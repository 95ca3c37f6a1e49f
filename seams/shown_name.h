#pragma once

#include <QString>

class QAbstractButton;
class QFontMetrics;

// What a widget lays out of a name that came from outside (a log header, an XDF file, a
// record): the name, or when it is longer than the layout budget its start and an
// ellipsis. Qt lays text out in time linear in its length, so a name of millions of
// characters froze every widget that showed it. Only what is shown is cut: the name
// itself stays whole wherever it is data.
QString shown_name(const QString& name);

// What a widget that sizes itself to its text (a button, a label) shows of a name: the
// shown name, elided to a width that leaves room for the rest of a dialog on any
// screen. Even cut, a name of 1,000 characters is several screens wide.
QString fitted_name(const QString& name, const QFontMetrics& metrics);

// Shows a name on a button as fitted_name(); the tooltip carries the shown name.
void show_name_on(QAbstractButton* button, const QString& name);
