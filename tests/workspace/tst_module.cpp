/*
 * Tests the module base class, its list entry and error box, and how module_container_widget
 * stacks modules. Ids come from one counter that lasts for the whole process, so the id test must
 * run before any other test creates a module. fake_module supplies the concrete modules.
 * modal_script answers the modal dialog that show_error opens and records what that dialog showed.
 */
#include "fake_module.h"
#include "modal_script.h"
#include "workspace/module_container_widget.h"

#include <QListWidget>
#include <QMessageBox>
#include <QSignalSpy>
#include <QtTest>

class tst_module : public QObject
{
    Q_OBJECT
private slots:
    // Must run first: it sees the process's first modules.
    void ids_start_at_11_and_are_never_reused()
    {
        // The counter starts at 10 and is incremented before each use, so the first two modules
        // get 11 and 12.
        auto* first = new fake_module(module_kind::table, false, "a");
        auto* second = new fake_module(module_kind::table, false, "b");
        QCOMPARE(first->get_id(), 11u);
        QCOMPARE(second->get_id(), 12u);
        QCOMPARE(first->get_list_item()->data(Qt::UserRole).value<quint32>(), 11u);
        // Deleting modules does not give their ids back, so the next module gets 13, not 11.
        delete second;
        delete first;
        fake_module third(module_kind::table, false, "c");
        QCOMPARE(third.get_id(), 13u);
    }

    void empty_name_reads_not_configured()
    {
        fake_module m(module_kind::datalog, false, "log");
        QSignalSpy spy(&m, &module::name_changed);
        // An empty name is stored as "Not Configured.", and name_changed still fires, carrying the
        // replacement text.
        m.set_name(QString());
        QCOMPARE(m.get_name(), QString("Not Configured."));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QString("Not Configured."));
        m.set_name("run 2");
        QCOMPARE(m.get_list_item()->text(), QString("run 2"));
        QCOMPARE(spy.at(1).at(0).toString(), QString("run 2"));
    }

    void base_answers_undetermined_without_model()
    {
        // This local subclass overrides only clone, so kind, model and name all come from the base
        // class defaults.
        struct bare : module
        {
            module* clone() const override { return nullptr; }
        } m;
        QCOMPARE(m.get_kind(), module_kind::undetermined);
        QCOMPARE(m.get_model(), nullptr);
        QCOMPARE(m.get_name(), QString("Not Configured."));
    }

    void icon_comes_from_the_resources()
    {
        fake_module m(module_kind::datalog, false, "log");
        // set_icon adds the resource folder in front of the file name. A file that does not exist
        // would give a null icon.
        m.set_icon("document_icon&16.png");
        QVERIFY(!m.get_icon().isNull());
        QCOMPARE(m.get_icon().pixmap(16, 16).size(), QSize(16, 16));
    }

    void dependants_are_kept_once_but_copied_as_they_are()
    {
        fake_module a(module_kind::datalog, false, "a");
        fake_module b(module_kind::table, false, "b");
        fake_module c(module_kind::graph, false, "c");
        a.add_dependant(&b);
        // Adding b again through the id overload is ignored, so the list stays [b, c].
        a.add_dependant(b.get_id());
        a.add_dependant(&c);
        QCOMPARE(a.get_dependants(), (QList<quint32>{b.get_id(), c.get_id()}));
        b.add_dependant(c.get_id());
        // copy_dependants appends without checking for duplicates: b's [c] plus a's [b, c] gives
        // [c, b, c].
        b.copy_dependants(&a);
        QCOMPARE(b.get_dependants(), (QList<quint32>{c.get_id(), b.get_id(), c.get_id()}));
    }

    void deleting_takes_the_entry_out_of_the_list()
    {
        QListWidget list;
        auto* m = new fake_module(module_kind::table, false, "t");
        list.addItem(m->get_list_item());
        QCOMPARE(list.count(), 1);
        // The module destructor deletes its list item, and deleting the item removes it from the
        // QListWidget.
        delete m;
        QCOMPARE(list.count(), 0);
    }

    void show_error_is_a_warning_titled_error()
    {
        modal_script script;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        // The lambda reads the box's icon and title before it returns Ok as the dialog's result.
        script.on_dialog(
            [&](QDialog* d)
            {
                auto* box = qobject_cast<QMessageBox*>(d);
                icon = box->icon();
                title = box->windowTitle();
                return int(QMessageBox::Ok);
            });
        module::show_error("bad axis");
        QVERIFY2(script.ok(), qPrintable(script.failure()));
        QCOMPARE(script.seen(), QStringList{"bad axis"});
        QCOMPARE(icon, QMessageBox::Warning);
        QCOMPARE(title, QString("Error"));
    }

    void container_stacks_visible_modules_in_adoption_order()
    {
        module_container_widget display;
        display.resize(500, 700);
        // This child is not a module, so get_modules and the layout both skip it.
        QWidget stranger(&display); // not a module: ignored
        fake_module a(module_kind::table, false, "a"), b(module_kind::table, false, "b"),
            c(module_kind::table, false, "c"), d(module_kind::table, false, "d");
        for (module* m : {&a, &b, &c, &d})
            display.adopt_module(m);
        // adopt_module hides each module, so none is visible until show_modules is called.
        QVERIFY(a.isHidden());
        QCOMPARE(display.get_modules(), (QList<module*>{&a, &b, &c, &d}));

        // The order of the list given does not matter.
        display.show_modules({&d, &b, &a});
        // Visible modules come in child order, which is adoption order, not the order of the list
        // passed in.
        QCOMPARE(display.get_visible_modules(), (QList<module*>{&a, &b, &d}));
        QVERIFY(c.isHidden());
        // There is one column and three visible modules, so each row is 700 / 3 = 233 high and the
        // rows start at y 0, 233 and 466.
        QCOMPARE(a.geometry(), QRect(0, 0, 500, 233));
        QCOMPARE(b.geometry(), QRect(0, 233, 500, 233));
        QCOMPARE(d.geometry(), QRect(0, 466, 500, 233));

        display.show();
        QVERIFY(QTest::qWaitForWindowExposed(&display));
        display.resize(400, 300);
        // The resize triggers resizeEvent, which lays out again: 300 / 3 = 100 per row, so d, the
        // third module, sits at y 200.
        QCOMPARE(d.geometry(), QRect(0, 200, 400, 100));

        display.show_modules({});
        QVERIFY(display.get_visible_modules().isEmpty());
        // With nothing visible, calculate_layout returns early and leaves every geometry as it
        // was.
        QCOMPARE(d.geometry(), QRect(0, 200, 400, 100)); // hidden modules keep their place
    }
};

QTEST_MAIN(tst_module)
#include "tst_module.moc"
