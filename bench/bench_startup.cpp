// Start-up of the main window up to its first painted frame: creating the window (settings,
// data.xml's first screenful of channels in rows), showing it and painting the tree, with a
// data.xml of 500 channels x 51 articles against an empty one. Runs on the offscreen
// platform. all_rows_ms tells when the last channel's row was there.

#include <benchmark/benchmark.h>

#ifdef ZORVANE_HAS_MAIN_WINDOW

#include "bench/uBigStore.h"
#include "decode/dmRss1Decoder.h"
#include "settings/dm.h"
#include "store/dmDesktop.h"
#include "ui/browser/uWebEngineEnv.h"
#include "ui/main/frmRssMain.h"

#include <QApplication>
#include <QElapsedTimer>

#include <memory>

namespace {

using bench::TProgramFolder;

class TPaintProbe : public QObject {
public:
    bool Painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            Painted = true;
        return false;
    }
};

void BM_StartupToFirstPaint(benchmark::State& state)
{
    const int channels = static_cast<int>(state.range(0));
    TProgramFolder folder(channels);
    double createMs = 0, showMs = 0, allRowsMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        TRSS1Decoder decoder;
        TDesktop desktop;
        TData data;
        auto window = std::make_unique<TfRssMain>(decoder, desktop, data);
        const qint64 created = timer.nsecsElapsed();
        TPaintProbe probe;
        window->RssTree->viewport()->installEventFilter(&probe);
        window->show();
        // One pass over the pending events at a time: the pass that painted the tree returns
        // once that frame is complete (a pass given a time would go on with the rows that
        // data.xml's load still adds).
        while (!probe.Painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        const qint64 painted = timer.nsecsElapsed();
        createMs += created / 1e6;
        showMs += (painted - created) / 1e6;

        state.PauseTiming();
        while (window->ChannelLoadRunning())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        allRowsMs += timer.nsecsElapsed() / 1e6;
        if (window->Reading->ChannelCount() != channels)
            state.SkipWithError("not every channel got its row");
        window->RssTree->viewport()->removeEventFilter(&probe);
        window.reset(); // without a close: nothing is saved
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["create_ms"] = createMs / static_cast<double>(state.iterations());
    state.counters["show_paint_ms"] = showMs / static_cast<double>(state.iterations());
    state.counters["all_rows_ms"] = allRowsMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StartupToFirstPaint)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The start page must not leave this machine: point the maker's site at a closed port.
    if (qEnvironmentVariableIsEmpty("ZORVANE_SITE_BASE"))
        qputenv("ZORVANE_SITE_BASE", "http://127.0.0.1:9");
    browser::PrepareWebEngineEnvironment(browser::TWebEngineUse::Test);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#else

// Built without the main window (core-only builds): nothing to measure.
static void BM_StartupToFirstPaint(benchmark::State& state)
{
    state.SkipWithError("this build has no main window");
    for (auto _ : state) {
    }
}
BENCHMARK(BM_StartupToFirstPaint);
BENCHMARK_MAIN();

#endif
