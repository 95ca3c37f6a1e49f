// Analysis module response: a shown module over a 1,000,000-record log, each change timed from
// its slot to the end of the grid view's next paint.
#include "analysis/zmanalysis.h"
#include "analysis_log.h"
#include "analysismodule/filter_list_dialog.h"
#include "analysismodule/filter_list_widget.h"
#include "analysismodule/module_analyzer.h"
#include "datalogs/zmdatalog.h"
#include "seams/modal_runner.h"
#include "tables/zmtablewidget.h"
#include "timing.h"
#include "workspace/column_button.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <vector>

namespace
{
// Timed samples per measured change; one more, untimed warm-up sample runs first.
constexpr int samples = 15;

// Notes when the grid view has finished a paint.
class paint_clock : public QObject
{
public:
    // Holds a reference, so the timer must outlive this object; in main both live to the end.
    explicit paint_clock(QElapsedTimer& clock) : clock_(clock) {}
    // Nanoseconds on the shared timer at the end of the latest paint; -1 until the first paint.
    qint64 last_paint_end = -1;

protected:
    // Takes over every paint event of the watched widget. Removing itself first lets event() paint
    // without re-entering this filter; it then reinstalls itself and records the time. Returning
    // true keeps the event from being painted a second time.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        watched->removeEventFilter(this);
        // Painted here, inside the same paint cycle, to see when it ends.
        watched->event(event);
        watched->installEventFilter(this);
        last_paint_end = clock_.nsecsElapsed();
        return true;
    }

private:
    QElapsedTimer& clock_;
};

// Answers the filter dialog with a fixed list.
class filter_answer : public modal_handler
{
public:
    // Set by the caller before each click of the filter button.
    QList<analysis_filter> filters;
    // Only a dialog that holds a filter_list_widget is answered: the list is loaded and the dialog
    // is completed as accepted. Any other dialog is rejected. The cast requires such a dialog to
    // be a filter_list_dialog.
    int exec_dialog(QDialog* dialog) override
    {
        if (auto* list = dialog->findChild<filter_list_widget*>())
        {
            list->set_filters(filters);
            static_cast<filter_list_dialog*>(dialog)->complete();
            return QDialog::Accepted;
        }
        return QDialog::Rejected;
    }
    // Other questions get empty answers.
    QVariant answer(const QString&, const QString&) override { return {}; }
    QVariant answer_text(const QString&, const QString&) override { return {}; }
};

// Per-sample milliseconds: the total from the slot to the end of the paint, and the slot's time
// less a direct engine run.
struct figures
{
    std::vector<double> total;
    std::vector<double> module_share;
};
} // namespace

int main(int argc, char* argv[])
{
    // When no platform is set, Qt's offscreen platform lets the module be shown and painted
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("korvane.regression.debug=false"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.csv"));
    if (!write_analysis_log(path))
        return 1;
    zmdatalog log;
    log.set_format(',', 0, 1, false, false, -1, QString());
    if (!log.load_file(path))
        return 1;
    std::printf("loaded %d records\n", log.get_row_count());

    filter_answer answers;
    // Routes the module's modal dialogs to answers instead of showing them; the handler is reset
    // to none before main returns.
    modal_runner::set_handler(&answers);

    module_analyzer module({&log});
    module.resize(1000, 700);
    module.show();
    // The view and the controls are looked up by object name, and each name must exist in the
    // module.
    auto* view = module.findChild<zmtablewidget*>("renderer");
    auto* analysis = static_cast<zmanalysis*>(module.get_model());
    QElapsedTimer clock;
    clock.start();
    paint_clock paints(clock);
    view->installEventFilter(&paints);

    module.apply_layout(even_axis(QStringLiteral("RPM"), 500, 7000, 20),
                        even_axis(QStringLiteral("LOAD"), 10, 100, 20));
    module.findChild<column_button*>("data_selector")->set_column(QStringLiteral("AFR"));
    // Lets the layout and column changes settle and paint before timing begins.
    for (int i = 0; i < 20; ++i)
        app.processEvents();

    // Times one change: slot, then the next paint; the module's share is the slot's time less a
    // direct run of the engine with the same settings.
    auto measure = [&](const char* label, const std::function<void(int)>& change, bool reruns)
    {
        figures f;
        for (int i = 0; i < samples + 1; ++i)
        {
            QCoreApplication::processEvents();
            const qint64 start = clock.nsecsElapsed();
            change(i);
            const qint64 slot_end = clock.nsecsElapsed();
            // Waits until a paint ends after the slot has returned, giving up after two seconds.
            while (paints.last_paint_end < slot_end && clock.nsecsElapsed() - slot_end < 2'000'000'000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            const double total = double(paints.last_paint_end - start) * 1e-6;
            double engine = 0;
            // Only for changes that rerun the analysis: the engine alone is timed on the same log,
            // and the events it leaves are drained so they do not fall into the next sample.
            if (reruns)
            {
                const qint64 engine_start = clock.nsecsElapsed();
                analysis->analyze({&log});
                engine = double(clock.nsecsElapsed() - engine_start) * 1e-6;
                for (int k = 0; k < 5; ++k)
                    QCoreApplication::processEvents();
            }
            if (i == 0)
                continue; // warming
            f.total.push_back(total);
            f.module_share.push_back(double(slot_end - start) * 1e-6 - engine);
        }
        std::printf("%-34s median %7.1f ms   max %7.1f ms   module share median %6.1f ms\n", label,
                    median(f.total), *std::max_element(f.total.begin(), f.total.end()),
                    median(f.module_share));
    };

    auto* min_count = module.findChild<QSpinBox*>("mincount_box");
    auto* lag = module.findChild<QDoubleSpinBox*>("lagfilter_box");
    auto* method = module.findChild<QComboBox*>("mode_box");
    auto* strict = module.findChild<QPushButton*>("cut_btn");
    auto* filters = module.findChild<QPushButton*>("filter_btn");
    auto* value = module.findChild<column_button*>("data_selector");
    auto* average = module.findChild<QPushButton*>("avg_btn");
    auto* least = module.findChild<QPushButton*>("min_btn");

    std::printf("nearest binning, 20x20 RPM x LOAD, AFR:\n");
    // i % 2 switches each control between two settings, so every sample is a real change; Min
    // Count, for example, goes 0, 1, 0, 1.
    measure(
        "Min Count", [&](int i) { min_count->setValue(i % 2); }, true);
    measure(
        "Lag", [&](int i) { lag->setValue(i % 2 ? 2 : 0); }, true);
    // The combo is set back to index 1 afterwards, the state the later measures start from.
    measure(
        "method (nearest / left align)", [&](int i) { method->setCurrentIndex(i % 2 ? 4 : 1); }, true);
    method->setCurrentIndex(1);
    measure(
        "Strict Range", [&](int) { strict->toggle(); }, true);
    // Each click opens the filter dialog, which the handler answers with the list set just before:
    // empty on even samples, two filters on odd ones.
    measure(
        "filters (0 / 2)",
        [&](int i)
        {
            answers.filters.clear();
            if (i % 2)
                answers.filters = {static_filter(QStringLiteral("ECT"), op_greater, 70),
                                   static_filter(QStringLiteral("TPS"), op_less, 90)};
            filters->click();
        },
        true);
    // An empty list is applied again so the later measures run without filters.
    answers.filters.clear();
    filters->click();
    measure(
        "value column (AFR / TPS)",
        [&](int i) { value->set_column(i % 2 ? QStringLiteral("TPS") : QStringLiteral("AFR")); }, true);
    value->set_column(QStringLiteral("AFR"));
    // Display switches do not rerun the engine, so the module share is the whole slot time.
    measure(
        "display (Average / Least)", [&](int i) { (i % 2 ? least : average)->setChecked(true); }, false);
    average->setChecked(true);

    // The combo index is taken from the enum value bilinear_regression.
    method->setCurrentIndex(zmanalysis::bilinear_regression);
    std::printf("bilinear regression:\n");
    measure(
        "Min Count", [&](int i) { min_count->setValue(i % 2); }, true);
    // One engine run outside any slot, to compare with the module share above.
    const qint64 engine_start = clock.nsecsElapsed();
    analysis->analyze({&log});
    std::printf("bilinear engine run alone %.1f ms\n", double(clock.nsecsElapsed() - engine_start) * 1e-6);
    modal_runner::set_handler(nullptr);
    return 0;
}
