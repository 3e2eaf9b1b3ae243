// The article views over 5,000 channels of 51 articles: the views' parts taken from every
// channel, "Nepřečtené" listed (sorted) when its row is opened, and what one change costs
// while it is listed: one article read, one channel refreshed with three new articles,
// a star set, and every channel marked read at once.
#include "reading/uArticleViews.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <limits>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr int Channels = 5000;
constexpr int Articles = 51;

// Two of three articles unread, dates spread over a month.
void fill(TReadingModel& model)
{
    std::mt19937 random(20261214);
    TReadingModel::TBulkChange bulk(model);
    for (int c = 0; c < Channels; ++c) {
        auto channel = std::make_unique<TXMLChannel>("Kanál " + std::to_string(c), "https://example.cz/", "",
                                                     "https://example.cz/" + std::to_string(c) + "/rss");
        for (int a = 0; a < Articles; ++a) {
            const TArticleStatus status = random() % 3 == 0 ? asRead : (random() % 2 ? asNew : asUnread);
            channel->AddArticle("Článek " + std::to_string(a), "https://example.cz/" + std::to_string(c) + "/" +
                                std::to_string(a), "", status)
                ->SetDate(1'765'000'000 - a * 40000 - static_cast<std::int64_t>(random() % 40000));
        }
        model.AddChannel(std::move(channel));
    }
}

struct TLoaded {
    TReadingModel Model;
    TLoaded() { fill(Model); }
};

void BM_PartsOfEveryChannel(benchmark::State& state)
{
    TLoaded loaded;
    for (auto _ : state) {
        TArticleViews views(loaded.Model);
        views.Flush();
        benchmark::DoNotOptimize(views.EntryCount(TViewKind::Unread));
    }
}
BENCHMARK(BM_PartsOfEveryChannel)->Unit(benchmark::kMillisecond);

void BM_ListUnread(benchmark::State& state)
{
    TLoaded loaded;
    TArticleViews views(loaded.Model);
    views.Flush();
    for (auto _ : state) {
        views.SetListed(TViewKind::Unread, true);
        state.PauseTiming();
        state.counters["entries"] = static_cast<double>(views.Entries(TViewKind::Unread).size());
        views.SetListed(TViewKind::Unread, false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ListUnread)->Unit(benchmark::kMillisecond);

// Changes applied to listed views, each flushed as the event loop would.
class TListedViews {
public:
    TListedViews() : FViews(FLoaded.Model)
    {
        FViews.SetListed(TViewKind::Unread, true);
        FViews.SetListed(TViewKind::Starred, true);
    }
    TReadingModel& Model() { return FLoaded.Model; }
    TArticleViews& Views() { return FViews; }
    TReadingChannel& Channel(int i) { return *FLoaded.Model.Top().ChannelAt(i % Channels); }

private:
    TLoaded FLoaded;
    TArticleViews FViews;
};

void BM_OneArticleRead(benchmark::State& state)
{
    TListedViews listed;
    int i = 0;
    for (auto _ : state) {
        TReadingChannel& channel = listed.Channel(i++ * 7919);
        listed.Model().SetArticleStatus(channel, i % Articles, asRead);
        listed.Views().Flush();
        state.PauseTiming();
        listed.Model().SetArticleStatus(channel, i % Articles, asNew);
        listed.Views().Flush();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OneArticleRead)->Unit(benchmark::kMicrosecond);

// Three new articles on top: three come into the shown fifty, three at its end leave.
void BM_OneChannelRefreshedWithThreeNew(benchmark::State& state)
{
    TListedViews listed;
    int i = 0;
    for (auto _ : state) {
        TReadingChannel& channel = listed.Channel(i++ * 7919);
        listed.Model().ChangeArticles(
            channel,
            [&](TXMLChannel& stored) {
                for (int n = 0; n < 3; ++n)
                    stored.InsertArticle(0, "Nový", "https://example.cz/new/" + std::to_string(i) + "/" + std::to_string(n),
                                         "", asNew)
                        ->SetDate(1'766'000'000 + i);
            },
            std::numeric_limits<int>::max());
        listed.Views().Flush();
    }
}
BENCHMARK(BM_OneChannelRefreshedWithThreeNew)->Unit(benchmark::kMicrosecond);

void BM_EveryChannelMarkedRead(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto listed = std::make_unique<TListedViews>();
        state.ResumeTiming();
        listed->Model().MarkRead(listed->Model().Top());
        listed->Views().Flush();
        state.PauseTiming();
        listed.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EveryChannelMarkedRead)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
