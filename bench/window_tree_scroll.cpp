// The channel tree of a big store in the real window (offscreen): 200 folders of 25
// channels of 51 articles. Measures the frames a user meets:
//   expand   "Rozbalit" opens every folder and channel (about 260,000 rows): one frame;
//   scroll   the tree scrolled from top to bottom a page at a time (at most 400 steps), each
//            step painted: the longest and the median frame;
//   move     1,000 channels moved into another folder at once (what one drag does), until
//            the tree shows the result.
// Prints one line per measurement in milliseconds. ZORVANE_BENCH_TREE_FOLDERS sets fewer
// folders for a quick look.
#include "decode/dmFeedDecoder.h"
#include "reading/uReadingModel.h"
#include "settings/dm.h"
#include "store/dmDesktop.h"
#include "ui/browser/uWebEngineEnv.h"
#include "ui/main/ChannelTree.h"
#include "ui/main/frmRssMain.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>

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

// Milliseconds until the event loop has nothing left to do for what `act` started.
double frameMs(const std::function<void()>& act, QWidget* painted)
{
    QElapsedTimer clock;
    clock.start();
    act();
    QCoreApplication::processEvents();
    painted->repaint();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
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
    std::vector<TReadingFolder*> folders;
    for (int f = 0; f < folderCount(); ++f) {
        TReadingFolder& folder = reading.EnsureFolderPath({"Složka " + std::to_string(f)});
        folders.push_back(&folder);
        for (int c = 0; c < ChannelsPerFolder; ++c)
            reading.AddChannel(makeChannel(f, c), &folder);
    }
    window.AcCollapse->trigger();
    QCoreApplication::processEvents();
    TRssTree& tree = *window.RssTree;
    QWidget* viewport = tree.viewport();

    const double expandMs = frameMs([&] { window.AcExpand->trigger(); }, viewport);

    QScrollBar& bar = *tree.verticalScrollBar();
    std::vector<double> frames;
    // A page at a time, or in 400 even steps where that is fewer pages.
    const int step = std::max({1, bar.pageStep(), bar.maximum() / 400});
    for (int value = 0; value <= bar.maximum(); value += step)
        frames.push_back(frameMs([&] { bar.setValue(value); }, viewport));
    std::sort(frames.begin(), frames.end());

    window.AcCollapse->trigger();
    QCoreApplication::processEvents();
    std::vector<TReadingChannel*> moved;
    for (TReadingFolder* folder : folders)
        for (TReadingChannel* channel : reading.ChannelsOf(*folder))
            if (moved.size() < 1000)
                moved.push_back(channel);
    const double moveMs = frameMs([&] { reading.Move({}, moved, *folders.back()); }, viewport);

    std::printf("rows %d\n", static_cast<int>(folders.size()) * ChannelsPerFolder * (ArticlesPerChannel + 1));
    std::printf("expand every folder and channel: %.1f ms\n", expandMs);
    if (!frames.empty())
        std::printf("scroll top to bottom, %zu steps: longest frame %.1f ms, median %.1f ms\n", frames.size(),
                    frames.back(), frames[frames.size() / 2]);
    std::printf("move %zu channels into another folder: %.1f ms\n", moved.size(), moveMs);
    return 0;
}
