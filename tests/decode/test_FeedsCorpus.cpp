// Every real-world feed of the shared corpus decodes without a crash, a hang or a leak,
// and gives a channel exactly when it is an RSS document with a plain `channel` element
// or an Atom document; RSS documents decode exactly as the RSS decoder alone reads them.

#include "decode/dmFeedDecoder.h"
#include "decode/dmRss1Decoder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const fs::path kCorpus = ZORVANE_FEEDS_CORPUS_DIR;

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Files SOURCES.md files under a "(no channel)" category, and the RSS-looking ones whose
// notes say no element is named exactly `channel` under the root.
std::set<std::string> filesWithoutChannel()
{
    std::set<std::string> names = {"049-prefixed-channel-rdf.xml", "067-utf-16le-bom-empty.xml",
                                   "068-utf-16be-bom-empty.xml", "088-channel-as-root.xml",
                                   "093-no-channel-rss.xml"};
    std::istringstream sources(readBytes(kCorpus / "SOURCES.md"));
    const std::regex row(R"(^\| (\d{3}-[^ |]+\.xml) \| ([^|]+) \|)");
    std::string line;
    std::smatch match;
    while (std::getline(sources, line))
        if (std::regex_search(line, match, row) && match[2].str().find("(no channel)") != std::string::npos)
            names.insert(match[1].str());
    return names;
}

// The Atom documents, which SOURCES.md files under "Atom / not RSS (no channel)" with the
// one plain XML document that is neither.
const std::set<std::string> kAtomFiles = {"095-heise-atom.xml", "096-theverge-atom.xml", "097-atom10-example.xml",
                                          "098-prefixed-atom.xml", "099-reddit-atom.xml", "100-atom03-i18n.xml"};

std::string dump(const TXMLChannel* channel)
{
    if (!channel)
        return "no channel";
    std::string text = channel->Title() + "|" + channel->Link() + "|" + channel->Description() + "|" + channel->RssLink();
    for (int i = 0; i < channel->ArticleCount(); ++i) {
        const TXMLArticle& article = *channel->Article(i);
        text += "\n" + article.Title() + "|" + article.Link() + "|" + article.Description();
    }
    return text;
}

} // namespace

TEST(FeedsCorpus, EveryFeedDecodesToTheExpectedOutcome)
{
    if (!fs::exists(kCorpus / "SOURCES.md"))
        GTEST_SKIP() << "feeds corpus not found at " << kCorpus;
    const std::set<std::string> withoutChannel = filesWithoutChannel();
    ASSERT_GT(withoutChannel.size(), 20u);
    int decoded = 0;
    for (const auto& entry : fs::directory_iterator(kCorpus)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".xml")
            continue;
        SCOPED_TRACE(name);
        const std::string bytes = readBytes(entry.path());
        TFeedDecoder decoder;
        std::unique_ptr<TXMLChannel> channel;
        const bool stoppedEarly = decoder.Decode(bytes, "http://corpus.example/feeds/" + name, channel);
        const bool expectChannel = !withoutChannel.count(name) || kAtomFiles.count(name);
        if (!kAtomFiles.count(name)) {
            std::unique_ptr<TXMLChannel> rss;
            TRSS1Decoder().Decode(bytes, rss);
            EXPECT_EQ(dump(channel.get()), dump(rss.get()));
        }
        EXPECT_EQ(channel != nullptr, expectChannel);
        EXPECT_EQ(stoppedEarly, !expectChannel);
        for (int i = 0; channel && i < channel->ArticleCount(); ++i) {
            EXPECT_EQ(channel->Article(i)->Status(), asNew);
        }
        ++decoded;
    }
    EXPECT_EQ(decoded, 120);
}

TEST(FeedsCorpus, AtomFeedsGiveTheirEntries)
{
    if (!fs::exists(kCorpus / "SOURCES.md"))
        GTEST_SKIP() << "feeds corpus not found at " << kCorpus;
    for (const std::string& name : kAtomFiles) {
        SCOPED_TRACE(name);
        TFeedDecoder decoder;
        std::unique_ptr<TXMLChannel> channel;
        decoder.Decode(readBytes(kCorpus / name), "http://corpus.example/", channel);
        ASSERT_TRUE(channel);
        EXPECT_FALSE(channel->Title().empty());
        for (int i = 0; i < channel->ArticleCount(); ++i) {
            EXPECT_FALSE(channel->Article(i)->Title().empty());
            EXPECT_EQ(channel->Article(i)->Link().rfind("http", 0), 0u) << channel->Article(i)->Link();
        }
    }
}

TEST(FeedsCorpus, SpotChecksOfTrickyFeeds)
{
    if (!fs::exists(kCorpus / "SOURCES.md"))
        GTEST_SKIP() << "feeds corpus not found at " << kCorpus;
    auto decodeFile = [](const char* name) {
        TFeedDecoder decoder;
        std::unique_ptr<TXMLChannel> channel;
        decoder.Decode(readBytes(kCorpus / name), channel);
        return channel;
    };
    auto duplicate = decodeFile("089-duplicate-title.xml");
    auto imageTitle = decodeFile("079-image-title-not-channel-title.xml");
    auto latin1 = decodeFile("043-golem-rdf-latin1.xml");
    ASSERT_TRUE(duplicate && imageTitle && latin1);
    EXPECT_GT(latin1->ArticleCount(), 0);
    EXPECT_EQ(latin1->Article(0)->Status(), asNew);
}
