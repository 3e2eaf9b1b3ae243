// The channel tree of a big store in the real window (offscreen): 200 folders of 25
// channels of 51 articles, filled a channel at a time as a load of data.xml fills it.
// Measures the frames a user meets:
//   fill     the channels added to the model with every folder open (not one frame: the
//            load spreads it over many);
//   expand   every folder opened from closed, as clicks on the folder rows open them (5,000
//            channel rows and 200 folder rows): one frame;
//   scroll   the tree scrolled from top to bottom a page at a time (at most 400 steps), each
//            step painted: the longest and the median frame, in wall time and in the
//            processor time of the main thread (which a busy machine does not lengthen);
//   all      "Rozbalit" opens every folder and channel (about 260,000 rows): one frame, and
//            the scroll over those rows;
//   move     1,000 channels moved into another folder at once through the model, until the
//            tree shows the result;
//   close    the folder the move filled, every channel open, closed by a click on its row;
//   drop     1,000 channels dropped onto a folder row as a drag of them ends (the tree's
//            drag data, a drop event on the viewport), until the tree shows the result.
// Prints one line per measurement in milliseconds. ZORVANE_BENCH_TREE_FOLDERS sets fewer
// folders for a quick look; ZORVANE_BENCH_TREE_ALL=0 leaves out "Rozbalit".
#include "decode/dmFeedDecoder.h"
#include "reading/uReadingModel.h"
#include "settings/dm.h"
#include "store/dmDesktop.h"
#include "ui/browser/uWebEngineEnv.h"
#include "ui/main/ChannelTree.h"
#include "ui/main/frmRssMain.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int ChannelsPerFolder = 25;
constexpr int ArticlesPerChannel = 51;

int folderCount()
{
    const int wanted = qEnvironmentVariableIntValue("ZORVANE_BENCH_TREE_FOLDERS");
    return wanted > 0 ? wanted : 200;
}

std::unique_ptr<TXMLChannel> makeChannel(int folder, int c)
{
    const std::string id = std::to_string(folder) + "-" + std::to_string(c);
    auto channel = std::make_unique<TXMLChannel>("Kanál " + id, "https://www.example.cz/" + id,
                                                 "Zprávy a komentáře ze světa " + id,
                                                 "https://www.example.cz/" + id + "/rss");
    for (int a = 0; a < ArticlesPerChannel; ++a)
        channel->AddArticle("Článek " + std::to_string(a) + " kanálu " + id,
                            "https://www.example.cz/" + id + "/" + std::to_string(a),
                            "Popis článku s několika slovy, aby řádek něco nesl.", a < 3 ? asNew : asRead);
    return channel;
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Milliseconds until the event loop has nothing left to do for what `act` started; the
// processor time of this thread in that while in `cpuMs`.
double frameMs(const std::function<void()>& act, QWidget* painted, double* cpuMs = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    const double cpuStart = threadCpuMs();
    act();
    QCoreApplication::processEvents();
    painted->repaint();
    if (cpuMs)
        *cpuMs = threadCpuMs() - cpuStart;
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

struct TFrames {
    size_t Steps = 0;
    double Longest = 0;
    double Median = 0;
    double LongestCpu = 0;
    double MedianCpu = 0;
};

// The tree scrolled from top to bottom a page at a time, or in 400 even steps where that is
// fewer pages; each step painted.
TFrames scrollFrames(TRssTree& tree)
{
    QScrollBar& bar = *tree.verticalScrollBar();
    std::vector<double> frames, cpu;
    bar.setValue(0);
    QCoreApplication::processEvents();
    const int step = std::max({1, bar.pageStep(), bar.maximum() / 400});
    for (int value = 0; value <= bar.maximum(); value += step) {
        double cpuMs = 0;
        frames.push_back(frameMs([&] { bar.setValue(value); }, tree.viewport(), &cpuMs));
        cpu.push_back(cpuMs);
    }
    std::sort(frames.begin(), frames.end());
    std::sort(cpu.begin(), cpu.end());
    if (frames.empty())
        return {};
    return {frames.size(), frames.back(), frames[frames.size() / 2], cpu.back(), cpu[cpu.size() / 2]};
}

void printScroll(const char* what, const TFrames& frames)
{
    std::printf("scroll top to bottom %s, %zu steps: longest frame %.1f ms, median %.1f ms; "
                "main thread's processor time: longest %.1f ms, median %.1f ms\n",
                what, frames.Steps, frames.Longest, frames.Median, frames.LongestCpu, frames.MedianCpu);
}

double sinceMs(const QElapsedTimer& clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

void collapseEverything(TfRssMain& window)
{
    window.AcCollapse->trigger();
    QCoreApplication::processEvents();
}

// The first `count` channels in tree order.
std::vector<TReadingChannel*> firstChannels(const TReadingModel& reading, size_t count)
{
    std::vector<TReadingChannel*> channels = reading.ChannelsInTreeOrder();
    channels.resize(std::min(count, channels.size()));
    return channels;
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
    TFeedDecoder decoder;
    TDesktop desktop;
    TData data;
    TfRssMain window(decoder, desktop, data);
    window.FirstRunPending = false;
    window.resize(1280, 900);
    window.ShowWithPlacement();
    QCoreApplication::processEvents();

    TReadingModel& reading = *window.Reading;
    TRssTree& tree = *window.RssTree;
    QWidget* viewport = tree.viewport();
    std::vector<TReadingFolder*> folders;
    QElapsedTimer fill;
    fill.start();
    for (int f = 0; f < folderCount(); ++f) {
        TReadingFolder& folder = reading.EnsureFolderPath({"Složka " + std::to_string(f)});
        folders.push_back(&folder);
        for (int c = 0; c < ChannelsPerFolder; ++c)
            reading.AddChannel(makeChannel(f, c), &folder);
    }
    QCoreApplication::processEvents();
    const double fillMs = sinceMs(fill);
    collapseEverything(window);

    // Every folder opened as a click on its row opens it.
    const double expandFoldersMs = frameMs(
        [&] {
            for (TReadingFolder* folder : folders)
                tree.expand(tree.IndexOf(*folder));
        },
        viewport);
    const TFrames folderFrames = scrollFrames(tree);

    const bool everything = qEnvironmentVariable("ZORVANE_BENCH_TREE_ALL") != QLatin1String("0");
    double expandAllMs = 0;
    TFrames allFrames;
    if (everything) {
        collapseEverything(window);
        expandAllMs = frameMs([&] { window.AcExpand->trigger(); }, viewport);
        allFrames = scrollFrames(tree);
    }
    // "Sbalit" with the bottom of the tree on screen, where the scroll left it.
    const double collapseAllMs = frameMs([&] { window.AcCollapse->trigger(); }, viewport);
    // One folder closed as a click on its row closes it, its row at the top of the screen and
    // its channels open below (only its channel rows where "Rozbalit" was left out).
    const QModelIndex last = tree.IndexOf(*folders.back());
    tree.expand(last);
    for (int row = 0; everything && row < tree.model()->rowCount(last); ++row)
        tree.expand(tree.model()->index(row, 0, last));
    tree.scrollTo(last, QAbstractItemView::PositionAtTop);
    QCoreApplication::processEvents();
    const double collapseOneMs = frameMs([&] { tree.collapse(last); }, viewport);
    collapseEverything(window);

    const std::vector<TReadingChannel*> moved = firstChannels(reading, 1000);
    const double moveMs = frameMs([&] { reading.Move({}, moved, *folders.back()); }, viewport);

    // The folder that now holds more than 1,000 channels, every one open, closed by a click on
    // its row at the top of the screen.
    const int bigChannels = folders.back()->ChannelCount();
    const QModelIndex big = tree.IndexOf(*folders.back());
    tree.expand(big);
    for (int row = 0; row < tree.model()->rowCount(big); ++row)
        tree.expand(tree.model()->index(row, 0, big));
    tree.scrollTo(big, QAbstractItemView::PositionAtTop);
    QCoreApplication::processEvents();
    const double collapseBigMs = frameMs([&] { tree.collapse(big); }, viewport);
    collapseEverything(window);

    // The same channels dragged back: a drop of the tree's drag data onto the first folder's row.
    tree.scrollToTop();
    QCoreApplication::processEvents();
    QModelIndexList dragged;
    for (TReadingChannel* channel : moved)
        dragged.append(tree.IndexOf(*channel));
    std::unique_ptr<QMimeData> dragData(window.TreeItems->mimeData(dragged));
    const QPoint onto = tree.visualRect(tree.IndexOf(*folders.front())).center();
    bool dropped = false;
    const double dropMs = frameMs(
        [&] {
            QDragEnterEvent enter(onto, Qt::MoveAction, dragData.get(), Qt::LeftButton, {});
            QCoreApplication::sendEvent(viewport, &enter);
            QDragMoveEvent move(onto, Qt::MoveAction, dragData.get(), Qt::LeftButton, {});
            QCoreApplication::sendEvent(viewport, &move);
            QDropEvent drop(onto, Qt::MoveAction, dragData.get(), Qt::LeftButton, {});
            QCoreApplication::sendEvent(viewport, &drop);
            dropped = drop.isAccepted();
        },
        viewport);
    const bool arrived = moved.front()->Parent() == folders.front() && moved.back()->Parent() == folders.front();

    const int channels = static_cast<int>(folders.size()) * ChannelsPerFolder;
    std::printf("%d folders, %d channels, %d rows with every channel open\n", static_cast<int>(folders.size()),
                channels, channels * (ArticlesPerChannel + 1) + static_cast<int>(folders.size()));
    std::printf("fill a channel at a time, folders open: %.1f ms\n", fillMs);
    std::printf("expand every folder: %.1f ms\n", expandFoldersMs);
    printScroll("with every folder open", folderFrames);
    if (everything) {
        std::printf("expand every folder and channel (Rozbalit): %.1f ms\n", expandAllMs);
        printScroll("with every row open", allFrames);
    }
    std::printf("collapse everything (Sbalit) at the bottom: %.1f ms\n", collapseAllMs);
    std::printf("collapse one folder at the top of the screen: %.1f ms\n", collapseOneMs);
    std::printf("move %zu channels into another folder through the model: %.1f ms\n", moved.size(), moveMs);
    std::printf("collapse a folder of %d open channels at the top of the screen: %.1f ms\n",
                bigChannels, collapseBigMs);
    std::printf("drop %zu channels onto a folder row: %.1f ms (%s)\n", moved.size(), dropMs,
                dropped && arrived ? "moved" : "NOT MOVED");
    return 0;
}
