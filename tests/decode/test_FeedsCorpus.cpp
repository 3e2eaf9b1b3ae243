// Every real-world feed of the shared corpus decodes without a crash, a hang or a leak,
// and gives a channel exactly when it is an RSS document with a plain `channel` element
// or an Atom document; RSS documents decode exactly as the RSS decoder alone reads them.

#include "decode/dmFeedDecoder.h"
#include "decode/dmRss1Decoder.h"
#include "decode/uFeedDate.h"


#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Set by the build; every test skips when SOURCES.md is not there.
const fs::path kCorpus = ZORVANE_FEEDS_CORPUS_DIR;

std::string readBytes(const fs::path& path)
{
    // Binary mode, so the bytes, any byte order mark included, reach the decoder unchanged.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Files SOURCES.md files under a "(no channel)" category, and the RSS-looking ones whose
// notes say no element is named exactly `channel` under the root.
std::set<std::string> filesWithoutChannel()
{
    // These names are joined with those SOURCES.md files under "(no channel)"; the set is their
    // union.
    std::set<std::string> names = {"049-prefixed-channel-rdf.xml", "067-utf-16le-bom-empty.xml",
                                   "068-utf-16be-bom-empty.xml", "088-channel-as-root.xml",
                                   "093-no-channel-rss.xml"};
    std::istringstream sources(readBytes(kCorpus / "SOURCES.md"));
    // A table row "| NNN-name.xml | category |": group 1 is the file name and group 2 the category
    // cell, taken only when it contains "(no channel)".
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

// Channel and article fields joined by "|", one line per article, so a failure shows two decoders'
// readings side by side; "no channel" stands for null.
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
    // Guards against SOURCES.md being read wrongly; the fixed list alone gives five names.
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
        // Atom files are filed under no-channel in SOURCES.md, yet the combined decoder must still
        // give them a channel.
        const bool expectChannel = !withoutChannel.count(name) || kAtomFiles.count(name);
        // For every non-Atom file, the combined decoder must agree with the RSS decoder alone,
        // down to both giving no channel.
        if (!kAtomFiles.count(name)) {
            std::unique_ptr<TXMLChannel> rss;
            TRSS1Decoder().Decode(bytes, rss);
            EXPECT_EQ(dump(channel.get()), dump(rss.get()));
        }
        EXPECT_EQ(channel != nullptr, expectChannel);
        // Decode's result must be true exactly for the files expected to give no channel.
        EXPECT_EQ(stoppedEarly, !expectChannel);
        for (int i = 0; channel && i < channel->ArticleCount(); ++i) {
            // Every article decoded fresh must have the status asNew.
            EXPECT_EQ(channel->Article(i)->Status(), asNew);
        }
        ++decoded;
    }
    // The exact number of .xml files, so adding a file to the corpus or losing one fails here.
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
            // rfind at position 0 returns 0 only when the link starts with "http", so each link
            // must be absolute after resolution.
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
        // This overload passes no feed address.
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

namespace {

// libxml2 takes names as xmlChar strings, hence the cast.
const xmlChar* chars(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// Reads the element's whole text content, descendants included, frees libxml2's copy, and trims
// spaces, tabs, CR and LF from both ends: "  Tue \n" gives "Tue". Null or all-blank content gives
// "".
std::string trimmedText(xmlNode* element)
{
    xmlChar* content = xmlNodeGetContent(element);
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    const size_t first = text.find_first_not_of(" \t\r\n");
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The date texts of an item in the order a reader looks at them: RSS pubDate, then the
// Dublin Core date; Atom published, issued, updated, modified, created, then the Dublin
// Core date.
std::vector<std::string> dateTexts(xmlNode* item, bool atom)
{
    static const char* const dublinCore = "http://purl.org/dc/elements/1.1/";
    std::vector<std::string> texts;
    // Only direct children of the item with that name that pass the filter are read, in document
    // order, so one name can add several texts.
    const auto add = [&](const char* name, bool wanted(xmlNode*)) {
        for (xmlNode* node = item->children; node; node = node->next)
            if (node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, chars(name)) && wanted(node))
                texts.push_back(trimmedText(node));
    };
    // An element counts as Atom when it shares the root's namespace pointer, which holds for Atom
    // 1.0, Atom 0.3 and a prefixed root alike.
    const auto atomElement = [](xmlNode* node) { return node->ns && node->ns == xmlDocGetRootElement(node->doc)->ns; };
    // A pubDate with no namespace or a default one; a prefixed element from another vocabulary is
    // left out.
    const auto unprefixed = [](xmlNode* node) { return !node->ns || !node->ns->prefix; };
    // Dublin Core is matched by namespace URI, so any prefix works.
    const auto dublinCoreElement = [](xmlNode* node) { return node->ns && xmlStrEqual(node->ns->href, chars(dublinCore)); };
    if (atom) {
        for (const char* name : {"published", "issued", "updated", "modified", "created"})
            add(name, atomElement);
    } else {
        add("pubDate", unprefixed);
    }
    add("date", dublinCoreElement);
    return texts;
}

// corpus-dates.tsv: each date text of the corpus and the instant it names, or none.
std::map<std::string, std::optional<std::int64_t>> knownDates()
{
    std::map<std::string, std::optional<std::int64_t>> known;
    // Lines are "instant<TAB>text[<TAB>...]". Blank lines and lines starting with '#' are skipped,
    // and the instant column is itself read with ParseFeedDate.
    std::istringstream lines(readBytes(fs::path(ZORVANE_TEST_DATA_DIR) / "decode" / "corpus-dates.tsv"));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const size_t tab = line.find('\t');
        const std::string instant = line.substr(0, tab);
        // The text runs to the next tab or to the end of the line; when there is no further tab,
        // the huge length is clamped by substr.
        const std::string text = line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
        // Keyed by text, so a later line for the same text replaces an earlier one.
        known[text] = instant == "none" ? std::nullopt : ParseFeedDate(instant);
    }
    return known;
}

} // namespace

TEST(FeedsCorpus, EveryDateIsTheInstantTheFeedNamesOrNone)
{
    if (!fs::exists(kCorpus / "SOURCES.md"))
        GTEST_SKIP() << "feeds corpus not found at " << kCorpus;
    const auto known = knownDates();
    // Guards against corpus-dates.tsv being missing or unreadable, which would leave the map
    // nearly empty.
    ASSERT_GT(known.size(), 900u);
    int dated = 0;
    for (const auto& entry : fs::directory_iterator(kCorpus)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".xml")
            continue;
        SCOPED_TRACE(name);
        const std::string bytes = readBytes(entry.path());
        std::unique_ptr<TXMLChannel> channel;
        TFeedDecoder().Decode(bytes, channel);
        // A document without a channel has no articles whose dates could be checked.
        if (!channel)
            continue;
        // The same document read again, for the items' own date texts.
        const xml::DocPtr doc = xml::ParseMemory(StripByteOrderMark(bytes));
        xmlNode* root = xmlDocGetRootElement(doc.get());
        const bool atom = kAtomFiles.count(name) > 0;
        std::vector<xmlNode*> items;
        // Atom entries are taken only as direct children of the root, while RSS items come from
        // xml::ForEachDescendant starting at the root.
        if (atom) {
            for (xmlNode* node = root->children; node; node = node->next)
                if (node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, chars("entry")))
                    items.push_back(node);
        } else {
            xml::ForEachDescendant(root, "item", [&](xmlNode* item) { items.push_back(item); });
        }
        // Items and articles are paired by index, so their counts must match; ASSERT stops the
        // test otherwise.
        ASSERT_EQ(static_cast<int>(items.size()), channel->ArticleCount());
        for (size_t i = 0; i < items.size(); ++i) {
            std::optional<std::int64_t> expected;
            // Every date text must be listed in the tsv, even one not used. The first text naming
            // an instant wins: an unreadable pubDate followed by a valid dc:date gives the
            // dc:date.
            for (const std::string& text : dateTexts(items[i], atom)) {
                const auto found = known.find(text);
                ASSERT_NE(found, known.end()) << "not in corpus-dates.tsv: [" << text << "]";
                if (!expected)
                    expected = found->second;
            }
            const std::int64_t decoded = channel->Article(static_cast<int>(i))->Date();
            // No expected instant means the decoder must give 0, the value for no date.
            EXPECT_EQ(decoded, expected.value_or(0))
                << "item " << i << ": " << (decoded ? IsoUtcDate(decoded) : "none") << " instead of "
                << (expected ? IsoUtcDate(*expected) : "none");
            dated += decoded != 0;
        }
    }
    // Counts dated articles across the corpus, so a decoder that dropped every date could not pass
    // by expecting "none" everywhere.
    EXPECT_GT(dated, 900);
}
