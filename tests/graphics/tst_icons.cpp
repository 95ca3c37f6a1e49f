/*
 * Checks the 16-pixel icon set. Each name from names() is turned into a resource path by path()
 * and loaded as a QImage, which must exist, measure 16x16 and hold more than one distinct pixel
 * value. A second test converts every icon to ARGB32 and keys a hash by its raw pixel bytes, so
 * two pixel-identical icons fail with both names in the message. The data-driven test runs once
 * per name; the duplicate test walks all names in one pass.
 */
#include <QImage>
#include <QSet>
#include <QtTest>

// Every icon the program asks for is compiled in, is 16x16, and actually shows something.
class tst_icons : public QObject
{
    Q_OBJECT
private:
    // The icon names under test. Both tests iterate this list, so an entry added here is checked
    // for loading, size, content and uniqueness.
    static QStringList names()
    {
        return {"save_icon",
                "3x3_grid_icon",
                "3x3_grid_2_icon",
                "2x2_grid_icon",
                "document_icon",
                "doc_export_icon",
                "clipboard_copy_icon",
                "clipboard_past_icon",
                "clipboard_cut_icon",
                "calc_icon",
                "box_icon",
                "arrow_two_head_2_icon",
                "arrow_left_icon",
                "share_icon",
                "filter_icon",
                "delete_icon",
                "cancel_icon",
                "checkmark_icon",
                "round_checkmark_icon",
                "chart_line_icon",
                "chart_line_2_icon",
                "trash_icon",
                "star_icon",
                "sq_plus_icon",
                "playback_rew_icon",
                "playback_ff_icon",
                "pencil_icon",
                "brush_icon",
                "monitor_icon",
                "list_num_icon",
                "inject_icon",
                "download_icon",
                "cursor_drag_arrow_icon",
                "cursor_drag_arrow_2_icon",
                "cursor_V_split_icon",
                "cursor_H_split_icon",
                "clip_icon",
                "chat_bubble_message_square_icon",
                "brackets_icon",
                "br_prev_icon",
                "br_next_icon",
                "balance_icon",
                "attention_icon",
                "app_window_shell_icon",
                "align_just_icon"};
    }
    // Builds the Qt resource path from the name: "save_icon" gives
    // ":/graphics/cc_16/save_icon&16.png". The leading colon makes QImage read from compiled-in
    // resources rather than disk.
    static QString path(const QString& name) { return ":/graphics/cc_16/" + name + "&16.png"; }

private slots:

    void loads_as_a_drawn_16x16_image_data()
    {
        QTest::addColumn<QString>("name");
        // One row per icon, named after the icon so a failure names the file.
        for (const QString& name : names())
            QTest::newRow(qPrintable(name)) << name;
    }
    void loads_as_a_drawn_16x16_image()
    {
        QFETCH(QString, name);
        QImage image(path(name));
        QVERIFY2(!image.isNull(), qPrintable(path(name)));
        QCOMPARE(image.size(), QSize(16, 16));
        // Converting to one fixed format makes colour values comparable whatever format the file
        // was stored in.
        image = image.convertToFormat(QImage::Format_ARGB32);
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                colours.insert(image.pixel(x, y));
        // A blank or single-colour image leaves one entry in the set and fails here.
        QVERIFY2(colours.size() > 1, "a single flat colour");
    }

    void no_two_icons_alike()
    {
        QHash<QByteArray, QString> seen;
        for (const QString& name : names())
        {
            // A missing icon gives a null image with no bytes, so two missing icons would also
            // collide with each other here.
            const QImage image = QImage(path(name)).convertToFormat(QImage::Format_ARGB32);
            // The raw pixel buffer becomes the hash key; equal keys mean pixel-identical images.
            const QByteArray pixels(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
            QVERIFY2(!seen.contains(pixels), qPrintable(name + " looks the same as " + seen.value(pixels)));
            // Inserted after the check so that the message can name the earlier icon with the same
            // pixels.
            seen.insert(pixels, name);
        }
    }
};

// No GUI application object is needed, since QImage loads and converts without a display.
QTEST_GUILESS_MAIN(tst_icons)
#include "tst_icons.moc"
