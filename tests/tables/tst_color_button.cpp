/*
 * Checks that a color_button paints nothing but its colour, with no text and no focus frame, and
 * that it repaints as soon as set_color is called. paint_counter is installed as an event filter
 * to count Paint events, and colors_of collects the distinct pixels of a grab.
 */
#include "tables/color_button.h"

#include <QtTest>

namespace
{
// Counts the paint events a widget receives.
class paint_counter : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // Returning false lets the button still receive and handle every event.
        return false;
    }
};

// The colours found in the image, each once.
QSet<QRgb> colors_of(const QImage& image)
{
    QSet<QRgb> colors;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colors.insert(image.pixel(x, y));
    return colors;
}
} // namespace

class tst_color_button : public QObject
{
    Q_OBJECT
private slots:
    void shows_only_its_colour()
    {
        color_button button;
        // A new button has no colour yet.
        QVERIFY(!button.get_color().isValid());
        button.setText("text never shown");
        button.resize(60, 24);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        // Focus is given so that any focus indication would appear in the grabbed pixels.
        button.setFocus();

        paint_counter counter;
        button.installEventFilter(&counter);
        button.set_color(QColor(141, 220, 137));
        QVERIFY(counter.count > 0); // at once, not on the next pass of the event loop
        QCOMPARE(button.get_color(), QColor(141, 220, 137));
        // The whole grab holds one colour, so neither the text nor any focus mark is drawn.
        QCOMPARE(colors_of(button.grab().toImage()), QSet<QRgb>{qRgb(141, 220, 137)});

        button.set_color(QColor("#CCCCCC"));
        QCOMPARE(colors_of(button.grab().toImage()), QSet<QRgb>{qRgb(204, 204, 204)});
    }
};

QTEST_MAIN(tst_color_button)
#include "tst_color_button.moc"
