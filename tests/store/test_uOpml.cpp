#include "store/uAtomicFile.h"
#include "store/uOpml.h"
#include "store/uXml.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const fs::path kOpml = fs::path(ZORVANE_TEST_DATA_DIR) / "opml";

struct TExpectedChannel {
    std::string Title;
    std::string XmlUrl;
    std::string Link; // the new channel's home link
};

struct TImportCase {
    const char* File;
    std::vector<std::string> Subscribed;
    std::vector<TExpectedChannel> Added;
    TOpmlSkipped Skipped;
};

std::vector<TExpectedChannel> importedChannels(const TOpmlSelection& selection)
{
    std::vector<TExpectedChannel> channels;
    for (const TOpmlOutline& outline : selection.NewChannels) {
        const auto channel = ChannelFromOutline(outline);
        EXPECT_EQ(channel->Description(), "Neznámý");
        EXPECT_EQ(channel->AutoLoad(), 0);
        EXPECT_EQ(channel->ArticleCount(), 0);
        channels.push_back({channel->Title(), channel->RssLink(), channel->Link()});
    }
    return channels;
}

bool operator==(const TExpectedChannel& a, const TExpectedChannel& b)
{
    return a.Title == b.Title && a.XmlUrl == b.XmlUrl && a.Link == b.Link;
}

void PrintTo(const TExpectedChannel& c, std::ostream* out)
{
    *out << "{" << c.Title << ", " << c.XmlUrl << ", " << c.Link << "}";
}

} // namespace

// OPML files in the shapes other readers write.
TEST(OpmlImport, FilesAsOtherReadersWriteThem)
{
    const TImportCase cases[] = {
        {"nested-categories.opml", {},
         {{"První", "http://example.cz/1.xml", "http://example.cz/"},
          {"Druhý", "https://example.cz/2.xml", "https://example.cz/2.xml"},
          {"Třetí", "http://example.cz/3.xml", "http://example.cz/3.xml"},
          {"Čtvrtý", "http://example.org/4.xml", "http://example.org/4.xml"}},
         {}},
        {"opml1-without-type.opml", {},
         {{"Scripting News", "http://example.com/scripting.xml", "http://example.com/scripting.xml"},
          {"Café müsli", "http://example.com/cafe.xml", "http://example.com/cafe.xml"},
          {"München", "http://example.com/muenchen.xml", "http://example.com/muenchen.xml"}},
         {}},
        {"text-only.opml", {},
         {{"Jen text", "http://example.net/text.rss", "http://example.net/text.rss"},
          {"http://example.net/bare.rss", "http://example.net/bare.rss", "http://example.net/bare.rss"}},
         {}},
        {"entities-and-czech.opml", {},
         {{"Tom & Jerry <3 \"v\" 'HD'", "http://example.cz/feed?a=1&b=2", "http://example.cz/feed?a=1&b=2"},
          {"Žluťoučký kůň \U0001F40E", "https://příklad.cz/rss", "https://příklad.cz/rss"}},
         {}},
        {"utf8-byte-order-mark.opml", {},
         {{"Se značkou pořadí", "http://example.cz/bom.xml", "http://example.cz/bom.xml"}},
         {}},
        {"duplicates.opml", {"http://example.cz/subscribed.xml"},
         {{"Nový", "http://example.cz/new.xml", "http://example.cz/new.xml"},
          {"Jiný", "http://example.cz/other.xml", "http://example.cz/other.xml"}},
         {.AlreadySubscribed = 1, .RepeatedInFile = 1}},
        {"unsafe-addresses.opml", {},
         {{"Velká písmena", "HTTPS://Example.cz/Upper.xml", "HTTPS://Example.cz/Upper.xml"}},
         {.NotWebAddress = 4}},
        {"html-without-xml.opml", {},
         {{"Kanál", "http://example.cz/feed.xml", "http://example.cz/feed.xml"}},
         {}},
    };
    for (const TImportCase& c : cases) {
        SCOPED_TRACE(c.File);
        std::vector<TOpmlOutline> outlines;
        ASSERT_NO_THROW(outlines = ReadOpmlFile((kOpml / c.File).string()));
        const TOpmlSelection selection = SelectNewChannels(outlines, c.Subscribed);
        EXPECT_EQ(importedChannels(selection), c.Added);
        EXPECT_EQ(selection.Skipped.AlreadySubscribed, c.Skipped.AlreadySubscribed);
        EXPECT_EQ(selection.Skipped.RepeatedInFile, c.Skipped.RepeatedInFile);
        EXPECT_EQ(selection.Skipped.NotWebAddress, c.Skipped.NotWebAddress);
    }
}

TEST(OpmlImport, BrokenOrForeignFilesAreErrors)
{
    const std::pair<const char*, const char*> cases[] = {
        {"not-well-formed.opml", "Not well-formed XML"},
        {"rss-not-opml.xml", "Not an OPML document: the root element is <rss>"},
        // An external entity in an attribute is refused, never read from the disk.
        {"external-entity.opml", "Not well-formed XML"},
        {"no-such-file.opml", "Cannot open"},
    };
    for (const auto& [file, message] : cases) {
        SCOPED_TRACE(file);
        try {
            ReadOpmlFile((kOpml / file).string());
            ADD_FAILURE() << "no error";
        } catch (const EOpmlError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
            EXPECT_EQ(std::string(error.what()).find("root:"), std::string::npos);
        }
    }
    EXPECT_THROW(ReadOpml(""), EOpmlError);
}

TEST(OpmlExport, DocumentIsOpml2WithHeadAndOneOutlinePerChannel)
{
    const std::string document = OpmlDocument(
        {{"Kanál", "http://example.cz/rss", "http://example.cz/"}, {"Bez domova", "http://example.org/feed", ""}},
        1797125566);
    EXPECT_EQ(document.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<opml version=\"2.0\">", 0), 0u) << document;
    EXPECT_NE(document.find("<title>Kanály Zorvane</title>"), std::string::npos);
    EXPECT_NE(document.find("<dateCreated>Sun, 13 Dec 2026 01:32:46 GMT</dateCreated>"), std::string::npos) << document;
    EXPECT_NE(document.find("<outline type=\"rss\" text=\"Kanál\" title=\"Kanál\" xmlUrl=\"http://example.cz/rss\" "
                            "htmlUrl=\"http://example.cz/\"/>"),
              std::string::npos)
        << document;
    EXPECT_NE(document.find("<outline type=\"rss\" text=\"Bez domova\" title=\"Bez domova\" "
                            "xmlUrl=\"http://example.org/feed\"/>"),
              std::string::npos)
        << document;
}

TEST(OpmlExport, ChannelsComeBackInOrderWithEveryCharacterIntact)
{
    std::vector<std::unique_ptr<TXMLChannel>> channels;
    const auto add = [&](std::string title, std::string link, std::string rss) {
        channels.push_back(std::make_unique<TXMLChannel>(std::move(title), std::move(link), "popis", std::move(rss)));
    };
    add("Tom & Jerry <\"uvozovky\"> 'apostrof'", "http://example.cz/?a=1&b=2", "http://example.cz/rss?a=1&b=2");
    add("Řádek\nnový\ttab  mezery", "https://příklad.cz/", "https://příklad.cz/rss");
    add("\U0001F40E kůň &amp; text", "http://example.cz/rss2", "http://example.cz/rss2"); // never downloaded
    add("Zz", "", "http://example.net/zz.xml");

    std::vector<TOpmlOutline> exported;
    for (const auto& channel : channels)
        exported.push_back(OutlineFromChannel(*channel));
    EXPECT_EQ(exported[2].HtmlUrl, "") << "a home link that is the feed's own address is not one";

    const TOpmlSelection again = SelectNewChannels(ReadOpml(OpmlDocument(exported, 0)), {});
    EXPECT_EQ(again.Skipped.Total(), 0);
    ASSERT_EQ(again.NewChannels.size(), channels.size());
    for (size_t i = 0; i < channels.size(); ++i) {
        SCOPED_TRACE(i);
        const auto channel = ChannelFromOutline(again.NewChannels[i]);
        EXPECT_EQ(channel->Title(), channels[i]->Title());
        EXPECT_EQ(channel->RssLink(), channels[i]->RssLink());
        EXPECT_EQ(channel->Link(), channels[i]->Link().empty() ? channels[i]->RssLink() : channels[i]->Link());
    }
}

TEST(OpmlExport, TextThatIsNotUtf8BecomesReplacementCharactersNotABrokenFile)
{
    const std::string document = OpmlDocument({{"a\xff\x01z", "http://example.cz/\xc3", ""}}, 0);
    const auto outlines = ReadOpml(document);
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0].Title, "a\xEF\xBF\xBD\xEF\xBF\xBDz");
    EXPECT_EQ(outlines[0].XmlUrl, "http://example.cz/\xEF\xBF\xBD");
}

TEST(OpmlExport, FileIsWrittenWholeOrNotAtAll)
{
    const fs::path dir = fs::temp_directory_path() / ("zorvane-opml-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "odbery.opml";
    std::ofstream(file) << "old";

    SaveOpmlFile(file.string(), {{"K", "http://example.cz/k.xml", ""}});
    ASSERT_EQ(ReadOpmlFile(file.string()).size(), 1u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary file left";

    EXPECT_THROW(SaveOpmlFile((dir / "missing" / "x.opml").string(), {}), EFileWriteError);
    fs::remove_all(dir);
}
