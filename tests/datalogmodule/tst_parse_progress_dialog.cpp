/*
 * Tests parse_progress_dialog, the progress window used while a log is parsed. It is built from a
 * byte total, and totals beyond the int range are scaled down to fit the dialog. It reports
 * cancellation from its QProgressDialog. During a real zmdatalog load, clicking Abort makes the
 * load fail with a cancel error and leaves the log unloaded. The dialog maker is installed before
 * the tests and cleared after them.
 */
#include "datalogmodule/parse_progress_dialog.h"
#include "datalogs/zmdatalog.h"
#include "log_pipe.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>

class tst_parse_progress_dialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { parse_progress_dialog::install(); }
    void cleanupTestCase() { set_parse_progress_maker({}); }
    void progress_dialog_setup();
    void abort_stops_the_load();
};

void tst_parse_progress_dialog::progress_dialog_setup()
{
    // A 5000-byte total becomes the dialog maximum directly. The dialog has no parent and appears
    // only after 650 ms, so short parses never show it.
    parse_progress_dialog progress(5000);
    QProgressDialog& dialog = progress.dialog();
    QCOMPARE(dialog.labelText(), "Parsing CSV...");
    QCOMPARE(dialog.findChild<QPushButton*>()->text(), "Abort");
    QCOMPARE(dialog.windowModality(), Qt::WindowModal);
    QCOMPARE(dialog.minimumDuration(), 650);
    QCOMPARE(dialog.maximum(), 5000);
    QVERIFY(dialog.parent() == nullptr);
    progress.set_bytes_read(4096);
    QCOMPARE(dialog.value(), 4096);
    QVERIFY(!progress.was_cancelled());
    // Cancelling through the QProgressDialog is what was_cancelled reports.
    dialog.cancel();
    QVERIFY(progress.was_cancelled());

    // A file beyond the int range is scaled to fit.
    parse_progress_dialog huge(qint64(6) << 30);
    QVERIFY(huge.dialog().maximum() > 0);
    huge.set_bytes_read(qint64(3) << 30);
    QCOMPARE(huge.dialog().value() * 2, huge.dialog().maximum());
}

void tst_parse_progress_dialog::abort_stops_the_load()
{
    // A load that lasts until it is aborted: once its dialog is up, each block
    // lets events run, and the click lands.
    QByteArray records;
    // 512 records of 21 bytes each, about 10.7 KB after the header, give the load enough blocks to
    // show its dialog and receive the click.
    for (int i = 0; i < 512; ++i)
        records += "1234.5,2345.6,3456.7\n";
    const log_pipe pipe({"a,b,c\n"}, 0, records);
    QString seen;
    when_parse_progress_shows(this,
                              [&seen]
                              {
                                  // The progress dialog has no parent, so it is searched for among
                                  // the top-level widgets and the visible one's only push button
                                  // is clicked.
                                  for (QWidget* widget : QApplication::topLevelWidgets())
                                  {
                                      auto* dialog = qobject_cast<QProgressDialog*>(widget);
                                      if (dialog && dialog->isVisible())
                                      {
                                          seen = dialog->labelText();
                                          QTest::mouseClick(dialog->findChild<QPushButton*>(),
                                                            Qt::LeftButton);
                                      }
                                  }
                              });
    zmdatalog log;
    // load_file returns false once aborted, and the test expects the label seen in the running
    // dialog to be the same one checked above.
    QVERIFY(!log.load_file(pipe.path()));
    QCOMPARE(seen, "Parsing CSV...");
    QCOMPARE(log.get_errors(), (QStringList{"Operation was cancelled.", "General parser error"}));
    // -1 rows and columns is how a log with no completed load reports its size.
    QCOMPARE(log.get_row_count(), -1);
    QCOMPARE(log.get_column_count(), -1);
}

QTEST_MAIN(tst_parse_progress_dialog)
#include "tst_parse_progress_dialog.moc"
