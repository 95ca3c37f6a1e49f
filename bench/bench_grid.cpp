// Grid view over a 1,000,000-record x 30-column log: binding (first layout), paint of a
// 1000 x 700 view scrolled to the middle, and relayout on resize; ms per frame.
#include "datalogs/zmdatalog.h"
#include "tables/zmtablewidget.h"
#include "timing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
// Writes a 30-column CSV, loads it into a zmdatalog and times binding it to a zmtablewidget once.
// Painting, scrolling and resizing are then timed per frame through report, which passes a fixed
// frame count to report_frames. The scroll position is set by calling vscrollbar_changed and
// hscrollbar_changed directly, and frames are rendered into an off-screen QImage.
constexpr int record_count = 1'000'000;
constexpr int column_count = 30;
constexpr int frames = 200;

bool write_log(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray text;
    for (int c = 0; c < column_count; ++c)
        text += (c ? ",Channel" : "Channel") + QByteArray::number(c);
    text += '\n';
    // Reserved after the header, at about 7 bytes per value and comma.
    text.reserve(qsizetype(record_count) * column_count * 7);
    for (int r = 0; r < record_count; ++r)
    {
        for (int c = 0; c < column_count; ++c)
        {
            if (c)
                text += ',';
            // For example, r = 0, c = 0 gives 3 % 100000 * 0.01 = 0.03. Values stay between 0.00
            // and 999.99, and the largest product (1e6 * 32) still fits an int.
            text += QByteArray::number(((r + 1) * (c + 3) % 100000) * 0.01, 'f', 2);
        }
        text += '\n';
    }
    return file.write(text) == text.size();
}

template <typename F> void report(const char* label, F&& frame)
{
    report_frames(label, frames, std::forward<F>(frame));
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("grid.csv");
    if (!dir.isValid() || !write_log(path))
    {
        std::fprintf(stderr, "cannot write the log\n");
        return 1;
    }
    zmdatalog log;
    log.set_format(',', 0, 1, false, false, -1, QString());
    if (!log.load_file(path))
    {
        std::fprintf(stderr, "load failed: %s\n", qPrintable(log.get_errors().join("; ")));
        return 1;
    }
    std::printf("log: %d rows x %d columns\n", log.get_row_count(), log.get_column_count());

    zmtablewidget view;
    view.resize(1000, 700);
    view.show();
    QElapsedTimer timer;
    timer.start();
    view.set_model(&log);
    std::printf("%-40s %10.2f ms\n", "bind (first layout)", double(timer.nsecsElapsed()) / 1e6);

    // Frames are rendered into an image so that every repaint really paints, on any platform.
    QImage frame(1007, 705, QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&] { view.render(&frame); };

    // The view starts at the middle row, so painting is measured deep in the log rather than at
    // its top.
    view.vscrollbar_changed(record_count / 2);
    view.hscrollbar_changed(0);
    report("paint, middle rows", [&](int) { paint(); });
    report("scroll one row + paint",
           [&](int i)
           {
               // Each frame moves one row further down from the middle.
               view.vscrollbar_changed(record_count / 2 + i);
               paint();
           });
    // The size toggles by 7 x 5 on each frame, so every frame really changes size. 1007 x 705
    // matches the frame image.
    report("relayout on resize", [&](int i) { view.resize(1000 + i % 2 * 7, 700 + i % 2 * 5); });
    report("resize + paint",
           [&](int i)
           {
               view.resize(1000 + i % 2 * 7, 700 + i % 2 * 5);
               paint();
           });
    return 0;
}
