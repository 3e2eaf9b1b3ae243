// Article search over 500 channels of 1,000 articles (a few hundred words each, about
// seven in ten Czech, the rest English, in the HTML feeds use): building the whole index,
// taking one channel anew after a refresh, queries of one, two and three words and of a
// prefix, and every query on the way while a phrase is typed key by key.
//
// The articles are generated once per process (a fixed seed) and kept for every benchmark.
#include "reading/uArticleSearch.h"
#include "reading/uArticleText.h"
#include "store/tpChannel.h"
#include "bench/uSearchCorpus.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace benchcorpus;

std::vector<TSearchArticle> searchArticles(const std::vector<TBenchArticle>& channel)
{
    std::vector<TSearchArticle> articles;
    articles.reserve(channel.size());
    for (const TBenchArticle& article : channel)
        articles.push_back({article.Title, article.Description, article.Published});
    return articles;
}

// The whole index, built once per process, channel by channel.
struct TBuiltIndex {
    TArticleSearch Search;
    double Seconds = 0;
};

TBuiltIndex& builtIndex()
{
    static TBuiltIndex built = [] {
        const TBenchStore& store = benchStore();
        TBuiltIndex made;
        const auto start = std::chrono::steady_clock::now();
        for (int c = 0; c < channelCount(); ++c)
            made.Search.SetChannel(c + 1, searchArticles(store.Channels[c]));
        made.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return made;
    }();
    return built;
}

void BM_BuildIndex(benchmark::State& state)
{
    const TBenchStore& store = benchStore();
    for (auto _ : state) {
        TBuiltIndex& built = builtIndex();
        state.SetIterationTime(built.Seconds);
    }
    state.counters["text_MB"] = static_cast<double>(store.Bytes) / 1e6;
    state.counters["index_MB"] = static_cast<double>(builtIndex().Search.Bytes()) / 1e6;
}
BENCHMARK(BM_BuildIndex)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// One channel of 1,000 articles indexed anew (a refresh merged it), in place of its part.
void BM_UpdateOneChannel(benchmark::State& state)
{
    TArticleSearch& search = builtIndex().Search;
    const auto articles = searchArticles(benchStore().Channels[123 % channelCount()]);
    for (auto _ : state)
        search.SetChannel(124, articles);
}
BENCHMARK(BM_UpdateOneChannel)->Unit(benchmark::kMillisecond);

// A channel built as the window would have it: a TXMLChannel with its articles.
void BM_UpdateOneStoredChannel(benchmark::State& state)
{
    TArticleSearch& search = builtIndex().Search;
    TXMLChannel channel("Kanál", "https://www.example.cz/", "", "https://www.example.cz/rss");
    for (const TBenchArticle& article : benchStore().Channels[200 % channelCount()])
        channel.AddArticle(article.Title, "https://www.example.cz/clanek", article.Description, asRead);
    for (auto _ : state)
        search.SetChannel(201, channel, {});
}
BENCHMARK(BM_UpdateOneStoredChannel)->Unit(benchmark::kMillisecond);

// The parts of indexing one channel: the text of the descriptions, then their words.
void BM_DescriptionTextOneChannel(benchmark::State& state)
{
    const auto& channel = benchStore().Channels[0];
    for (auto _ : state)
        for (const TBenchArticle& article : channel)
            benchmark::DoNotOptimize(DescriptionText(article.Description).size());
}
BENCHMARK(BM_DescriptionTextOneChannel)->Unit(benchmark::kMillisecond);

void BM_WordsOneChannel(benchmark::State& state)
{
    std::vector<std::string> texts;
    for (const TBenchArticle& article : benchStore().Channels[0])
        texts.push_back(DescriptionText(article.Description));
    for (auto _ : state)
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(TSearchWords(text).Count());
}
BENCHMARK(BM_WordsOneChannel)->Unit(benchmark::kMillisecond);

void BM_RemoveAndAddChannel(benchmark::State& state)
{
    TArticleSearch& search = builtIndex().Search;
    for (auto _ : state) {
        search.RemoveChannel(300);
        search.SetChannel(300, std::shared_ptr<const TChannelSearchIndex>(TChannelSearchIndex::Build({})));
    }
}
BENCHMARK(BM_RemoveAndAddChannel)->Unit(benchmark::kMicrosecond);

const char* const Queries[] = {
    "počasí",              // 1 word, common
    "bouřky",              // 1 word, a form of a common stem
    "kůň",                 // 1 word, rarer
    "praha počasí",        // 2 words
    "prahu pocasi ",       // 2 whole words, typed without diacritics
    "vlády minister ",     // 2 words seldom together
    "policie soudu zákon", // 3 words
    "a v na ",             // 3 of the most common words
    "p",                   // prefix of one letter
    "pr",                  // prefix
    "pra",                 // prefix
    "prah",                // prefix
    "praha poč",           // a word and a prefix
    "xyzzy",               // nothing
};

void BM_Query(benchmark::State& state)
{
    const TArticleSearch& search = builtIndex().Search;
    const QString query = QString::fromUtf8(Queries[state.range(0)]);
    state.SetLabel(Queries[state.range(0)]);
    std::size_t found = 0;
    for (auto _ : state) {
        const TSearchResult result = search.Find(query, 1000);
        found = result.Total;
        benchmark::DoNotOptimize(result.Hits.data());
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_Query)->DenseRange(0, std::size(Queries) - 1)->Unit(benchmark::kMillisecond);

// The same queries with every hit sorted (no limit), with the tree order asked per channel.
void BM_QueryAllHitsTreeOrder(benchmark::State& state)
{
    const TArticleSearch& search = builtIndex().Search;
    const QString query = QString::fromUtf8(Queries[state.range(0)]);
    state.SetLabel(Queries[state.range(0)]);
    const auto treeOrder = [](std::int32_t id) { return channelCount() - id; };
    for (auto _ : state)
        benchmark::DoNotOptimize(search.Find(query, SIZE_MAX, treeOrder).Hits.data());
}
BENCHMARK(BM_QueryAllHitsTreeOrder)->DenseRange(0, std::size(Queries) - 1)->Unit(benchmark::kMillisecond);

// A phrase typed key by key: the query after every key; the slowest key is reported.
void BM_TypingPhrase(benchmark::State& state)
{
    const TArticleSearch& search = builtIndex().Search;
    const QString phrase = QStringLiteral("praha počasí bouřky");
    double slowest = 0;
    for (auto _ : state) {
        for (qsizetype typed = 1; typed <= phrase.size(); ++typed) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(search.Find(phrase.left(typed), 1000).Total);
            slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    state.counters["slowest_key_ms"] = slowest;
    state.counters["keys"] = static_cast<double>(phrase.size());
}
BENCHMARK(BM_TypingPhrase)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
