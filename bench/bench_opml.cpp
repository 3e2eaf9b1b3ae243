// Reading an OPML file of 10,000 feeds (parse, flatten, choose the new ones) and writing
// 10,000 channels out as OPML.
#include "store/uOpml.h"

#include <benchmark/benchmark.h>

namespace {

const std::vector<TOpmlOutline>& manyChannels()
{
    static const std::vector<TOpmlOutline> channels = [] {
        std::vector<TOpmlOutline> list;
        for (int i = 0; i < 10000; ++i) {
            const std::string n = std::to_string(i);
            list.push_back({"Kanál číslo " + n + " – zprávy & komentáře", "https://example.com/feeds/" + n + ".xml",
                            "https://example.com/" + n + "/"});
        }
        return list;
    }();
    return channels;
}

const std::string& manyOutlines()
{
    static const std::string document = OpmlDocument(manyChannels(), 0);
    return document;
}

void BM_ImportOpml10000(benchmark::State& state)
{
    const std::string& document = manyOutlines();
    const std::vector<std::string> subscribed = {"https://example.com/feeds/5.xml"};
    for (auto _ : state) {
        const TOpmlSelection selection = SelectNewChannels(ReadOpml(document), subscribed);
        benchmark::DoNotOptimize(selection.NewChannels.data());
    }
    state.counters["bytes"] = static_cast<double>(document.size());
}

void BM_ExportOpml10000(benchmark::State& state)
{
    for (auto _ : state) {
        const std::string document = OpmlDocument(manyChannels(), 0);
        benchmark::DoNotOptimize(document.data());
    }
}

} // namespace

BENCHMARK(BM_ImportOpml10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportOpml10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
