// Folders: their tree order, and how data.xml keeps them.

#include "store/dmDesktop.h"
#include "store/uFolderTree.h"
#include "store/uXml.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// ZORVANE_TEST_DATA_DIR comes from the build, and the fixture files are in its store subdirectory.
const fs::path kData = fs::path(ZORVANE_TEST_DATA_DIR) / "store";

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The tree as text: a folder as name(...), '-' before a collapsed one, a channel as its
// position.
std::string shape(const TFolderNode& top)
{
    std::string text;
    // Each folder opens with its name and "(", its channels add their indices, and it closes with
    // ") ". So "B(C(2 ) 4 ) " is B holding C (channel 2), then channel 4.
    WalkFolderTree(top, {.FolderStart = [&](const TFolderNode& f) { text += (f.Expanded ? "" : "-") + f.Name + "("; },
                         .Channel = [&](std::size_t i) { text += std::to_string(i) + " "; },
                         .FolderEnd = [&](const TFolderNode&) { text += ") "; }});
    return text;
}

std::string shape(const std::vector<TFolderRecord>& folders)
{
    std::string text;
    // Records are listed in their given order, each as a '/'-joined path with '-' before a
    // collapsed one.
    for (const TFolderRecord& folder : folders)
        text += (folder.Expanded ? "" : "-") + JoinedFolderPath(folder.Path, "/") + " ";
    return text;
}

} // namespace

TEST(FolderTree, SubFoldersComeFirstThenChannelsEachInTheirOrder)
{
    struct TCase {
        const char* Name;
        std::vector<TFolderRecord> Folders;
        std::vector<TFolderPath> Channels;
        std::string Tree;
    };
    // In the second case the folders are listed as B, A (collapsed) and B/C. B comes first,
    // holding C (channel 2) and then channel 4; then -A holding 0 and 3; then the top-level
    // channel 1. Empty path parts are dropped, and "a" and "A" stay two folders.
    const TCase cases[] = {
        {"no folders: the channels as given", {}, {{}, {}, {}}, "0 1 2 "},
        {"listed order, channels after the sub-folders at every level",
         {{{"B"}}, {{"A"}, false}, {{"B", "C"}}},
         {{"A"}, {}, {"B", "C"}, {"A"}, {"B"}},
         "B(C(2 ) 4 ) -A(0 3 ) 1 "},
        {"a folder only a channel names comes after the listed ones",
         {{{"A"}}}, {{"X", "Y"}, {"A"}}, "A(1 ) X(Y(0 ) ) "},
        {"a parent that is only passed through, then listed collapsed",
         {{{"A", "B"}}, {{"A"}, false}}, {}, "-A(B() ) "},
        {"a folder listed twice keeps its first expansion",
         {{{"A"}, false}, {{"A"}, true}}, {}, "-A() "},
        {"empty names are no folders; names are compared exactly",
         {{{"", "a", ""}}, {{"A"}}, {{""}}}, {{"", "A"}, {""}}, "a() A(0 ) 1 "},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<const TFolderPath*> paths;
        // These pointers point into c.Channels, which stays unchanged for the rest of the
        // iteration.
        for (const TFolderPath& path : c.Channels)
            paths.push_back(&path);
        const auto tree = BuildFolderTree(c.Folders, paths);
        EXPECT_EQ(shape(*tree), c.Tree);
    }
}

TEST(FolderTree, RecordsAndAddedFoldersFollowTreeOrder)
{
    const auto tree = BuildFolderTree({{{"B"}}, {{"A", "C"}, false}, {{"B", "D"}}}, {});
    // Records follow tree order: B with B/D, then A with A/C. A itself is expanded, because only
    // A/C was listed, as collapsed.
    EXPECT_EQ(shape(FolderRecords(*tree)), "B B/D A -A/C ");

    // Every prefix of every path is added once. The existing A keeps its collapsed state, {"",
    // "A", "B"} is the same as A/B, and C/D/E also brings C and C/D.
    const auto added = WithFolders({{{"A"}, false}}, {{"A", "B"}, {"C"}, {"A"}, {"", "A", "B"}, {"C", "D", "E"}});
    EXPECT_EQ(shape(added), "-A A/B C C/D C/D/E ");
}

namespace {

class DataDocumentFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("zorvane-folders-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "data.xml";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Both load modes are used by the tests, and each must report the same channels and folders.
    std::vector<std::unique_ptr<TXMLChannel>> load(TDesktop& desktop, bool whileParsing = false)
    {
        std::vector<std::unique_ptr<TXMLChannel>> channels;
        desktop.SetOnChannelLoaded(
            [&](std::int32_t, std::unique_ptr<TXMLChannel> channel) { channels.push_back(std::move(channel)); });
        if (whileParsing)
            desktop.LoadDocumentReportingWhileParsing();
        else
            desktop.LoadDocument();
        return channels;
    }

    // The raw pointers stay valid only while the owning vector lives.
    static std::vector<const TXMLChannel*> pointers(const std::vector<std::unique_ptr<TXMLChannel>>& channels)
    {
        std::vector<const TXMLChannel*> result;
        for (const auto& channel : channels)
            result.push_back(channel.get());
        return result;
    }

    // Every channel's title with its folder path.
    static std::string paths(const std::vector<std::unique_ptr<TXMLChannel>>& channels)
    {
        std::string text;
        for (const auto& channel : channels)
            text += JoinedFolderPath(channel->FolderPath(), "/") + ":" + channel->Title() + " ";
        return text;
    }

    fs::path dir;
    fs::path file;
};

// A minimal channel element. The save test compares it byte for byte with what saving writes for a
// channel that has no articles.
std::string channelXml(const std::string& title)
{
    return "<channel autoload=\"0\"><title>" + title + "</title><link></link><desc></desc><rsslink>http://feed/" +
           title + "</rsslink></channel>";
}

std::string document(const std::string& desktop)
{
    return std::string(TDesktop::Declaration) + "<zorvane><desktop>" + desktop + "</desktop></zorvane>";
}

} // namespace

// Loads in both reporting modes, checks every channel path and the folder records, and then saves.
// The file must come back unchanged, including the content outside the desktop element.
TEST_F(DataDocumentFolders, FileWithFoldersLoadsEveryPathAndRoundTripsByteForByte)
{
    // Nested three deep, a collapsed folder, an empty one, escaped characters and ones
    // windows-1250 lacks in names, channels at the top, content outside the desktop.
    const std::string original = readBytes(kData / "folders.xml");
    const std::string zpravy = "Zprávy & „komentáře“ <ČR>";
    for (const bool whileParsing : {false, true}) {
        SCOPED_TRACE(whileParsing ? "reported while parsing" : "reported at the end");
        writeBytes(file, original);
        TDesktop desktop(file.string());
        const auto channels = load(desktop, whileParsing);
        EXPECT_EQ(paths(channels), zpravy + "/Domácí/Regiony:Regiony " + zpravy + "/Domácí:Domácí " + zpravy +
                                       ":Zprávy 中文:Čína :Nahoře :Také nahoře ");
        EXPECT_EQ(shape(desktop.Folders()),
                  zpravy + " -" + zpravy + "/Domácí " + zpravy + "/Domácí/Regiony " + zpravy + "/Prázdná 中文 ");

        desktop.SaveDocument(pointers(channels));
        EXPECT_EQ(readBytes(file), original);
    }

    // Put back one by one, as the channels are stored encoded.
    TDesktop desktop(file.string());
    const auto channels = load(desktop);
    for (const auto& channel : channels)
        desktop.StoreChannel(*channel);
    EXPECT_EQ(desktop.SerializeDocument(), original);
    desktop.SaveDocument();
    EXPECT_EQ(readBytes(file), original);
}

TEST_F(DataDocumentFolders, SaveWritesTheTreeInTreeOrderAndAnOldLoadStillFindsEveryChannel)
{
    std::vector<std::unique_ptr<TXMLChannel>> channels;
    const auto add = [&](const std::string& title, TFolderPath path) {
        channels.push_back(std::make_unique<TXMLChannel>(title, "", "", "http://feed/" + title));
        channels.back()->SetFolderPath(std::move(path));
    };
    add("t1", {});
    add("l1", {"Tech", "Linux"});
    add("n1", {"News"});
    add("t2", {});
    add("x1", {"Tech"});
    add("l2", {"Tech", "Linux"});
    // Ostatní is named by this channel alone, so it comes after the listed folders when saving.
    add("o1", {"Ostatní"}); // a folder only the channel names

    // A store that starts without a file writes names in windows-1250, as one read from a file.
    TDesktop desktop(file.string());
    // Listed folders come first, in order, and inside each folder its sub-folders come before its
    // channels (Empty and Linux before x1). The folder named only by o1 follows, and the top-level
    // channels come last. The í of Ostatní is written as a single byte.
    desktop.SaveDocument(pointers(channels), {{{"News"}}, {{"Tech"}, false}, {{"Tech", "Empty"}}});
    const std::string expected =
        document("<folder name=\"News\">" + channelXml("n1") + "</folder><folder name=\"Tech\" collapsed=\"1\">" +
                 "<folder name=\"Empty\"/><folder name=\"Linux\">" + channelXml("l1") + channelXml("l2") +
                 "</folder>" + channelXml("x1") + "</folder><folder name=\"Ostatn\xED\">" + channelXml("o1") +
                 "</folder>" + channelXml("t1") + channelXml("t2"));
    EXPECT_EQ(readBytes(file), expected);

    TDesktop again(file.string());
    // Channels come back in document order, not in the order they were added.
    EXPECT_EQ(paths(load(again)), "News:n1 Tech/Linux:l1 Tech/Linux:l2 Tech:x1 Ostatní:o1 :t1 :t2 ");
    EXPECT_EQ(shape(again.Folders()), "News -Tech Tech/Empty Tech/Linux Ostatní ");

    // A loader that knows no folders takes every channel element below the desktop, at
    // any depth: none is out of its reach.
    const xml::DocPtr doc = xml::ParseFile(file.string());
    xmlNode* desktopElement = xml::FirstChildElement(xmlDocGetRootElement(doc.get()), "desktop");
    std::set<std::string> found;
    xml::ForEachDescendant(desktopElement, "channel",
                           [&](xmlNode* channel) { found.insert(GetElementText(channel, "rsslink")); });
    std::set<std::string> saved;
    for (const auto& channel : channels)
        saved.insert(channel->RssLink());
    EXPECT_EQ(found, saved);
}

TEST_F(DataDocumentFolders, FolderElementsOfOtherShapesAreReadByTheSameRules)
{
    struct TCase {
        const char* Name;
        std::string Desktop;
        std::string Paths;
        std::string Saved; // the desktop element's content after a load and a save
    };
    // An unnamed folder dissolves into its parent. Two folders with one name at one place merge,
    // while "a" stays apart from "A". Unknown attributes and children of a folder are dropped. A
    // folder inside another element is ignored but kept as that element's content. A channel
    // nested in another channel takes the outer one's folder.
    const TCase cases[] = {
        {"a folder without a name holds its content for the folder around it",
         "<folder name=\"A\"><folder><folder name=\"B\"/>" + channelXml("k") + "</folder></folder>", "A:k ",
         "<folder name=\"A\"><folder name=\"B\"/>" + channelXml("k") + "</folder>"},
        {"two folders of one name at one place are one",
         "<folder name=\"A\">" + channelXml("k1") + "</folder>" + channelXml("top") + "<folder name=\"A\">" +
             channelXml("k2") + "</folder><folder name=\"a\"/>",
         "A:k1 :top A:k2 ", "<folder name=\"A\">" + channelXml("k1") + channelXml("k2") + "</folder><folder name=\"a\"/>" +
             channelXml("top")},
        {"unknown attributes and content of a folder are not kept; only collapsed=\"1\" collapses",
         "<folder name=\"A\" color=\"red\" collapsed=\"yes\"><note>x</note>" + channelXml("k") + "</folder>", "A:k ",
         "<folder name=\"A\">" + channelXml("k") + "</folder>"},
        {"a folder element inside another element is none, and is kept as other content is",
         "<group><folder name=\"A\">" + channelXml("k") + "</folder></group>", ":k ",
         "<group><folder name=\"A\"/></group>" + channelXml("k")},
        {"the folders end at a channel: one nested in another is in the outer one's folder",
         "<folder name=\"A\"><channel autoload=\"0\"><title>outer</title><folder name=\"B\">" + channelXml("inner") +
             "</folder></channel></folder>",
         "A:outer A:inner ", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        writeBytes(file, document(c.Desktop));
        TDesktop desktop(file.string());
        const auto channels = load(desktop);
        EXPECT_EQ(paths(channels), c.Paths);
        // An empty Saved means only the load is checked for that case.
        if (c.Saved.empty())
            continue;
        desktop.SaveDocument(pointers(channels));
        EXPECT_EQ(readBytes(file), document(c.Saved));
    }
}

TEST_F(DataDocumentFolders, SyncedAccountFolderAndServerIdsAreKeptAndOwnChannelsWrittenAsBefore)
{
    std::vector<std::unique_ptr<TXMLChannel>> channels;
    channels.push_back(std::make_unique<TXMLChannel>("s1", "", "", "http://feed/s1"));
    channels.back()->SetFolderPath({"Account", "News"});
    channels.back()->SetSyncFeedId(42);
    channels.back()->AddArticle("A", "http://a", "", asUnread)->SetSyncId(9'000'000'001);
    channels.push_back(std::make_unique<TXMLChannel>("o1", "", "", "http://feed/o1"));

    TDesktop desktop(file.string());
    // The first record belongs to an account and the second to its sub-folder. The article's sync
    // id is above 32 bits, so it must be written and read back in full.
    desktop.SaveDocument(pointers(channels), {{{"Account"}, true, "ttrss"}, {{"Account", "News"}}});
    const std::string written = readBytes(file);
    EXPECT_NE(written.find("<folder name=\"Account\" account=\"ttrss\"><folder name=\"News\">"), std::string::npos)
        << written;
    EXPECT_NE(written.find("syncfeed=\"42\""), std::string::npos) << written;
    EXPECT_NE(written.find("syncid=\"9000000001\""), std::string::npos) << written;
    // The channel without sync ids must be written exactly as a bare channel, with no sync
    // attributes.
    EXPECT_NE(written.find(channelXml("o1")), std::string::npos) << "a channel of one's own as before: " << written;

    TDesktop again(file.string());
    const auto loaded = load(again);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0]->SyncFeedId(), 42);
    EXPECT_EQ(loaded[0]->Article(0)->SyncId(), 9'000'000'001);
    // The second channel was given no sync feed id, so it reads back as 0.
    EXPECT_EQ(loaded[1]->SyncFeedId(), 0);
    ASSERT_EQ(again.Folders().size(), 2u);
    EXPECT_EQ(again.Folders()[0].Account, "ttrss");
    EXPECT_EQ(again.Folders()[1].Account, "");
    // Saving the loaded data again must reproduce the first file byte for byte, account and ids
    // included.
    again.SaveDocument(pointers(loaded));
    EXPECT_EQ(readBytes(file), written);
}
