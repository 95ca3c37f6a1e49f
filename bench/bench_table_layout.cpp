// Table layout speed: Auto Layout over three logs of 1,000,000 records x 30 columns; an
// XDF of ~12,000 tables read and listed against a bare XML pass over it; filter keystrokes;
// a paste of the axis budget into an axis box.
#include "datalogs/zmdatalog.h"
#include "seams/budgets.h"
#include "seams/modal_runner.h"
#include "store/database.h"
#include "tablelayout/axis_configurator_widget.h"
#include "tablelayout/import_xdf_dialog.h"
#include "tablelayout/table_config_dialog.h"
#include "tablelayout/xdf_reader.h"
#include "timing.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{
// Runs three benchmarks, picked by the first command-line argument (xdf, layout or paste) or all
// of them when none is given, against a settings database kept in a temporary directory.
// bench_auto_layout loads one random log three times and times the autosize button of
// table_config_dialog. bench_xdf compares a bare QXmlStreamReader pass, parse_xdf and a full read
// through import_xdf_dialog, then times filter keystrokes. bench_axis_paste pastes text at and one
// line past budgets::axis_text_breakpoints. Widgets are reached through findChild by object name,
// and measure keeps the fastest of its runs.
constexpr int record_count = 1000000;
constexpr int column_count = 30;
constexpr int xdf_tables = 12000;

bool write_log(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The fixed seed makes every run write the same log.
    QRandomGenerator random(7);
    QByteArray block = "RPM";
    for (int c = 1; c < column_count; ++c)
        block += ",C" + QByteArray::number(c);
    block += '\n';
    for (int r = 0; r < record_count; ++r)
    {
        // RPM is an integer from 800 to 6799; the other channels run from -50.0 to 149.9 in steps
        // of 0.1.
        block += QByteArray::number(800 + random.bounded(6000));
        for (int c = 1; c < column_count; ++c)
            block += ',' + QByteArray::number(random.bounded(2000) / 10.0 - 50.0, 'f', 1);
        block += '\n';
        // The buffer is flushed once it passes 1 MiB, so the whole file is never held in memory at
        // once.
        if (block.size() > (1 << 20))
        {
            file.write(block);
            block.clear();
        }
    }
    return file.write(block) == block.size();
}

// For example, step 500 and i = 3 give the label value 1500.00.
QByteArray xdf_axis(char id, const char* units, int count, int step)
{
    QByteArray xml = QByteArray("    <XDFAXIS id=\"") + id + "\" uniqueid=\"0x0\">\n" +
                     "      <EMBEDDEDDATA mmedelementsizebits=\"8\" mmedmajorstridebits=\"0\" />\n" +
                     "      <units>" + units + "</units>\n      <indexcount>" + QByteArray::number(count) +
                     "</indexcount>\n";
    for (int i = 0; i < count; ++i)
        xml += "      <LABEL index=\"" + QByteArray::number(i) + "\" value=\"" +
               QByteArray::number(i * step) + ".00\" />\n";
    return xml + "    </XDFAXIS>\n";
}

// Returns the XML it wrote, or an empty array if opening or writing fails; bench_xdf tests for
// that. Titles cycle through words, so t = 9 gives "Timing Map 9", and uniqueid is t in hex, so t
// = 26 gives 0x1a.
QByteArray write_xdf(const QString& path)
{
    static const char* const words[] = {"Fuel", "Timing", "Boost", "Idle",
                                        "Cam",  "Lambda", "Knock", "Torque"};
    QByteArray xml =
        "<!-- generated -->\n<XDFFORMAT version=\"1.60\">\n  <XDFHEADER>\n    <deftitle>Bench</deftitle>\n"
        "  </XDFHEADER>\n";
    for (int t = 0; t < xdf_tables; ++t)
    {
        xml += "  <XDFTABLE uniqueid=\"0x" + QByteArray::number(t, 16) + "\" flags=\"0x0\">\n    <title>" +
               words[t % 8] + " Map " + QByteArray::number(t) + "</title>\n" + xdf_axis('x', "RPM", 16, 500) +
               xdf_axis('y', "Load", 12, 10) + xdf_axis('z', "ms", 1, 1) + "  </XDFTABLE>\n";
    }
    xml += "</XDFFORMAT>\n";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size())
        return {};
    return xml;
}

// Runs `body` a few times; the fastest run in ms (the machine is shared: the fastest run is
// the one least disturbed).
double measure(int runs, const std::function<void()>& body)
{
    std::vector<double> ms;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i)
    {
        timer.start();
        body();
        ms.push_back(double(timer.nsecsElapsed()) * 1e-6);
    }
    // min_element needs a non-empty vector, so runs must be at least 1.
    return *std::min_element(ms.begin(), ms.end());
}

// Picks the generated file in the file dialog.
class file_answer : public modal_handler
{
public:
    // exec_dialog returns 0 and answer returns path for any question, so the file dialog never
    // waits and the generated file is always the one picked.
    explicit file_answer(const QString& file) : path(file) {}
    int exec_dialog(QDialog*) override { return 0; }
    QVariant answer(const QString&, const QString&) override { return path; }
    QString path;
};

void bench_auto_layout(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("layout.csv"));
    if (!write_log(path))
        return;
    // Three logs loaded on their own, so that none reads memory another has just read.
    zmdatalog first;
    zmdatalog second;
    zmdatalog third;
    for (zmdatalog* log : {&first, &second, &third})
    {
        if (!log->load_file(path))
            return;
    }
    // RPM and C17 match columns that write_log puts in the header. The single-breakpoint axes are
    // only a starting layout that autosize replaces.
    table_config_dialog dialog({&first, &second, &third});
    dialog.set_axes(table_axis(QStringLiteral("RPM"), 0, {0}), table_axis(QStringLiteral("C17"), 0, {0}));
    QPushButton* button = dialog.findChild<QPushButton*>(QStringLiteral("autosize_btn"));
    // There are nine clicks and the fastest is kept; the chosen axes are printed cut to 40
    // characters.
    const double ms = measure(9, [&] { button->click(); });
    std::printf("Auto Layout, 3 logs x %d records x %d columns   fastest %.1f ms   X %s   Y %s\n",
                record_count, column_count, ms, qPrintable(dialog.get_x_axis().to_text().left(40)),
                qPrintable(dialog.get_y_axis().to_text().left(40)));
}

void bench_xdf(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("big.xdf"));
    const QByteArray xml = write_xdf(path);
    if (xml.isEmpty())
        return;
    file_answer answer(path);
    // The handler must be in place before the button is clicked. It is set back to null after the
    // rounds, so later dialogs don't receive this path.
    modal_runner::set_handler(&answer);
    import_xdf_dialog dialog;
    dialog.show();
    QPushButton* button = dialog.findChild<QPushButton*>(QStringLiteral("xdf_btn"));
    QListWidget* list = dialog.findChild<QListWidget*>(QStringLiteral("parameter_list"));
    // Taken in turns, so that a busy spell of the machine hits all three alike.
    double bare = 1e300;
    double parsed = 1e300;
    double listed = 1e300;
    for (int round = 0; round < 9; ++round)
    {
        // Reading every token without acting on it sets the floor that parsed and listed are
        // compared against; ratio is listed divided by bare.
        bare = std::min(bare, measure(1,
                                      [&]
                                      {
                                          QFile file(path);
                                          file.open(QIODevice::ReadOnly);
                                          QXmlStreamReader reader(file.readAll());
                                          while (!reader.atEnd())
                                              reader.readNext();
                                      }));
        parsed = std::min(parsed, measure(1,
                                          [&]
                                          {
                                              QFile file(path);
                                              file.open(QIODevice::ReadOnly);
                                              QXmlStreamReader reader(file.readAll());
                                              // The result of parse_xdf is dropped, because only
                                              // its time counts.
                                              parse_xdf(reader);
                                          }));
        listed = std::min(listed, measure(1,
                                          [&]
                                          {
                                              button->click();
                                              // Draining events inside the timed body counts work
                                              // that the click only queued.
                                              QApplication::processEvents();
                                          }));
    }
    modal_runner::set_handler(nullptr);
    std::printf(
        "XDF %.1f MB, %d tables listed   bare XML pass %.1f ms   parsed %.1f ms   read and listed %.1f ms   "
        "ratio %.2f\n",
        xml.size() / 1e6, list->count(), bare, parsed, listed, listed / bare);

    QLineEdit* filter = dialog.findChild<QLineEdit*>(QStringLiteral("filter_box"));
    filter->setFocus();
    std::vector<double> keystrokes;
    QElapsedTimer timer;
    for (int round = 0; round < 3; ++round)
    {
        filter->clear();
        // Each round clears the box and types 11 characters, so three rounds give 33 samples.
        for (QChar c : QStringLiteral("fuel map 11"))
        {
            // The key code is 0 with the character given as text, so the line edit inserts that
            // character.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            timer.start();
            QApplication::sendEvent(filter, &press);
            QApplication::processEvents();
            keystrokes.push_back(double(timer.nsecsElapsed()) * 1e-6);
        }
    }
    // Counts the items still visible under the final filter text "fuel map 11".
    int shown = 0;
    for (int i = 0; i < list->count(); ++i)
        shown += list->item(i)->isHidden() ? 0 : 1;
    std::printf("filter keystroke over %d items   median %8.2f ms   max %8.2f ms   (%d shown at the end)\n",
                list->count(), median(keystrokes), *std::max_element(keystrokes.begin(), keystrokes.end()),
                shown);
}
// The axis budget pasted into the X box as one line per breakpoint, as a column copied
// from a spreadsheet arrives, and then the text past the budget by one line.
void bench_axis_paste()
{
    table_config_dialog dialog;
    dialog.set_axes(table_axis(QStringLiteral("X"), 0, {0, 1}), table_axis(QStringLiteral("Y"), 0, {0, 1}));
    dialog.show();
    QPlainTextEdit* box = dialog.findChild<axis_configurator_widget*>(QStringLiteral("xaxis_config"))
                              ->findChild<QPlainTextEdit*>(QStringLiteral("layout_arbitrary_edit"));
    QLabel* status = dialog.findChild<axis_configurator_widget*>(QStringLiteral("xaxis_config"))
                         ->findChild<QLabel*>(QStringLiteral("warning_label"));
    // The first pass pastes exactly the budget and the second pastes one line more, so the status
    // label can be compared between the two.
    for (int lines : {int(budgets::axis_text_breakpoints), int(budgets::axis_text_breakpoints) + 1})
    {
        QString text;
        // Allows about 8 characters per line for the number and newline.
        text.reserve(qsizetype(lines) * 8);
        for (int i = 0; i < lines; ++i)
            text += QString::number(i) + QLatin1Char('\n');
        QGuiApplication::clipboard()->setText(text);
        box->setFocus();
        const double ms = measure(1,
                                  [&]
                                  {
                                      // Selecting everything first makes each paste replace the
                                      // box rather than append to it.
                                      box->selectAll();
                                      // A Ctrl+V key event goes through the edit's own paste
                                      // handling, as a real paste would.
                                      QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
                                      QApplication::sendEvent(box, &paste);
                                      QApplication::processEvents();
                                  });
        std::printf("paste of %d lines into an axis box   %.1f ms   status \"%s\"\n", lines, ms,
                    qPrintable(status->text()));
    }
}
} // namespace

int main(int argc, char* argv[])
{
    // Offscreen is the default only when no platform is set, so the benches also run without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // The import remembers its directory in the settings database: keep it in the temp dir.
    set_database_path(dir.filePath(QStringLiteral("database.sqlite")));
    // Returns 1 if the database can't be opened, before any benchmark runs.
    if (!open_database())
        return 1;
    // value(1) is empty when no argument is given, which selects all three benchmarks.
    const QString only = app.arguments().value(1);
    if (only.isEmpty() || only == QLatin1String("xdf"))
        bench_xdf(dir);
    if (only.isEmpty() || only == QLatin1String("layout"))
        bench_auto_layout(dir);
    if (only.isEmpty() || only == QLatin1String("paste"))
        bench_axis_paste();
    close_database();
    return 0;
}
