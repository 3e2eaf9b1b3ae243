// A refresh of 200 channels from one local server: the time from the refresh command to
// the last channel applied in the main window, against the loader pool's own time for the
// same 200 downloads collected as fast as they finish; and the longest single tick of
// the refresh timer, against the time to decode one of the feeds. Runs offscreen.

#include <benchmark/benchmark.h>

#ifdef ZORVANE_HAS_MAIN_WINDOW

#include "decode/dmRss1Decoder.h"
#include "net/thHttp.h"
#include "settings/dm.h"
#include "store/dmDesktop.h"
#include "tests/net/uTestHttpServer.h"
#include "ui/browser/uWebEngineEnv.h"
#include "ui/main/frmRssMain.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <time.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using namespace std::chrono_literals;

constexpr int ChannelCount = 200;
constexpr int ItemsPerFeed = 20;

std::string FeedDocument(int channel)
{
    std::string feed = "<?xml version=\"1.0\" encoding=\"utf-8\"?><rss version=\"2.0\"><channel><title>Kanál " +
                       std::to_string(channel) + "</title><link>http://example.cz/</link><description>Zprávy a články"
                       "</description>";
    for (int i = 0; i < ItemsPerFeed; ++i)
        feed += "<item><title>Článek " + std::to_string(i) + " kanálu " + std::to_string(channel) +
                "</title><link>http://example.cz/" + std::to_string(channel) + "/" + std::to_string(i) +
                "</link><description>Dnešní zprávy o počasí, technice a světě, díl " + std::to_string(i) +
                ".</description></item>";
    return feed + "</channel></rss>";
}

std::string FeedPath(int channel)
{
    return "/feed" + std::to_string(channel) + ".xml";
}

double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Times every tick of the timer it watches, in wall time and in the main thread's CPU
// time (the machine may be shared): the tick runs inside the filter.
class TTickTimer : public QObject {
public:
    double LongestMs = 0;
    double LongestCpuMs = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Timer)
            return false;
        QElapsedTimer tick;
        tick.start();
        const double cpu = ThreadCpuMs();
        watched->event(event);
        LongestMs = std::max(LongestMs, tick.nsecsElapsed() / 1e6);
        LongestCpuMs = std::max(LongestCpuMs, ThreadCpuMs() - cpu);
        return true;
    }
};

double PoolMs(const testnet::TTestHttpServer& server)
{
    TQueuedDispatcher mainThread;
    THttpLoaderList pool(mainThread);
    QElapsedTimer timer;
    timer.start();
    for (int id = 1; id <= ChannelCount; ++id)
        pool.AddLoader(server.Url(FeedPath(id)), id);
    int collected = 0;
    while (collected < ChannelCount && timer.elapsed() < 120000) {
        mainThread.WaitAndRunPending(1ms);
        int id = -1;
        for (auto result = pool.GetNextFinishedResult(id); result; result = pool.GetNextFinishedResult(id))
            ++collected;
    }
    return timer.nsecsElapsed() / 1e6;
}

double DecodeMs()
{
    const std::string text = FeedDocument(1);
    TRSS1Decoder decoder;
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<TXMLChannel> channel;
    decoder.Decode(text, channel);
    benchmark::DoNotOptimize(channel.get());
    return timer.nsecsElapsed() / 1e6;
}

void BM_Refresh200Channels(benchmark::State& state)
{
    testnet::TTestHttpServer server;
    testnet::TEndpoint page = testnet::Body("<html><body>start</body></html>");
    server.Add("/redirect.php?ref=rsshome", page);
    for (int c = 1; c <= ChannelCount; ++c) {
        testnet::TEndpoint feed = testnet::Body(FeedDocument(c));
        feed.Delay = std::chrono::milliseconds(state.range(0));
        server.Add(FeedPath(c), feed);
    }
    QTemporaryDir home, config;
    qputenv("ZORVANE_HOME", home.path().toUtf8());
    qputenv("ZORVANE_SITE_BASE", QByteArray::fromStdString(server.Url("")));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    {
        TDesktop desktop((home.path() + "/data.xml").toStdString());
        for (int c = 1; c <= ChannelCount; ++c)
            desktop.StoreChannel(TXMLChannel("Kanál", "http://example.cz/", "", server.Url(FeedPath(c))));
        desktop.SaveDocument();
        TData data;
        data.SetStoredValue("AutoActualize", false);
        data.SaveStoredValues();
    }
    TRSS1Decoder decoder;
    TDesktop desktop;
    TData data;
    TfRssMain window(decoder, desktop, data);
    window.show();
    window.ScheduleTimer->stop();
    TTickTimer ticks;
    window.UpdateTimer->installEventFilter(&ticks);
    auto allApplied = [&] {
        for (const TReadingChannel* channel : window.Reading->ChannelsInTreeOrder())
            if (channel->Pending())
                return false;
        return true;
    };

    double poolMs = 0, refreshMs = 0, longestTickMs = 0, longestTickCpuMs = 0, decodeMs = 0;
    for (auto _ : state) {
        poolMs += PoolMs(server);
        decodeMs = std::max(decodeMs, DecodeMs());
        QCoreApplication::processEvents();
        ticks.LongestMs = 0;
        ticks.LongestCpuMs = 0;
        QElapsedTimer timer;
        timer.start();
        window.AcRefresh->trigger();
        while (!allApplied() && timer.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        refreshMs += timer.nsecsElapsed() / 1e6;
        longestTickMs = std::max(longestTickMs, ticks.LongestMs);
        longestTickCpuMs = std::max(longestTickCpuMs, ticks.LongestCpuMs);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["pool_ms"] = poolMs / n;
    state.counters["refresh_ms"] = refreshMs / n;
    state.counters["ratio"] = refreshMs / poolMs;
    state.counters["longest_tick_ms"] = longestTickMs;
    state.counters["longest_tick_cpu_ms"] = longestTickCpuMs;
    state.counters["one_decode_ms"] = decodeMs;
    window.UpdateTimer->removeEventFilter(&ticks);
    WaitForLoaderThreads(20s);
}
BENCHMARK(BM_Refresh200Channels)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    browser::PrepareWebEngineEnvironment(browser::TWebEngineUse::Test);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#else

// Built without the main window (core-only builds): nothing to measure.
static void BM_Refresh200Channels(benchmark::State& state)
{
    state.SkipWithError("this build has no main window");
    for (auto _ : state) {
    }
}
BENCHMARK(BM_Refresh200Channels);
BENCHMARK_MAIN();

#endif
