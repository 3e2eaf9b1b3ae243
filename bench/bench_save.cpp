// Saving the large store (500 channels x 51 articles, about 9.4 MB) while the main window
// runs: the longest pass of the window's event loop while a save runs, timed by a 0 ms
// timer that fires on every pass. Two ways of saving:
//   OnWindowThread: the close's save (SaveChannels), all of it on the window's thread;
//   AfterChanges:   the save after a change (DataChanged), which copies the channels on the
//                   window's thread, a slice per pass, and encodes and writes the copies on
//                   a thread of its own.
// longest_frame_cpu_ms is the window thread's own CPU time in that pass (the machine may
// be shared); save_ms is the time from the request to the written file; copy_ms is the
// time to copy every channel at once. Runs offscreen.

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
#include <QTimer>

#include <time.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr int Channels = 500;
constexpr qint64 SaveBoundMs = 120000;
constexpr qint64 SettleMs = 3000;

double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Fires on every pass of the event loop and keeps the longest time between two passes.
class TFrameProbe {
public:
    TFrameProbe()
    {
        FTimer.setInterval(0);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { pass(); });
    }

    void Start()
    {
        LongestMs = LongestCpuMs = 0;
        FClock.start();
        FLastMs = 0;
        FLastCpuMs = ThreadCpuMs();
        FTimer.start();
    }
    void Stop() { FTimer.stop(); }

    double LongestMs = 0;
    double LongestCpuMs = 0;

private:
    void pass()
    {
        const double now = FClock.nsecsElapsed() / 1e6;
        const double cpu = ThreadCpuMs();
        if (now - FLastMs > LongestMs) {
            LongestMs = now - FLastMs;
            LongestCpuMs = cpu - FLastCpuMs;
        }
        FLastMs = now;
        FLastCpuMs = cpu;
    }

    QTimer FTimer;
    QElapsedTimer FClock;
    double FLastMs = 0;
    double FLastCpuMs = 0;
};

class TSaveBench {
public:
    TSaveBench() : FFolder(Channels)
    {
        FWindow = std::make_unique<TfRssMain>(FDecoder, FDesktop, FData);
        FWindow->show();
        while (FWindow->ChannelLoadRunning())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        FWindow->ScheduleTimer->stop();
        // The start page and the first paints are done before anything is measured.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < SettleMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    ~TSaveBench()
    {
        FWindow.reset(); // without the close: the data.xml of the benchmark is thrown away
        QCoreApplication::processEvents();
    }

    TfRssMain& Window() { return *FWindow; }

    // Runs the event loop with the probe from the request until ended() holds; the time
    // it took, or a negative one when the bound passed.
    double Measure(TFrameProbe& probe, const std::function<void()>& request, const std::function<bool()>& ended)
    {
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        probe.Start();
        QTimer::singleShot(0, FWindow.get(), request);
        while (!ended()) {
            if (timer.elapsed() > SaveBoundMs)
                return -1;
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        const double ms = timer.nsecsElapsed() / 1e6;
        probe.Stop();
        return ms;
    }

private:
    bench::TProgramFolder FFolder;
    TRSS1Decoder FDecoder;
    TDesktop FDesktop;
    TData FData;
    std::unique_ptr<TfRssMain> FWindow;
};

void report(benchmark::State& state, double saveMs, double longestMs, double longestCpuMs)
{
    const double n = static_cast<double>(state.iterations());
    state.counters["save_ms"] = saveMs / n;
    state.counters["longest_frame_ms"] = longestMs;
    state.counters["longest_frame_cpu_ms"] = longestCpuMs;
}

void BM_SaveOnWindowThread(benchmark::State& state)
{
    TSaveBench bench;
    TFrameProbe probe;
    double saveMs = 0, longestMs = 0, longestCpuMs = 0;
    for (auto _ : state) {
        bool saved = false;
        const double ms = bench.Measure(
            probe, [&] { bench.Window().SaveChannels(); saved = true; }, [&] { return saved; });
        if (ms < 0)
            state.SkipWithError("the save did not end");
        saveMs += ms;
        longestMs = std::max(longestMs, probe.LongestMs);
        longestCpuMs = std::max(longestCpuMs, probe.LongestCpuMs);
    }
    report(state, saveMs, longestMs, longestCpuMs);
}
BENCHMARK(BM_SaveOnWindowThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_SaveAfterChanges(benchmark::State& state)
{
    TSaveBench bench;
    TfRssMain& window = bench.Window();
    TFrameProbe probe;
    double saveMs = 0, longestMs = 0, longestCpuMs = 0;
    for (auto _ : state) {
        bool started = false;
        const double ms = bench.Measure(
            probe,
            [&] {
                // A change, and the request a refresh round's end makes: no quiet moment.
                window.DataChanged();
                window.SaveChangesSoon();
            },
            [&] {
                started = started || window.BackgroundSaveRunning();
                return started && !window.BackgroundSaveRunning();
            });
        if (ms < 0)
            state.SkipWithError("the save did not end");
        saveMs += ms;
        longestMs = std::max(longestMs, probe.LongestMs);
        longestCpuMs = std::max(longestCpuMs, probe.LongestCpuMs);
    }
    report(state, saveMs, longestMs, longestCpuMs);
    // What the window's thread does for such a save: copying every channel, here in one
    // go (the save spreads it over passes of the event loop).
    QElapsedTimer copy;
    copy.start();
    std::vector<std::unique_ptr<TXMLChannel>> copies;
    for (const TReadingChannel* channel : window.Reading->ChannelsInTreeOrder())
        copies.push_back(channel->Channel().Clone());
    state.counters["copy_ms"] = copy.nsecsElapsed() / 1e6;
}
BENCHMARK(BM_SaveAfterChanges)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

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
static void BM_SaveAfterChanges(benchmark::State& state)
{
    state.SkipWithError("this build has no main window");
    for (auto _ : state) {
    }
}
BENCHMARK(BM_SaveAfterChanges);
BENCHMARK_MAIN();

#endif
