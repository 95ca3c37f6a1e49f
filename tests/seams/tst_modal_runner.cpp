/*
 * Tests modal_runner against a modal_script. Scripted answers are consumed in order by a message
 * box and a file dialog, and seen() records each modal's text or title. A modal with no scripted
 * answer returns a rejection at once and marks the script failed with the error text.
 */
#include "modal_script.h"

#include <QMessageBox>
#include <QtTest>

// The modal seam itself: answers in order, and never hangs on a surprise.
class tst_modal : public QObject
{
    Q_OBJECT
private slots:
    void answers_in_order()
    {
        modal_script script;
        script.on_dialog(press_button(QMessageBox::Yes));
        script.on_answer("open_files", QStringList{"a.csv"});
        QMessageBox box(QMessageBox::Question, "t", "Delete?", QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(modal_runner::exec(&box), int(QMessageBox::Yes));
        QCOMPARE(modal_runner::get_open_file_names(nullptr, "Open", {}, {}), QStringList{"a.csv"});
        QCOMPARE(script.seen(), (QStringList{"Delete?", "Open"}));
        QVERIFY(script.ok());
        QCOMPARE(script.pending(), 0);
    }
    void unexpected_modal_fails_instead_of_hanging()
    {
        modal_script script;
        QDialog dialog;
        // No answer is queued, so exec returns Rejected instead of blocking.
        QCOMPARE(modal_runner::exec(&dialog), int(QDialog::Rejected));
        modal_runner::show_error_message("boom");
        QVERIFY(!script.ok());
        QVERIFY(script.failure().contains("boom"));
    }
};

QTEST_MAIN(tst_modal)
#include "tst_modal_runner.moc"
