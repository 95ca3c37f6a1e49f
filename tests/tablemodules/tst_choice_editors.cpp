/*
 * Tests interpolation_dialog and lookup_config_widget by finding their children by object name and
 * checking texts, enabled states and the values the getters report. The form tests only read a
 * freshly built widget. The answer tests show the dialog, click its buttons with the mouse, and
 * compare method, algorithm, tail and the packed options from get_choice. lookup_config_widget is
 * also driven through set_config, to check that get_config returns what was set and that the
 * matching buttons are checked.
 */
#include "tablemodules/interpolation_dialog.h"
#include "tablemodules/lookup_config_widget.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace
{
template <typename T> T* part(QWidget& parent, const QString& name)
{
    // In a debug build, Q_ASSERT stops at the lookup that names a missing child, instead of at its
    // first use.
    T* widget = parent.findChild<T*>(name);
    Q_ASSERT(widget);
    return widget;
}

// On the indicator, which every style counts as a hit however wide the button is.
void click_radio(QWidget& parent, const QString& name)
{
    auto* button = part<QRadioButton>(parent, name);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// The form test and the warning test both use this text; disable_interpolation appends its warning
// lines to it.
const QString intro = "You are changing the layout of a table that contains static cell data.  "
                      "Please choose what to do with that data.";
} // namespace

class tst_choice_editors : public QObject
{
    Q_OBJECT

private slots:
    void interpolation_form()
    {
        interpolation_dialog dialog;
        QCOMPARE(dialog.windowTitle(), QString("Interpolation"));
        // The intro is long, so the label must wrap rather than widen the dialog.
        QCOMPARE(part<QLabel>(dialog, "label")->text(), intro);
        QVERIFY(part<QLabel>(dialog, "label")->wordWrap());
        QCOMPARE(part<QGroupBox>(dialog, "method_group")->title(), QString("Method"));
        QCOMPARE(part<QGroupBox>(dialog, "algorithm_group")->title(), QString("Algorithm"));
        QCOMPARE(part<QGroupBox>(dialog, "tail_group")->title(), QString("Tail"));
        const QList<QPair<QString, QString>> texts = {{"interpolate_btn", "Interpolate"},
                                                      {"clear_btn", "Clear All Data"},
                                                      {"clear_mismatch_btn", "Clear Mismatching"},
                                                      {"overwrite_btn", "Overwrite"},
                                                      {"algo_bilinear_btn", "(Bi)linear"},
                                                      {"algo_bicubic_btn", "Spline"},
                                                      {"neighbour_btn", "Nearest neighbour"},
                                                      {"continue_2", "Continue"},
                                                      {"zero_btn", "Null"}};
        for (const auto& [name, text] : texts)
            QCOMPARE(part<QRadioButton>(dialog, name)->text(), text);
        // Clear Mismatching and Spline are already disabled on a fresh dialog, before any answer
        // is chosen.
        QVERIFY(!part<QRadioButton>(dialog, "clear_mismatch_btn")->isEnabled());
        QVERIFY(!part<QRadioButton>(dialog, "algo_bicubic_btn")->isEnabled());
        QCOMPARE(part<QPushButton>(dialog, "cancel_btn")->text(), QString("Cancel"));
        QCOMPARE(part<QPushButton>(dialog, "accept_btn")->text(), QString("Accept"));
        // Accept is the default button, so Return accepts the dialog.
        QVERIFY(part<QPushButton>(dialog, "accept_btn")->isDefault());
    }

    // Clicks in order, optionally after disable_interpolation, then Accept.
    void interpolation_answer_data()
    {
        // disabled asks for disable_interpolation before the dialog is shown, and clicks names the
        // radio buttons to press in order.
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<int>("tail");
        QTest::addColumn<quint64>("options");
        QTest::addColumn<bool>("groups_enabled");

        // Nothing is clicked, so method, algorithm and tail are all 0, the options are 0, and the
        // groups stay enabled.
        QTest::newRow("untouched") << false << QStringList() << 0 << 0 << 0 << quint64(0) << true;
        // The expected options put the tail above bit 32 and the algorithm in the low bits: a Null
        // tail gives 1 << 32, which is 4294967296.
        QTest::newRow("null tail") << false << QStringList{"zero_btn"} << 0 << 0 << 1 << (quint64(1) << 32)
                                   << true;
        QTest::newRow("nearest neighbour")
            << false << QStringList{"neighbour_btn"} << 0 << 2 << 0 << quint64(2) << true;
        // Overwrite, method 3, disables both groups, but the options still carry the
        // nearest-neighbour algorithm and the Null tail chosen before: (1 << 32) | 2 is
        // 4294967298.
        QTest::newRow("overwrite keeps the last algorithm and tail")
            << false << QStringList{"neighbour_btn", "zero_btn", "overwrite_btn"} << 3 << 2 << 1
            << ((quint64(1) << 32) | 2) << false;
        // Clear is clicked first; choosing Interpolate afterwards must enable the algorithm and
        // tail groups again.
        QTest::newRow("interpolate again enables the groups")
            << false << QStringList{"clear_btn", "interpolate_btn"} << 0 << 0 << 0 << quint64(0) << true;
        // A disabled dialog already reports method 1, which is Clear, with its groups disabled,
        // before anything is clicked.
        QTest::newRow("disabled") << true << QStringList() << 1 << 0 << 0 << quint64(0) << false;
        QTest::newRow("disabled, overwrite")
            << true << QStringList{"overwrite_btn"} << 3 << 0 << 0 << quint64(0) << false;
    }

    void interpolation_answer()
    {
        QFETCH(bool, disabled);
        QFETCH(QStringList, clicks);
        QFETCH(int, method);
        QFETCH(int, algorithm);
        QFETCH(int, tail);
        QFETCH(quint64, options);
        QFETCH(bool, groups_enabled);

        interpolation_dialog dialog;
        // disable_interpolation runs before show, as it would before the dialog opens.
        if (disabled)
            dialog.disable_interpolation();
        dialog.show();
        // Mouse clicks only reach the buttons once the window is exposed and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (const QString& name : clicks)
            click_radio(dialog, name);
        QTest::mouseClick(part<QPushButton>(dialog, "accept_btn"), Qt::LeftButton);

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.method(), method);
        QCOMPARE(dialog.algorithm(), algorithm);
        QCOMPARE(dialog.tail(), tail);
        QCOMPARE(dialog.get_choice().options(), options);
        QCOMPARE(part<QGroupBox>(dialog, "algorithm_group")->isEnabled(), groups_enabled);
        QCOMPARE(part<QGroupBox>(dialog, "tail_group")->isEnabled(), groups_enabled);
        // Interpolate stays disabled for the whole dialog once disable_interpolation has been
        // called.
        QCOMPARE(part<QRadioButton>(dialog, "interpolate_btn")->isEnabled(), !disabled);
    }

    void interpolation_warning_and_cancel()
    {
        interpolation_dialog dialog;
        dialog.disable_interpolation();
        // Two warning lines are appended after a newline, and the intro stays in front of them.
        QCOMPARE(part<QLabel>(dialog, "label")->text(),
                 intro + "\nDue to incomplete table data, interpolation is not reliable.\n"
                         "To use interpolation, please cancel and fill all missing data.");
        // With interpolation disabled, Clear All Data starts checked, so an immediate Accept
        // clears the data.
        QVERIFY(part<QRadioButton>(dialog, "clear_btn")->isChecked());

        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(part<QPushButton>(dialog, "cancel_btn"), Qt::LeftButton);
        // Cancel rejects the dialog, whatever is checked at that moment.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void lookup_form()
    {
        lookup_config_widget widget;
        QCOMPARE(part<QLabel>(widget, "label")->text(), QString("Mode:"));
        QCOMPARE(part<QLabel>(widget, "label_2")->text(), QString("Tail:"));
        const QList<QPair<QString, QString>> texts = {{"mode_neighbour", "Neighbour"},
                                                      {"mode_linear", "Linear"},
                                                      {"tail_continue", "Linear"},
                                                      {"tail_flat", "Flat"},
                                                      {"tail_null", "Null"}};
        for (const auto& [name, text] : texts)
        {
            // Both the mode and the tail are picked with checkable push buttons rather than radio
            // buttons.
            QCOMPARE(part<QPushButton>(widget, name)->text(), text);
            QVERIFY(part<QPushButton>(widget, name)->isCheckable());
        }
        // A fresh widget reports linear mode with a flat tail.
        const lookup_config fresh = widget.get_config();
        QCOMPARE(fresh.mode, lookup_mode::linear);
        QCOMPARE(fresh.tail, lookup_tail::flat);
    }

    void lookup_round_trip_data()
    {
        // The button columns pair mode 0 with Neighbour and mode 1 with Linear, and tail 0 with
        // Continue, 1 with Flat and 2 with Null.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("tail");
        QTest::addColumn<QString>("mode_button");
        QTest::addColumn<QString>("tail_button");
        QTest::newRow("neighbour, null") << 0 << 2 << "mode_neighbour"
                                         << "tail_null";
        QTest::newRow("neighbour, continue") << 0 << 0 << "mode_neighbour"
                                             << "tail_continue";
        QTest::newRow("linear, flat") << 1 << 1 << "mode_linear"
                                      << "tail_flat";
        QTest::newRow("linear, continue") << 1 << 0 << "mode_linear"
                                          << "tail_continue";
    }

    // Set away from the form's state first, so a set_config that checks nothing fails.
    void lookup_round_trip()
    {
        QFETCH(int, mode);
        QFETCH(int, tail);
        QFETCH(QString, mode_button);
        QFETCH(QString, tail_button);

        lookup_config_widget widget;
        // This first call picks a mode and a tail that the row does not expect: linear unless the
        // row wants mode 1, and a flat tail only when the row wants tail 2, otherwise a Null tail.
        widget.set_config({mode == 0 ? lookup_mode::linear : lookup_mode::nearest,
                           tail == 2 ? lookup_tail::flat : lookup_tail::null_value});
        const lookup_config config{lookup_mode(mode), lookup_tail(tail)};
        widget.set_config(config);
        QVERIFY(part<QPushButton>(widget, mode_button)->isChecked());
        QVERIFY(part<QPushButton>(widget, tail_button)->isChecked());
        QCOMPARE(widget.get_config(), config);
    }

    void lookup_buttons_are_exclusive()
    {
        lookup_config_widget widget;
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QTest::mouseClick(part<QPushButton>(widget, "mode_neighbour"), Qt::LeftButton);
        QTest::mouseClick(part<QPushButton>(widget, "tail_continue"), Qt::LeftButton);
        // Checking Neighbour and Continue must uncheck Linear and Flat, which were the defaults.
        QVERIFY(!part<QPushButton>(widget, "mode_linear")->isChecked());
        QVERIFY(!part<QPushButton>(widget, "tail_flat")->isChecked());
        // Clicking Continue yields lookup_tail::extrapolate, and Neighbour yields
        // lookup_mode::nearest.
        QCOMPARE(widget.get_config(), (lookup_config{lookup_mode::nearest, lookup_tail::extrapolate}));
    }
};

QTEST_MAIN(tst_choice_editors)
#include "tst_choice_editors.moc"
