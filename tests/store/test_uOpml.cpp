#include "store/uAtomicFile.h"
#include "store/uFolderTree.h"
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

std::string opmlWithBody(const std::string& body)
{
    return "<?xml version=\"1.0\"?><opml version=\"2.0\"><head/><body>" + body + "</body></opml>";
}

std::string feed(const std::string& title)
{
    return "<outline type=\"rss\" text=\"" + title + "\" xmlUrl=\"http://example.cz/" + title + ".xml\"/>";
}

// The new channels as "folder/folder:title", as they are subscribed.
std::string channelsIn(const TOpmlSelection& selection)
{
    std::string text;
    for (const TOpmlOutline& outline : selection.NewChannels) {
        const auto channel = ChannelFromOutline(outline);
        text += JoinedFolderPath(channel->FolderPath(), "/") + ":" + channel->Title() + " ";
    }
    return text;
}

std::string foldersIn(const std::vector<TFolderRecord>& folders)
{
    std::string text;
    for (const TFolderRecord& folder : folders)
        text += (folder.Expanded ? "" : "-") + JoinedFolderPath(folder.Path, "/") + " ";
    return text;
}

} // namespace

// Folders as other readers write them, imported into the folders a store has.
TEST(OpmlImport, FoldersKeepEveryLevelAndMergeWithFoldersOfTheSameNameAtTheSamePlace)
{
    struct TCase {
        const char* Name;
        std::string Body;
        std::vector<std::string> Into; // the folder imported into
        std::string Channels;
        std::string Folders; // the store's folders after the import
    };
    const std::vector<TFolderRecord> stored = {{{"A"}, false}, {{"Zprávy"}}};
    const TCase cases[] = {
        {"a folder with text only", "<outline text=\"Zprávy\">" + feed("z") + "</outline>", {}, "Zprávy:z ",
         "-A Zprávy "},
        {"with title only, and text before title",
         "<outline title=\"Tituly\">" + feed("t") + "</outline><outline text=\" Text \" title=\"Titul\">" +
             feed("x") + "</outline>",
         {}, "Tituly:t Text:x ", "-A Zprávy Tituly Text "},
        {"three deep, with a channel at every level and at the top",
         feed("top") + "<outline text=\"B\">" + feed("b") + "<outline text=\"C\"><outline text=\"D\">" +
             feed("d") + "</outline>" + feed("c") + "</outline></outline>",
         {}, ":top B:b B/C/D:d B/C:c ", "-A Zprávy B B/C B/C/D "},
        {"the same name at two places, and twice at one place",
         "<outline text=\"A\"><outline text=\"X\">" + feed("ax1") + "</outline></outline><outline text=\"B\">"
             "<outline text=\"X\">" + feed("bx") + "</outline></outline><outline text=\"A\"><outline text=\"X\">" +
             feed("ax2") + "</outline></outline>",
         {}, "A/X:ax1 B/X:bx A/X:ax2 ", "-A Zprávy A/X B B/X "},
        {"empty folders, written either way",
         "<outline text=\"Prázdná\"/><outline title=\"Také\"></outline>", {}, "", "-A Zprávy Prázdná Také "},
        {"an outline with xmlUrl is a channel even when it holds outlines",
         "<outline text=\"K\" xmlUrl=\"http://example.cz/K.xml\">" + feed("pod") + "</outline>", {}, ":K :pod ",
         "-A Zprávy "},
        {"an outline without a name holds its outlines for the folder around it",
         "<outline text=\"N\"><outline>" + feed("n") + "</outline></outline>", {}, "N:n ", "-A Zprávy N "},
        {"into a folder", "<outline text=\"Zprávy\">" + feed("z") + "</outline>" + feed("top"), {"A", "Import"},
         "A/Import/Zprávy:z A/Import:top ", "-A Zprávy A/Import A/Import/Zprávy "},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TOpmlSelection selection = SelectNewChannels(ReadOpml(opmlWithBody(c.Body)), {}, c.Into);
        EXPECT_EQ(channelsIn(selection), c.Channels);
        EXPECT_EQ(foldersIn(WithFolders(stored, selection.Folders)), c.Folders);
    }
}

TEST(OpmlImport, EightFeedsInNestedFoldersOneOfThemSubscribed)
{
    const TOpmlSelection selection =
        SelectNewChannels(ReadOpmlFile((kOpml / "tech-linux-news.opml").string()), {"https://pocasi.example/rss"});
    EXPECT_EQ(selection.NewChannels.size(), 7u);
    EXPECT_EQ(selection.Skipped.Total(), 1);
    EXPECT_EQ(selection.Skipped.AlreadySubscribed, 1);
    EXPECT_EQ(channelsIn(selection), "Tech/Linux:Novinky Tech/Linux:Kernel Tech/Linux:Distribuce Tech/Linux:Shell "
                                     "Tech:Hardware News:Domácí zprávy News:Svět ");
    EXPECT_EQ(foldersIn(WithFolders({}, selection.Folders)), "Tech Tech/Linux News ");
}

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
        TOpmlList list;
        ASSERT_NO_THROW(list = ReadOpmlFile((kOpml / c.File).string()));
        const TOpmlSelection selection = SelectNewChannels(list, c.Subscribed);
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

TEST(OpmlExport, FoldersAreNestedOutlinesInTreeOrderAndComeBackOnImport)
{
    const auto outline = [](std::string title, std::vector<std::string> path) {
        return TOpmlOutline{title, "http://example.cz/" + title, "", std::move(path)};
    };
    const std::vector<TOpmlOutline> channels = {outline("top", {}), outline("l1", {"Tech", "Linux"}),
                                                outline("n1", {"News & <více>"}), outline("t1", {"Tech"}),
                                                outline("l2", {"Tech", "Linux"})};
    const std::string document =
        OpmlDocument(channels, 0, {{{"News & <více>"}}, {{"Tech"}, false}, {{"Tech", "Prázdná"}}});
    EXPECT_NE(document.find("<body>\n    <outline text=\"News &amp; &lt;více&gt;\" title=\"News &amp; &lt;více&gt;\">\n"
                            "      <outline type=\"rss\" text=\"n1\""),
              std::string::npos)
        << document;

    const TOpmlList list = ReadOpml(document);
    std::string paths;
    for (const TOpmlOutline& read : list.Outlines)
        paths += JoinedFolderPath(read.FolderPath, "/") + ":" + read.Title + " ";
    EXPECT_EQ(paths, "News & <více>:n1 Tech/Linux:l1 Tech/Linux:l2 Tech:t1 :top ");
    EXPECT_EQ(foldersIn(WithFolders({}, list.Folders)), "News & <více> Tech Tech/Prázdná Tech/Linux ");
}

TEST(OpmlExport, TextThatIsNotUtf8BecomesReplacementCharactersNotABrokenFile)
{
    const std::string document = OpmlDocument({{"a\xff\x01z", "http://example.cz/\xc3", ""}}, 0);
    const auto outlines = ReadOpml(document).Outlines;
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
    ASSERT_EQ(ReadOpmlFile(file.string()).Outlines.size(), 1u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary file left";

    EXPECT_THROW(SaveOpmlFile((dir / "missing" / "x.opml").string(), {}), EFileWriteError);
    fs::remove_all(dir);
}
