// Decoding a large feed of each format and loading/saving a large data.xml, each against a
// bare parse of the same bytes (libxml2; the JSON library for JSON Feed).
#include "decode/dmFeedDecoder.h"
#include "decode/dmRss1Decoder.h"
#include "store/dmDesktop.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string generatedFeed(int items)
{
    std::string feed = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rss version=\"2.0\"><channel>"
                       "<title>Large feed</title><link>http://example.com/</link>"
                       "<description>Generated for measuring</description>\n";
    for (int i = 0; i < items; ++i) {
        const std::string n = std::to_string(i);
        feed += "<item><title>Článek číslo " + n + " – příliš žluťoučký kůň</title>"
                "<link>http://example.com/articles/" + n + "?utm_source=rss&amp;utm_medium=feed</link>"
                "<description>&lt;p&gt;Úvodní odstavec článku " + n +
                ", který popisuje, co se stalo, &lt;a href=\"http://example.com/" + n +
                "\"&gt;s odkazem&lt;/a&gt; a dalším textem, aby měl popis obvyklou délku "
                "zpravodajského kanálu.&lt;/p&gt;&lt;p&gt;Druhý odstavec s dalšími slovy, "
                "aby byl dokument velký jako skutečný kanál s dlouhými popisy. Třetí věta přidává "
                "ještě několik slov o tom, jak se věci mají, a čtvrtá věta uzavírá odstavec. Pátá věta "
                "doplňuje souvislosti a šestá shrnuje, co z toho plyne pro čtenáře kanálu.&lt;/p&gt;"
                "&lt;p&gt;&lt;img src=\"http://example.com/img/" + n + ".jpg\" alt=\"obrázek\"&gt;&lt;/p&gt;</description>"
                "<pubDate>Sat, 12 Dec 2026 10:00:00 GMT</pubDate><guid>http://example.com/articles/" + n +
                "</guid><category>Zprávy</category></item>\n";
    }
    return feed + "</channel></rss>\n";
}

const std::string& largeFeed()
{
    static const std::string feed = generatedFeed(5000);
    return feed;
}

void BM_BareParseFeed(benchmark::State& state)
{
    const std::string& feed = largeFeed();
    for (auto _ : state) {
        xmlDoc* doc = xmlReadMemory(feed.data(), static_cast<int>(feed.size()), nullptr, nullptr,
                                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(feed.size()));
    state.counters["bytes"] = static_cast<double>(feed.size());
}

void BM_DecodeFeed(benchmark::State& state)
{
    const std::string& feed = largeFeed();
    TRSS1Decoder decoder;
    for (auto _ : state) {
        std::unique_ptr<TXMLChannel> channel;
        decoder.Decode(feed, channel);
        if (!channel || channel->ArticleCount() != 5000)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(channel);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(feed.size()));
}

// The paragraphs every generated article carries, as HTML.
std::string articleHtml(const std::string& n)
{
    return "<p>Úvodní odstavec článku " + n + ", který popisuje, co se stalo, <a href=\"http://example.com/" + n +
           "\">s odkazem</a> a dalším textem, aby měl popis obvyklou délku zpravodajského kanálu.</p><p>Druhý "
           "odstavec s dalšími slovy, aby byl dokument velký jako skutečný kanál s dlouhými popisy. Třetí věta "
           "přidává ještě několik slov o tom, jak se věci mají, a čtvrtá věta uzavírá odstavec. Pátá věta doplňuje "
           "souvislosti a šestá shrnuje, co z toho plyne pro čtenáře kanálu.</p><p><img src=\"http://example.com/img/" +
           n + ".jpg\" alt=\"obrázek\"></p>";
}

std::string xmlEscaped(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '&': escaped += "&amp;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

// An Atom feed of `entries` entries as blogs publish them: escaped HTML content, an
// xml:base on the feed and relative links.
std::string generatedAtomFeed(int entries)
{
    std::string feed = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<feed xmlns=\"http://www.w3.org/2005/Atom\" "
                       "xml:base=\"http://example.com/\"><title>Large feed</title><subtitle>Generated for "
                       "measuring</subtitle><link href=\"/\"/><link rel=\"self\" href=\"/atom.xml\"/>"
                       "<id>tag:example.com,2026:feed</id><updated>2026-12-12T10:00:00Z</updated>\n";
    for (int i = 0; i < entries; ++i) {
        const std::string n = std::to_string(i);
        feed += "<entry><title type=\"text\">Článek číslo " + n + " – příliš žluťoučký kůň</title>"
                "<link rel=\"alternate\" type=\"text/html\" href=\"articles/" + n + "?utm_source=atom&amp;utm_medium=feed\"/>"
                "<id>tag:example.com,2026:" + n + "</id><updated>2026-12-12T10:00:00Z</updated>"
                "<author><name>Autor</name></author><category term=\"Zprávy\"/>"
                "<summary>Krátké shrnutí článku " + n + "</summary>"
                "<content type=\"html\">" + xmlEscaped(articleHtml(n)) + "</content></entry>\n";
    }
    return feed + "</feed>\n";
}

// A JSON Feed of `items` items with the same texts.
std::string generatedJsonFeed(int items)
{
    nlohmann::json feed = {{"version", "https://jsonfeed.org/version/1.1"},
                           {"title", "Large feed"},
                           {"home_page_url", "http://example.com/"},
                           {"description", "Generated for measuring"},
                           {"items", nlohmann::json::array()}};
    for (int i = 0; i < items; ++i) {
        const std::string n = std::to_string(i);
        feed["items"].push_back({{"id", "http://example.com/articles/" + n},
                                 {"url", "articles/" + n + "?utm_source=json&utm_medium=feed"},
                                 {"title", "Článek číslo " + n + " – příliš žluťoučký kůň"},
                                 {"summary", "Krátké shrnutí článku " + n},
                                 {"content_html", articleHtml(n)},
                                 {"date_published", "2026-12-12T10:00:00Z"},
                                 {"tags", {"Zprávy"}}});
    }
    return feed.dump(1);
}

// Entry counts that make each document about 5 MB.
const std::string& largeAtomFeed()
{
    static const std::string feed = generatedAtomFeed(5000);
    return feed;
}

const std::string& largeJsonFeed()
{
    static const std::string feed = generatedJsonFeed(5800);
    return feed;
}

void BM_BareParseAtomFeed(benchmark::State& state)
{
    const std::string& feed = largeAtomFeed();
    for (auto _ : state) {
        xmlDoc* doc = xmlReadMemory(feed.data(), static_cast<int>(feed.size()), nullptr, nullptr,
                                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(feed.size()));
    state.counters["bytes"] = static_cast<double>(feed.size());
}

void BM_DecodeAtomFeed(benchmark::State& state)
{
    const std::string& feed = largeAtomFeed();
    TFeedDecoder decoder;
    for (auto _ : state) {
        std::unique_ptr<TXMLChannel> channel;
        decoder.Decode(feed, "http://example.com/atom.xml", channel);
        if (!channel || channel->ArticleCount() != 5000)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(channel);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(feed.size()));
}

void BM_BareParseJsonFeed(benchmark::State& state)
{
    const std::string& feed = largeJsonFeed();
    for (auto _ : state) {
        nlohmann::json document = nlohmann::json::parse(feed, nullptr, false);
        if (document.is_discarded())
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(feed.size()));
    state.counters["bytes"] = static_cast<double>(feed.size());
}

void BM_DecodeJsonFeed(benchmark::State& state)
{
    const std::string& feed = largeJsonFeed();
    TFeedDecoder decoder;
    for (auto _ : state) {
        std::unique_ptr<TXMLChannel> channel;
        decoder.Decode(feed, "http://example.com/feed.json", channel);
        if (!channel || channel->ArticleCount() != 5800)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(channel);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(feed.size()));
}

const std::string& largeDataXml()
{
    static const std::string path = [] {
        const auto dir = std::filesystem::temp_directory_path() / "zorvane-bench-store";
        std::filesystem::create_directories(dir);
        const std::string file = (dir / "data.xml").string();
        std::filesystem::remove(file);
        TDesktop desktop(file);
        desktop.LoadDocument();
        TRSS1Decoder decoder;
        std::unique_ptr<TXMLChannel> fresh;
        const std::string feed = generatedFeed(51);
        decoder.Decode(feed, fresh);
        for (int c = 0; c < 500; ++c) {
            TXMLChannel channel("Kanál " + std::to_string(c), "http://example.com/" + std::to_string(c),
                                "Popis kanálu", "http://example.com/rss/" + std::to_string(c));
            TDesktop::MergeChannel(channel, *fresh);
            desktop.StoreChannel(channel);
        }
        desktop.SaveDocument();
        return file;
    }();
    return path;
}

void BM_BareParseDataXml(benchmark::State& state)
{
    const std::string& file = largeDataXml();
    for (auto _ : state) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string text = bytes.str();
        xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                    XML_PARSE_NONET | XML_PARSE_NOERROR);
        if (!doc)
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}

void BM_LoadDataXml(benchmark::State& state)
{
    const std::string& file = largeDataXml();
    for (auto _ : state) {
        TDesktop desktop(file);
        int channels = 0;
        desktop.SetOnChannelLoaded([&](std::int32_t, std::unique_ptr<TXMLChannel>) { ++channels; });
        desktop.LoadDocument();
        if (channels != 500)
            state.SkipWithError("load failed");
    }
}

void BM_SaveDataXml(benchmark::State& state)
{
    const std::string& file = largeDataXml();
    TDesktop desktop(file);
    std::vector<std::unique_ptr<TXMLChannel>> channels;
    desktop.SetOnChannelLoaded([&](std::int32_t, std::unique_ptr<TXMLChannel> c) { channels.push_back(std::move(c)); });
    desktop.LoadDocument();
    for (auto _ : state) {
        desktop.ClearChannels();
        for (const auto& channel : channels)
            desktop.StoreChannel(*channel);
        desktop.SaveDocument();
    }
}

} // namespace

BENCHMARK(BM_BareParseFeed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeFeed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareParseAtomFeed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAtomFeed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareParseJsonFeed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJsonFeed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareParseDataXml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDataXml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveDataXml)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
