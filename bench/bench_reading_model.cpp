// The reading model with a large store: 5,000 channels of 51 articles in 200 folders
// (20 at the top, 9 inside each) taken into the model, with and without the channel
// tree's item model over it; 1,000 channels from every folder moved into one folder in one
// operation; one article read deep in the folders; the filter's search over every title.
#include "reading/uReadingModel.h"
#include "uBigStore.h"

#ifdef ZORVANE_HAS_MAIN_WINDOW
#include "ui/main/uChannelItemModel.h"

#include <QPersistentModelIndex>
#endif

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int ChannelCount = 5000;
constexpr int TopFolders = 20;
constexpr int SubFolders = 9; // in each top folder: 200 folders in all

std::vector<std::string> folderPathOf(int channel)
{
    const int folder = channel % (TopFolders * (SubFolders + 1));
    const std::string top = "Složka " + std::to_string(folder / (SubFolders + 1));
    if (folder % (SubFolders + 1) == 0)
        return {top};
    return {top, "Podsložka " + std::to_string(folder % (SubFolders + 1))};
}

// The channels as data.xml gives them: 51 articles, mostly read, some unread, every tenth
// channel with two new ones.
std::vector<std::unique_ptr<TXMLChannel>> bigStore()
{
    std::vector<std::unique_ptr<TXMLChannel>> channels;
    channels.reserve(ChannelCount);
    for (int c = 0; c < ChannelCount; ++c) {
        auto channel = std::make_unique<TXMLChannel>(bench::Words(3, c), "http://example.cz/" + std::to_string(c),
                                                     bench::Words(8, c + 1),
                                                     "http://127.0.0.1:9/feed" + std::to_string(c) + ".xml");
        for (int a = 0; a < bench::ArticlesPerChannel; ++a) {
            const TArticleStatus status = c % 10 == 0 && a < 2 ? asNew : a % 7 == 3 ? asUnread : asRead;
            channel->AddArticle(bench::Words(6, c + a), "http://example.cz/" + std::to_string(c) + "/" + std::to_string(a),
                                bench::Words(30, a), status);
        }
        channel->SetFolderPath(folderPathOf(c));
        channels.push_back(std::move(channel));
    }
    return channels;
}

void load(TReadingModel& model, std::vector<std::unique_ptr<TXMLChannel>> channels)
{
    TReadingModel::TBulkChange bulk(model);
    for (auto& channel : channels)
        model.AddChannelToItsFolder(std::move(channel));
}

// Only the load is timed (wall clock); the channels are made before and the model is
// dropped after.
void BM_LoadBigStoreIntoModel(benchmark::State& state)
{
    for (auto _ : state) {
        auto channels = bigStore();
        auto model = std::make_unique<TReadingModel>();
        const auto start = std::chrono::steady_clock::now();
        load(*model, std::move(channels));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(model->TotalCounts());
    }
}

// Channel by channel, each one told to the views (the item model when range(0) is 1), as
// when channels are added one at a time.
void BM_AddBigStoreOneByOne(benchmark::State& state)
{
    for (auto _ : state) {
        auto channels = bigStore();
        auto model = std::make_unique<TReadingModel>();
#ifdef ZORVANE_HAS_MAIN_WINDOW
        auto items = state.range(0) ? std::make_unique<TChannelItemModel>(*model) : nullptr;
#endif
        const auto start = std::chrono::steady_clock::now();
        for (auto& channel : channels)
            model->AddChannelToItsFolder(std::move(channel));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(model->TotalCounts());
    }
}

// Every 5th channel of every folder (1,000 of them) into one folder in one operation (the
// move a user makes by one drag), with the item model and a view's persistent indexes
// (every folder expanded, the moved channels selected) when range(0) is 1. The model is
// built again for each move; only the move is timed (wall clock).
void BM_MoveThousandChannelsOnce(benchmark::State& state)
{
    for (auto _ : state) {
        auto model = std::make_unique<TReadingModel>();
        load(*model, bigStore());
        TReadingFolder& target = *model->AddFolder(model->Top(), "Cíl");
        std::vector<TReadingChannel*> moving;
        for (TReadingChannel* channel : model->ChannelsInTreeOrder())
            if (channel->Id() % 5 == 0)
                moving.push_back(channel);
#ifdef ZORVANE_HAS_MAIN_WINDOW
        auto items = state.range(0) ? std::make_unique<TChannelItemModel>(*model) : nullptr;
        std::vector<QPersistentModelIndex> kept;
        if (items) {
            for (const TFolderRecord& record : model->FolderRecords())
                kept.emplace_back(items->IndexOf(model->EnsureFolderPath(record.Path)));
            for (TReadingChannel* channel : moving)
                kept.emplace_back(items->IndexOf(*channel));
        }
#endif
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(model->Move({}, moving, target));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void BM_ReadOneArticleDeepInFolders(benchmark::State& state)
{
    TReadingModel model;
    load(model, bigStore());
    TReadingChannel& channel = *model.ChannelsInTreeOrder().front();
    for (auto _ : state) {
        model.SetArticleStatus(channel, 0, asRead);
        model.SetArticleStatus(channel, 0, asUnread);
    }
    benchmark::DoNotOptimize(model.TotalCounts());
}

void BM_FilterByTitleText(benchmark::State& state)
{
    TReadingModel model;
    load(model, bigStore());
    for (auto _ : state) {
        model.SetFilter(TReadingFilter(TArticleChoice::All, QStringLiteral("počasí Praha")));
        benchmark::DoNotOptimize(model.Top().MatchingChannels());
    }
}

} // namespace

BENCHMARK(BM_LoadBigStoreIntoModel)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_AddBigStoreOneByOne)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_MoveThousandChannelsOnce)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_ReadOneArticleDeepInFolders)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FilterByTitleText)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
