/*
 * Drives pastes into a plain_text_box and a QLineEdit by four routes: Ctrl+V, Shift+Insert, the
 * standard context menu's Paste action and a middle click. Each row builds a fresh box, shows and
 * focuses it, then pastes with the clipboard emptied and expects the text unchanged. It then puts
 * "42" on the clipboard, or on the selection for a middle click, pastes again and expects the text
 * to appear. The helpers pick the widget kind by qobject_cast and treat anything that is not a
 * QPlainTextEdit as a QLineEdit.
 */
#include "empty_clipboard.h"
#include "seams/plain_text_box.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>

#include <memory>

// The input route a row uses. Q_DECLARE_METATYPE below lets it sit in a test data column.
enum class paste_way
{
    keys,
    shift_insert,
    context_menu,
    middle_click
};
Q_DECLARE_METATYPE(paste_way)

// Every way of pasting into every kind of text box the program has, with nothing on the
// clipboard: nothing happens. With text there, the text arrives.
class tst_plain_text_box : public QObject
{
    Q_OBJECT

    static void paste(QWidget* box, paste_way way)
    {
        // A text box takes the mouse in its viewport.
        QWidget* target = box;
        QWidget* mouse_target = target;
        if (auto* text = qobject_cast<QPlainTextEdit*>(box))
            mouse_target = text->viewport();
        switch (way)
        {
        case paste_way::keys:
            QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
            break;
        case paste_way::shift_insert:
            QTest::keyClick(target, Qt::Key_Insert, Qt::ShiftModifier);
            break;
        case paste_way::context_menu:
        {
            std::unique_ptr<QMenu> menu;
            // The menu is built fresh and owned by the unique_ptr, so it is deleted when this case
            // ends.
            if (auto* text = qobject_cast<QPlainTextEdit*>(box))
                menu.reset(text->createStandardContextMenu());
            else
                menu.reset(qobject_cast<QLineEdit*>(target)->createStandardContextMenu());
            // The line edit's actions carry no object names.
            for (QAction* action : menu->actions())
                if (action->text().remove(QLatin1Char('&')).startsWith(QLatin1String("Paste")))
                    action->trigger(); // as if chosen, enabled or not
            break;
        }
        case paste_way::middle_click:
            // The click lands at (5, 5), inside the widget. Where the clipboard has no selection,
            // the test skips this route before getting here.
            QTest::mouseClick(mouse_target, Qt::MiddleButton, {}, QPoint(5, 5));
            break;
        }
    }

    static std::unique_ptr<QWidget> make_box(const QString& kind)
    {
        if (kind == QLatin1String("text box"))
            return std::make_unique<plain_text_box>();
        return std::make_unique<QLineEdit>(); // also inside every spin box
    }

    static QString text_of(QWidget* box)
    {
        if (auto* text = qobject_cast<QPlainTextEdit*>(box))
            return text->toPlainText();
        return qobject_cast<QLineEdit*>(box)->text();
    }

private slots:
    void paste_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<paste_way>("way");
        // Four routes for each of two kinds give eight rows, named like "line edit, Ctrl+V".
        for (const char* kind : {"text box", "line edit"})
        {
            QTest::addRow("%s, Ctrl+V", kind) << QString(kind) << paste_way::keys;
            QTest::addRow("%s, Shift+Insert", kind) << QString(kind) << paste_way::shift_insert;
            QTest::addRow("%s, context menu", kind) << QString(kind) << paste_way::context_menu;
            QTest::addRow("%s, middle click", kind) << QString(kind) << paste_way::middle_click;
        }
    }
    void paste()
    {
        QFETCH(QString, kind);
        QFETCH(paste_way, way);
        // Middle-click paste reads the selection clipboard, which not every platform provides.
        if (way == paste_way::middle_click && !QGuiApplication::clipboard()->supportsSelection())
            QSKIP("No selection to paste from on this platform.");
        std::unique_ptr<QWidget> box = make_box(kind);
        box->show();
        // Key and mouse events need an exposed, focused window to reach the widget.
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        box->activateWindow();
        box->setFocus();
        // Used as the baseline, so the empty paste is judged against whatever the widget starts
        // with.
        const QString before = text_of(box.get());

        // With nothing to paste, every route must leave the text untouched.
        empty_clipboard();
        paste(box.get(), way);
        QCOMPARE(text_of(box.get()), before);

        // The middle click reads the selection and the other routes read the clipboard, so the
        // text is put where the route looks.
        const QClipboard::Mode mode =
            way == paste_way::middle_click ? QClipboard::Selection : QClipboard::Clipboard;
        QGuiApplication::clipboard()->setText(QStringLiteral("42"), mode);
        paste(box.get(), way);
        // Checks containment rather than equality, which allows for text already in the box.
        QVERIFY2(text_of(box.get()).contains(QLatin1String("42")), qPrintable(text_of(box.get())));
    }
};

QTEST_MAIN(tst_plain_text_box)
#include "tst_plain_text_box.moc"
