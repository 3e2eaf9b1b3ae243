// The article search while typing, in the real window (offscreen): 500 channels of 1,000
// generated articles are put into the window, the search index is built on its worker,
// then a tool types a query into the filter bar's box key by key at a quick typist's pace
// while a timer on the window's thread notes the longest time it waited for its turn.
//
// Prints: how long the index took, the longest stall of the window's thread while it was
// built and while typing, and how long after the last key the results were shown.
// ZORVANE_BENCH_SEARCH_CHANNELS sets fewer channels for a quick look; with
// ZORVANE_BENCH_SCREENSHOT set to a file name, the window is saved there at the end (the
// results at the top of the tree, "Nepřečtené" opened below them).
#include "bench/uSearchCorpus.h"
#include "decode/dmFeedDecoder.h"
#include "reading/uArticleViews.h"
#include "settings/dm.h"
#include "store/dmDesktop.h"
#include "ui/browser/uWebEngineEnv.h"
#include "ui/main/frmRssMain.h"
#include "ui/main/uTreeFilter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <ctime>

using namespace benchcorpus;

namespace {

qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<qint64>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The longest gap between the ticks of a 2 ms timer, less the 2 ms: how long the thread
// waited for its turn. A gap is also told by the processor time the thread used in it:
// on a machine busy with other work, a thread that is ready may still wait for a core.
class TStallMeter : public QObject {
public:
    TStallMeter()
    {
        FTimer.setTimerType(Qt::PreciseTimer);
        FTimer.setInterval(2);
        connect(&FTimer, &QTimer::timeout, this, [this] {
            const qint64 now = FClock.nsecsElapsed();
            const qint64 cpu = threadCpuNs();
            FLongest = std::max(FLongest, now - FLast - 2'000'000);
            FLongestBusy = std::max(FLongestBusy, cpu - FLastCpu);
            FLast = now;
            FLastCpu = cpu;
        });
    }
    void Start()
    {
        FLongest = 0;
        FLongestBusy = 0;
        FClock.start();
        FLast = 0;
        FLastCpu = threadCpuNs();
        FTimer.start();
    }
    double LongestMs() const { return static_cast<double>(FLongest) / 1e6; }
    // The most processor time the thread used between two ticks.
    double LongestBusyMs() const { return static_cast<double>(FLongestBusy) / 1e6; }

private:
    QTimer FTimer;
    QElapsedTimer FClock;
    qint64 FLast = 0;
    qint64 FLastCpu = 0;
    qint64 FLongest = 0;
    qint64 FLongestBusy = 0;
};

void waitFor(const std::function<bool()>& condition, int boundMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < boundMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    browser::PrepareWebEngineEnvironment(browser::TWebEngineUse::Test);
    QApplication application(argc, argv);
    QTemporaryDir home, config;
    qputenv("ZORVANE_HOME", home.path().toUtf8());
    qputenv("ZORVANE_SITE_BASE", "http://127.0.0.1:9/");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    {
        TData data;
        data.RestoreStoredValues();
        data.SetStoredValue("AutoActualize", false);
        data.SaveStoredValues();
    }

    const TBenchStore& store = benchStore();
    TFeedDecoder decoder;
    TDesktop desktop;
    TData data;
    TfRssMain window(decoder, desktop, data);
    window.FirstRunPending = false;
    window.ShowWithPlacement();
    QCoreApplication::processEvents();

    TStallMeter stalls;
    stalls.Start();
    QElapsedTimer indexing;
    indexing.start();
    for (int c = 0; c < channelCount(); ++c) {
        auto channel = std::make_unique<TXMLChannel>("Kanál " + std::to_string(c), "https://www.example.cz/", "",
                                                     "https://www.example.cz/" + std::to_string(c) + "/rss");
        for (int a = 0; a < ArticlesPerChannel; ++a) {
            const TBenchArticle& article = store.Channels[c][a];
            channel->AddArticle(article.Title, "https://www.example.cz/clanek/" + std::to_string(a), article.Description,
                                asRead)
                ->SetDate(article.Published);
        }
        window.Reading->AddChannel(std::move(channel));
    }
    // The tree's first layout of every row added at once belongs to the adding.
    waitFor([] { return false; }, 1000);
    const double addMs = static_cast<double>(indexing.elapsed());
    stalls.Start();
    waitFor([&] { return window.ArticleIndexComplete(); }, 30 * 60 * 1000);
    const double indexMs = static_cast<double>(indexing.elapsed()) - addMs;
    const double indexStallMs = stalls.LongestMs();
    const double indexBusyMs = stalls.LongestBusyMs();

    // Typing: a key every 120 ms, the results awaited after the last one.
    const QString query = QString::fromUtf8("prezident vlády");
    window.AcFindInArticles->trigger();
    QLineEdit* box = window.FilterBar->EdFilter;
    double lastKeyAt = 0;
    double shownAt = 0;
    QElapsedTimer typing;
    QObject::connect(window.Views, &TArticleViews::CountsChanged, [&](TViewKind kind) {
        if (kind == TViewKind::Search && box->text() == query)
            shownAt = static_cast<double>(typing.nsecsElapsed()) / 1e6;
    });
    stalls.Start();
    typing.start();
    double longestKeyMs = 0;
    for (const QChar c : query) {
        const double before = static_cast<double>(typing.nsecsElapsed()) / 1e6;
        // A key event with its text (the test library spells ASCII keys only).
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QApplication::sendEvent(box, &release);
        lastKeyAt = static_cast<double>(typing.nsecsElapsed()) / 1e6;
        longestKeyMs = std::max(longestKeyMs, lastKeyAt - before);
        waitFor([] { return false; }, 120);
    }
    waitFor([&] { return shownAt > 0; }, 10000);
    waitFor([] { return false; }, 500); // a later result would still be seen
    const double typingStallMs = stalls.LongestMs();
    const double typingBusyMs = stalls.LongestBusyMs();
    const int hits = window.Views->EntryCount(TViewKind::Search);

    if (const QString shot = qEnvironmentVariable("ZORVANE_BENCH_SCREENSHOT"); !shot.isEmpty()) {
        TChannelItemModel& items = *window.TreeItems;
        const QModelIndex unread = items.IndexOfView(TViewKind::Unread);
        window.RssTree->expand(unread);
        window.Reading->ChangeArticles(
            *window.Reading->Top().ChannelAt(1),
            [](TXMLChannel& c) {
                for (int i = 0; i < 6; ++i)
                    c.Article(i)->SetStatus(i % 2 ? asUnread : asNew);
                c.Article(2)->SetStarred(true);
            },
            std::numeric_limits<int>::max());
        waitFor([] { return false; }, 1000);
        window.grab().save(shot);
    }
    std::printf("channels %d x articles %d\n", channelCount(), ArticlesPerChannel);
    std::printf("channels added to the window: %.0f ms\n", addMs);
    std::printf("index built on the worker: %.0f ms (window's longest stall meanwhile: %.1f ms, busy %.1f ms of it)\n",
                indexMs, indexStallMs, indexBusyMs);
    std::printf("typing \"%s\": longest stall %.1f ms (the most processor time between two ticks %.1f ms; the "
                "longest key's own handling %.1f ms), results (%d shown) %.1f ms after the last key\n",
                query.toUtf8().constData(), typingStallMs, typingBusyMs, longestKeyMs, hits,
                shownAt > 0 ? shownAt - lastKeyAt : -1.0);
    return 0;
}
