#include "store/dmDesktop.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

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

const fs::path kData = fs::path(ZORVANE_TEST_DATA_DIR) / "store";

class DataDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("zorvane-store-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "data.xml";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Loads the file into channels as the program does at start-up.
    std::vector<std::unique_ptr<TXMLChannel>> load(TDesktop& desktop)
    {
        std::vector<std::unique_ptr<TXMLChannel>> channels;
        desktop.SetOnChannelLoaded([&](std::int32_t id, std::unique_ptr<TXMLChannel> channel) {
            EXPECT_EQ(id, -1);
            channels.push_back(std::move(channel));
        });
        desktop.LoadDocument();
        return channels;
    }

    // A start followed by a close with no other action.
    std::string startAndClose()
    {
        TDesktop desktop(file.string());
        auto channels = load(desktop);
        desktop.ClearChannels();
        for (const auto& channel : channels)
            desktop.StoreChannel(*channel);
        desktop.SaveDocument();
        return readBytes(file);
    }

    fs::path dir;
    fs::path file;
};

} // namespace

TEST_F(DataDocument, RoundTripsByteForByte)
{
    // Czech text in windows-1250, escaped markup, a carriage return, characters that
    // windows-1250 lacks as references, negative and out-of-range codes, content under
    // the root outside the channels.
    for (const char* name : {"roundtrip.xml", "edge-cases.expected.xml"}) {
        SCOPED_TRACE(name);
        const std::string original = readBytes(kData / name);
        writeBytes(file, original);
        EXPECT_EQ(startAndClose(), original);

        // Channels handed to the save directly, encoded one at a time.
        TDesktop desktop(file.string());
        const auto channels = load(desktop);
        std::vector<const TXMLChannel*> written;
        for (const auto& channel : channels)
            written.push_back(channel.get());
        desktop.SaveDocument(written);
        EXPECT_EQ(readBytes(file), original);
    }
}

TEST_F(DataDocument, HandWrittenFileIsNormalisedAsExpected)
{
    // Another root name, children in another order, a second title, unknown content in a
    // channel, status and autoload values of every kind, CDATA and &apos;, 60 articles.
    fs::copy_file(kData / "edge-cases.xml", file);
    EXPECT_EQ(startAndClose(), readBytes(kData / "edge-cases.expected.xml"));
}

TEST_F(DataDocument, LoadsModelValuesFromTheFile)
{
    fs::copy_file(kData / "edge-cases.xml", file);
    TDesktop desktop(file.string());
    auto channels = load(desktop);
    ASSERT_EQ(channels.size(), 2u);
    const TXMLChannel& first = *channels[0];
    EXPECT_EQ(first.Title(), "First");
    EXPECT_EQ(first.RssLink(), "http://feed/1");
    EXPECT_EQ(first.AutoLoad(), 0);
    const std::vector<TArticleStatus> statuses = {asRead, asRead, asNew, asNew, asNew, asUnread};
    ASSERT_EQ(first.ArticleCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(first.Article(i)->Status(), statuses[static_cast<size_t>(i)]) << "article " << i;
    EXPECT_EQ(first.Article(0)->Title(), "CDATA <title>");
    EXPECT_EQ(first.Article(0)->Description(), "It's");
    EXPECT_EQ(channels[1]->AutoLoad(), 12);
    EXPECT_EQ(channels[1]->ArticleCount(), TDesktop::ArticleLoadLimit);
    EXPECT_EQ(channels[1]->Article(50)->Title(), "a50");
}

TEST_F(DataDocument, MissingFileStartsEmptyAndSavesAnEmptyDesktop)
{
    EXPECT_EQ(startAndClose(),
              "<?xml version=\"1.0\" encoding=\"windows-1250\"?><zorvane><desktop/></zorvane>");
}

TEST_F(DataDocument, ModelTextsSurviveSaveAndLoad)
{
    TDesktop writer(file.string());
    writer.LoadDocument();
    TXMLChannel channel("A & B <c> \"q\" 'a'", "http://x/?a=1&b=2", "line\r\nnext \xF0\x9F\x98\x80",
                        "http://x/rss");
    channel.SetAutoLoad(-3);
    channel.AddArticle("\xC4\x8C" "esky \xE2\x82\xAC", "", "  spaced  ", asUnread);
    writer.StoreChannel(channel);
    writer.SaveDocument();
    EXPECT_EQ(readBytes(file).find("\r"), std::string::npos) << "a raw CR would be lost on reading";

    TDesktop reader(file.string());
    auto channels = load(reader);
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0]->Title(), channel.Title());
    EXPECT_EQ(channels[0]->Link(), channel.Link());
    EXPECT_EQ(channels[0]->Description(), channel.Description());
    EXPECT_EQ(channels[0]->AutoLoad(), -3);
    ASSERT_EQ(channels[0]->ArticleCount(), 1);
    EXPECT_EQ(channels[0]->Article(0)->Title(), "\xC4\x8C" "esky \xE2\x82\xAC");
    EXPECT_EQ(channels[0]->Article(0)->Description(), "  spaced  ");
    EXPECT_EQ(channels[0]->Article(0)->Status(), asUnread);
}

TEST_F(DataDocument, RefreshTimeAndValidatorsRoundTripAsChannelAttributes)
{
    TDesktop writer(file.string());
    writer.LoadDocument();
    TXMLChannel known("Known", "http://x/", "", "http://x/rss");
    known.SetAutoLoad(5);
    known.SetLastRefresh(1765620000);
    known.SetValidators("W/\"abc&<1>\"", "Sat, 13 Dec 2025 10:00:00 GMT");
    TXMLChannel never("Never", "http://y/", "", "http://y/rss");
    writer.StoreChannel(known);
    writer.StoreChannel(never);
    writer.SaveDocument();
    const std::string written = readBytes(file);
    EXPECT_EQ(written.find("lastrefresh", written.find("Never")), std::string::npos)
        << "a channel never refreshed gets no attributes";

    TDesktop reader(file.string());
    auto channels = load(reader);
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[0]->AutoLoad(), 5);
    EXPECT_EQ(channels[0]->LastRefresh(), 1765620000);
    EXPECT_EQ(channels[0]->ETag(), "W/\"abc&<1>\"");
    EXPECT_EQ(channels[0]->LastModified(), "Sat, 13 Dec 2025 10:00:00 GMT");
    EXPECT_EQ(channels[1]->LastRefresh(), 0);
    EXPECT_EQ(channels[1]->ETag(), "");
    EXPECT_EQ(channels[1]->LastModified(), "");
    // A file with the attributes is written back as it was, too.
    EXPECT_EQ(startAndClose(), written);
}

TEST_F(DataDocument, ArticleViewRoundTripsAsAChannelAttributeWrittenOnlyWhenChosen)
{
    TDesktop writer(file.string());
    writer.LoadDocument();
    TXMLChannel content("Content", "http://x/", "", "http://x/rss");
    content.SetArticleView(TArticleView::Content);
    TXMLChannel web("Web", "http://y/", "", "http://y/rss");
    web.SetArticleView(TArticleView::WebPage);
    TXMLChannel plain("Plain", "http://z/", "", "http://z/rss");
    for (const TXMLChannel* channel : {&content, &web, &plain})
        writer.StoreChannel(*channel);
    writer.SaveDocument();
    const std::string written = readBytes(file);
    EXPECT_NE(written.find("articleview=\"content\""), std::string::npos);
    EXPECT_NE(written.find("articleview=\"web\""), std::string::npos);
    EXPECT_EQ(written.find("articleview", written.find("Plain")), std::string::npos)
        << "a channel that follows the setting gets no attribute";

    TDesktop reader(file.string());
    auto channels = load(reader);
    ASSERT_EQ(channels.size(), 3u);
    EXPECT_EQ(channels[0]->ArticleView(), TArticleView::Content);
    EXPECT_EQ(channels[1]->ArticleView(), TArticleView::WebPage);
    EXPECT_EQ(channels[2]->ArticleView(), TArticleView::Default);
    EXPECT_EQ(channels[0]->Clone()->ArticleView(), TArticleView::Content) << "the background save writes a copy";
    EXPECT_EQ(startAndClose(), written);

    // A value this program does not know follows the setting.
    writeBytes(file, std::string(TDesktop::Declaration) +
                         "<zorvane><desktop><channel articleview=\"reader\"><title>A</title></channel></desktop></zorvane>");
    TDesktop unknown(file.string());
    EXPECT_EQ(load(unknown).at(0)->ArticleView(), TArticleView::Default);
}

TEST_F(DataDocument, RefreshTimeThatIsNoNumberReadsAsNever)
{
    writeBytes(file, std::string(TDesktop::Declaration) +
                         "<zorvane><desktop><channel autoload=\"1\" lastrefresh=\"včera\"><title>A</title>"
                         "</channel><channel lastrefresh=\"-5\"><title>B</title></channel></desktop></zorvane>");
    TDesktop desktop(file.string());
    auto channels = load(desktop);
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[0]->LastRefresh(), 0);
    EXPECT_EQ(channels[1]->LastRefresh(), -5);
}

TEST_F(DataDocument, UnreadableFileIsKeptAsideAndNeverOverwritten)
{
    const std::string broken = "<?xml version=\"1.0\"?><zorvane><desktop><channel><title>cut sh";
    writeBytes(file, broken);
    TDesktop desktop(file.string());
    int reported = 0;
    desktop.SetOnChannelLoaded([&](std::int32_t, std::unique_ptr<TXMLChannel>) { ++reported; });
    EXPECT_THROW(desktop.LoadDocument(), EDocumentError);
    EXPECT_EQ(reported, 0);
    ASSERT_EQ(desktop.KeptAsideFileName(), file.string() + ".unreadable");
    EXPECT_EQ(readBytes(desktop.KeptAsideFileName()), broken);

    // The close still saves the channels of the run.
    TXMLChannel added("New", "", "", "http://new/rss");
    desktop.ClearChannels();
    desktop.StoreChannel(added);
    EXPECT_TRUE(desktop.SaveDocument());
    EXPECT_NE(readBytes(file).find("<title>New</title>"), std::string::npos);

    // A second broken file does not replace the first one kept aside.
    writeBytes(file, "not xml");
    TDesktop again(file.string());
    EXPECT_THROW(again.LoadDocument(), EDocumentError);
    EXPECT_NE(again.KeptAsideFileName(), file.string() + ".unreadable");
    EXPECT_EQ(readBytes(again.KeptAsideFileName()), "not xml");
    EXPECT_EQ(readBytes(file.string() + ".unreadable"), broken);
}

TEST_F(DataDocument, FailedSaveReportsAndLeavesTheOldFile)
{
    const std::string original = readBytes(kData / "roundtrip.xml");
    writeBytes(file, original);
    TDesktop desktop((dir / "missing-folder" / "data.xml").string());
    desktop.LoadDocument();
    EXPECT_THROW(desktop.SaveDocument(), EDocumentError);

    // Saving over a folder fails too and leaves no temporary file behind.
    fs::create_directories(dir / "folder.xml");
    TDesktop overFolder((dir / "folder.xml").string());
    EXPECT_THROW(overFolder.SaveDocument(), EDocumentError);
    EXPECT_FALSE(fs::exists(dir / "folder.xml.tmp"));
    EXPECT_EQ(readBytes(file), original);
}

TEST_F(DataDocument, InvalidTextNeverBreaksTheFile)
{
    // Bytes that are not UTF-8 and control characters that XML cannot hold become U+FFFD
    // instead of an empty or unreadable file.
    TDesktop writer(file.string());
    writer.LoadDocument();
    writer.StoreChannel(TXMLChannel("ok \x8C\xFF end", "a\x01" "b", "", ""));
    writer.SaveDocument();
    TDesktop reader(file.string());
    auto channels = load(reader);
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0]->Title(), "ok \xEF\xBF\xBD\xEF\xBF\xBD end");
    EXPECT_EQ(channels[0]->Link(), "a\xEF\xBF\xBD" "b");
}

TEST_F(DataDocument, EntityReferencesOutsideChannelsStayReadableAfterSave)
{
    // The document type declaration is not written again, so what its entities stand for
    // must be written out as text; a file reading an external entity reads nothing.
    writeBytes(file, "<?xml version=\"1.0\"?><!DOCTYPE z [<!ENTITY word \"kept\">"
                     "<!ENTITY secret SYSTEM \"file:///etc/hostname\">]>"
                     "<z><note a=\"&word;\">&word; &secret;</note><desktop/></z>");
    const std::string saved = startAndClose();
    EXPECT_EQ(saved, std::string(TDesktop::Declaration) +
                         "<z><note a=\"kept\">kept </note><desktop/></z>");
    EXPECT_EQ(startAndClose(), saved);
}

TEST_F(DataDocument, BytesTheCodePageLeavesUndefinedLoadAsTheirControlCharacters)
{
    // An older file or an edit can hold them raw; the save writes them as references.
    writeBytes(file, std::string(TDesktop::Declaration) +
                         "<zorvane><desktop><channel autoload=\"0\"><title>a\x81" "b\x83\x88\x90\x98\x9A</title>"
                         "<link></link><desc></desc><rsslink>http://r/\x81</rsslink></channel></desktop></zorvane>");
    TDesktop desktop(file.string());
    auto channels = load(desktop);
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0]->Title(), "a\xC2\x81" "b\xC2\x83\xC2\x88\xC2\x90\xC2\x98\xC5\xA1");
    EXPECT_EQ(channels[0]->RssLink(), "http://r/\xC2\x81");
    EXPECT_TRUE(desktop.KeptAsideFileName().empty());

    const std::string saved = startAndClose();
    EXPECT_NE(saved.find("<title>a&#129;b&#131;&#136;&#144;&#152;\x9A</title>"), std::string::npos) << saved;
    TDesktop reloaded(file.string());
    auto again = load(reloaded);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]->Title(), channels[0]->Title());
}

TEST_F(DataDocument, EntityExpansionInTheFileIsAParseError)
{
    fs::copy_file(fs::path(ZORVANE_TEST_DATA_DIR) / "decode" / "entity-bomb.xml", file);
    TDesktop desktop(file.string());
    EXPECT_THROW(desktop.LoadDocument(), EDocumentError);
}

namespace {

// A data.xml of three channels whose first one holds one article with `description`.
std::string threeChannelFile(const std::string& head, const std::string& description)
{
    std::string bytes = head + "<zorvane><desktop>";
    for (int n = 1; n <= 3; ++n) {
        bytes += "<channel autoload=\"0\"><title>C" + std::to_string(n) + "</title><link/><desc/>"
                 "<rsslink>http://c/" + std::to_string(n) + "</rsslink>";
        if (n == 1)
            bytes += "<article status=\"2\"><title>A</title><link>http://c/a</link><description>" +
                     description + "</description></article>";
        bytes += "</channel>";
    }
    return bytes + "</desktop></zorvane>";
}

// Escaped markup that reads as `decodedBytes` bytes of text, or a little more.
std::string escapedText(size_t decodedBytes)
{
    const std::string unit = "&lt;b&gt;text&lt;/b&gt; "; // "<b>text</b> ", 12 bytes
    std::string text;
    text.reserve((decodedBytes / 12 + 1) * unit.size());
    for (size_t decoded = 0; decoded < decodedBytes; decoded += 12)
        text += unit;
    return text;
}

} // namespace

TEST_F(DataDocument, TextLongerThanTheParsersDefaultLimitLoadsWhole)
{
    writeBytes(file, threeChannelFile("<?xml version=\"1.0\" encoding=\"windows-1250\"?>", escapedText(12'000'000)));
    TDesktop desktop(file.string());
    auto channels = load(desktop);
    ASSERT_EQ(channels.size(), 3u);
    ASSERT_EQ(channels[0]->ArticleCount(), 1);
    EXPECT_GT(channels[0]->Article(0)->Description().size(), 10'000'000u);
    EXPECT_EQ(channels[2]->Title(), "C3");
}

TEST_F(DataDocument, LoadThatStopsBeforeTheEndFailsAndKeepsTheFileAside)
{
    // A file that declares an entity is read within the parser's limits, so its long
    // text stops the parser: that must not count as a load of the first channel alone.
    const std::string bytes = threeChannelFile(
        "<?xml version=\"1.0\"?><!DOCTYPE zorvane [<!ENTITY e \"x\">]>", escapedText(11'000'000));
    writeBytes(file, bytes);
    TDesktop desktop(file.string());
    int reported = 0;
    desktop.SetOnChannelLoaded([&](std::int32_t, std::unique_ptr<TXMLChannel>) { ++reported; });
    EXPECT_THROW(desktop.LoadDocument(), EDocumentError);
    EXPECT_EQ(reported, 0);
    EXPECT_EQ(desktop.KeptAsideFileName(), file.string() + ".unreadable");
    EXPECT_TRUE(readBytes(desktop.KeptAsideFileName()) == bytes);
}

TEST_F(DataDocument, NamesThatWindows1250LacksAreDroppedSoTheSavedFileLoads)
{
    writeBytes(file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                     "<zorvane><ext\xE6\x97\xA5 a\xE6\x97\xA5" "b=\"1\"/>"
                     "<ext a\xE6\x97\xA5" "b=\"1\" c=\"\xE6\x97\xA5\" xmlns:p\xE6\x97\xA5=\"urn:x\">"
                     "<p\xE6\x97\xA5:in/><\xC5\xA1\xC3\xA1rka>\xE6\x97\xA5</\xC5\xA1\xC3\xA1rka>"
                     "<?pi\xE6\x97\xA5 x?></ext>"
                     "<desktop><channel autoload=\"0\"><title>T</title><link/><desc/><rsslink>http://r</rsslink>"
                     "</channel></desktop></zorvane>");
    const std::string first = startAndClose();
    EXPECT_EQ(first.find("&#"), first.find("&#26085;")) << first;
    const std::string second = startAndClose();
    EXPECT_EQ(second, first);
    TDesktop desktop(file.string());
    auto channels = load(desktop);
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0]->Title(), "T");
    // What windows-1250 can name stays, with its content.
    EXPECT_NE(second.find("<ext c=\"&#26085;\"><\x9A\xE1rka>&#26085;</\x9A\xE1rka></ext>"), std::string::npos)
        << second;
}

// Inputs the data.xml fuzzer found: each named something windows-1250 cannot write, and
// the second start refused the file the first one saved.
TEST_F(DataDocument, FuzzFoundFilesLoadAgainAfterEverySave)
{
    const fs::path folder = fs::path(ZORVANE_TEST_DATA_DIR) / "store" / "fuzz-found";
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        ++seen;
        fs::copy_file(entry.path(), file, fs::copy_options::overwrite_existing);
        const std::string first = startAndClose();
        const std::string second = startAndClose();
        EXPECT_EQ(second, first);
        TDesktop desktop(file.string());
        EXPECT_NO_THROW(load(desktop));
        EXPECT_TRUE(desktop.KeptAsideFileName().empty());
    }
    EXPECT_GT(seen, 0);
}

TEST_F(DataDocument, SaveKeepsTheModeOfTheFileItReplaces)
{
    TDesktop created(file.string());
    created.SaveDocument();
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    const auto shared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(file, shared);
    const auto oldMask = ::umask(0);
    TDesktop desktop(file.string());
    auto channels = load(desktop);
    desktop.SaveDocument();
    ::umask(oldMask);
    EXPECT_EQ(fs::status(file).permissions(), shared);
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST_F(DataDocument, SaveThroughALinkReplacesItsTargetAndKeepsTheLink)
{
    // data.xml -> ../disk/link.xml -> real.xml (relative links, as a user makes them).
    const fs::path disk = dir / "disk";
    fs::create_directories(disk);
    const fs::path target = disk / "real.xml";
    writeBytes(target, readBytes(kData / "roundtrip.xml"));
    const auto shared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(target, shared);
    fs::create_symlink("real.xml", disk / "link.xml");
    fs::create_symlink(fs::path("disk") / "link.xml", file);

    TDesktop desktop(file.string());
    auto channels = load(desktop);
    ASSERT_FALSE(channels.empty());
    channels[0]->SetTitle("changed");
    std::vector<const TXMLChannel*> written;
    for (const auto& channel : channels)
        written.push_back(channel.get());
    desktop.SaveDocument(written);

    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(fs::read_symlink(file), fs::path("disk") / "link.xml");
    EXPECT_TRUE(fs::is_symlink(disk / "link.xml"));
    EXPECT_NE(readBytes(target).find("<title>changed</title>"), std::string::npos);
    EXPECT_EQ(fs::status(target).permissions(), shared);
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    EXPECT_FALSE(fs::exists(target.string() + ".tmp"));
}

TEST_F(DataDocument, SaveThroughABrokenLinkFailsClearlyAndChangesNothing)
{
    // A dangling link to a file in an existing folder gets that file; a link into a missing
    // folder (the other disk not mounted) and a loop of links are errors that name the link.
    fs::create_symlink("new.xml", file);
    TDesktop desktop(file.string());
    desktop.SaveDocument();
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(readBytes(dir / "new.xml"), readBytes(file));

    const fs::path intoMissing = dir / "missing.xml";
    fs::create_symlink(dir / "unmounted" / "data.xml", intoMissing);
    const fs::path loop = dir / "loop.xml";
    fs::create_symlink("loop.xml", loop);
    for (const fs::path& link : {intoMissing, loop}) {
        SCOPED_TRACE(link.string());
        TDesktop broken(link.string());
        try {
            broken.SaveDocument();
            ADD_FAILURE() << "saved";
        } catch (const EDocumentError& error) {
            EXPECT_NE(std::string(error.what()).find(link.string()), std::string::npos) << error.what();
        }
        EXPECT_TRUE(fs::is_symlink(link));
    }
    EXPECT_FALSE(fs::exists(dir / "unmounted"));
}

TEST(StrToIntDef, ReadsDecimalIntegersOnly)
{
    const std::vector<std::pair<std::string, std::int32_t>> cases = {
        {"12", 12}, {"-3", -3}, {"+4", 4}, {"0", 0}, {"", 99}, {"word", 99}, {"12x", 99},
        {" 1", 1}, {"\t7 ", 7}, {"2147483647", 2147483647}, {"2147483648", 99},
        {"-2147483648", -2147483647 - 1}, {"0x10", 99}, {"+-1", 99}, {"-+1", 99}, {"--1", 99},
        {"++1", 99}, {"+", 99}, {"-", 99}, {"- 1", 99}, {"1 2", 99}, {" ", 99},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(StrToIntDef(text, 99), expected) << "'" << text << "'";
}

TEST_F(DataDocument, LoadHandsChannelsOverAndKeepsEverythingElse)
{
    // A channel nested in a non-channel element and one nested in another channel: each is
    // reported, the loaded document lets go of them, and what is not a channel is saved.
    const std::string channel = "<channel autoload=\"0\"><title>%</title><link></link><desc></desc>"
                                "<rsslink>http://feed/%</rsslink>";
    auto titled = [&](const char* title) {
        std::string text = channel;
        for (size_t at; (at = text.find('%')) != std::string::npos;)
            text.replace(at, 1, title);
        return text;
    };
    writeBytes(file, std::string(TDesktop::Declaration) + "<zorvane><note>kept</note><desktop>"
                         "<group name=\"g\">before" + titled("outer") + titled("inner") +
                         "</channel></channel>after</group>" + titled("last") + "</channel><extra/>"
                         "</desktop></zorvane>");
    TDesktop desktop(file.string());
    auto channels = load(desktop);
    ASSERT_EQ(channels.size(), 3u);
    EXPECT_EQ(channels[0]->Title(), "outer");
    EXPECT_EQ(channels[1]->Title(), "inner");
    EXPECT_EQ(channels[2]->Title(), "last");
    const std::string others = std::string(TDesktop::Declaration) +
                               "<zorvane><note>kept</note><desktop><group name=\"g\">beforeafter</group>"
                               "<extra/>";
    EXPECT_EQ(desktop.SerializeDocument(), others + "</desktop></zorvane>");

    for (const auto& loaded : channels)
        desktop.StoreChannel(*loaded);
    EXPECT_EQ(desktop.SerializeDocument(),
              others + titled("outer") + "</channel>" + titled("inner") + "</channel>" + titled("last") +
                  "</channel></desktop></zorvane>");
}

TEST_F(DataDocument, ManyChannelsWithCommentsAndInstructionsBetweenThemRoundTrip)
{
    // Far more than one piece of the parser's input, so channels are cut between pieces;
    // comments, instructions, text and an empty element sit between the channels, and the
    // channels follow them on saving, in their order.
    std::string between;
    std::string channels;
    for (int c = 0; c < 300; ++c) {
        const std::string n = std::to_string(c);
        between += "<!-- p\xE1r " + n + " --><?keep " + n + "?>t" + n + "<e n=\"" + n + "\"/>";
        channels += "<channel autoload=\"" + std::to_string(c % 10) + "\"><title>\x8A" + n +
                    "</title><link>http://x/" + n + "</link><desc></desc><rsslink>http://x/" + n + ".xml</rsslink>";
        for (int a = 0; a < 3; ++a)
            channels += "<article status=\"" + std::to_string(a) + "\"><title>a" + std::to_string(a) +
                        " &amp; &lt;b&gt;</title><link></link><description>" + std::string(200, 'd') +
                        "</description></article>";
        channels += "</channel>";
    }
    const std::string head = std::string(TDesktop::Declaration) + "<zorvane><desktop>";
    std::string interleaved;
    for (size_t at = 0, channelAt = 0; at < between.size();) {
        const size_t next = between.find("<!--", at + 1);
        interleaved += between.substr(at, next - at);
        const size_t channelEnd = channels.find("</channel>", channelAt) + 10;
        interleaved += channels.substr(channelAt, channelEnd - channelAt);
        channelAt = channelEnd;
        at = next == std::string::npos ? between.size() : next;
    }
    writeBytes(file, head + interleaved + "</desktop></zorvane>");

    TDesktop desktop(file.string());
    auto loaded = load(desktop);
    ASSERT_EQ(loaded.size(), 300u);
    EXPECT_EQ(loaded[299]->Title(), "\xC5\xA0" "299");
    EXPECT_EQ(loaded[299]->AutoLoad(), 9);
    ASSERT_EQ(loaded[299]->ArticleCount(), 3);
    EXPECT_EQ(loaded[299]->Article(2)->Title(), "a2 & <b>");
    EXPECT_EQ(loaded[299]->Article(2)->Status(), asRead);

    const std::string expected = head + between + channels + "</desktop></zorvane>";
    EXPECT_TRUE(startAndClose() == expected);
    EXPECT_TRUE(startAndClose() == expected);
}

TEST_F(DataDocument, KeptContentThatLooksLikeTheChannelsMarkIsSavedAsItIs)
{
    // The save marks the channels' place with a comment; kept comments with the same text
    // must neither be mistaken for it nor lost.
    const std::string head = std::string(TDesktop::Declaration) +
                             "<zorvane><!--channels-0--><desktop><!--channels-1-->";
    const std::string channel = "<channel autoload=\"0\"><title>T</title><link></link><desc></desc><rsslink></rsslink></channel>";
    const std::string bytes = head + channel + "</desktop><!--channels-2--></zorvane>";
    writeBytes(file, bytes);
    EXPECT_EQ(startAndClose(), head + channel + "</desktop><!--channels-2--></zorvane>");
}

TEST(XmlParse, HandsEachElementOverWhenItClosesAndStopsOnTheHandlersError)
{
    const fs::path file = fs::temp_directory_path() / "zorvane-parse-hook.xml";
    std::string text = "<r>";
    for (int i = 0; i < 2000; ++i)
        text += "<c n=\"" + std::to_string(i) + "\">" + std::string(100, 'x') + "</c>";
    writeBytes(file, text + "</r>");

    // When an element is handed over, nothing after it has been read yet; released
    // elements stay in the tree, empty.
    int seen = 0;
    xml::DocPtr doc = xml::ParseFile(file.string(), [&](xmlNode* element) {
        if (!xml::IsElementNamed(element, "c"))
            return;
        EXPECT_EQ(element->next, nullptr);
        EXPECT_EQ(xml::Attribute(element, "n"), std::to_string(seen));
        ++seen;
        xml::ReleaseElementContent(element);
    });
    EXPECT_EQ(seen, 2000);
    const xmlNode* last = xmlDocGetRootElement(doc.get())->last;
    EXPECT_TRUE(last && !last->children && !last->properties);

    int handed = 0;
    EXPECT_THROW(xml::ParseFile(file.string(), [&](xmlNode*) {
                     if (++handed == 10)
                         throw std::length_error("stop");
                 }),
                 std::length_error);
    EXPECT_EQ(handed, 10);
    fs::remove(file);
}

TEST_F(DataDocument, EntitiesDeclaredInTheFileAreExpandedWithTheChannelsTheyHold)
{
    // Text, a whole channel and part of one from entities, at the top level of the desktop
    // and deeper; the save writes out what they stood for.
    fs::copy_file(kData / "entities.xml", file);
    for (const bool whileParsing : {false, true}) {
        SCOPED_TRACE(whileParsing ? "reported while parsing" : "reported at the end");
        TDesktop desktop(file.string());
        std::vector<std::unique_ptr<TXMLChannel>> channels;
        desktop.SetOnChannelLoaded([&](std::int32_t, std::unique_ptr<TXMLChannel> channel) {
            channels.push_back(std::move(channel));
        });
        whileParsing ? desktop.LoadDocumentReportingWhileParsing() : desktop.LoadDocument();
        ASSERT_EQ(channels.size(), 3u);
        EXPECT_EQ(channels[0]->Title(), "Ahoj sv\xC4\x9Bt");
        ASSERT_EQ(channels[0]->ArticleCount(), 2);
        EXPECT_EQ(channels[0]->Article(1)->Title(), "Ahoj");
        for (size_t i : {1u, 2u}) {
            EXPECT_EQ(channels[i]->Title(), "E Ahoj");
            EXPECT_EQ(channels[i]->RssLink(), "http://e/");
            EXPECT_EQ(channels[i]->ArticleCount(), 1);
        }
    }
    const std::string saved = startAndClose();
    EXPECT_EQ(saved.find("&"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("DOCTYPE"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<note>Ahoj</note>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<group/>"), std::string::npos) << "the channel in it is stored as the others: " << saved;
    EXPECT_EQ(startAndClose(), saved);
    TDesktop reloaded(file.string());
    EXPECT_EQ(load(reloaded).size(), 3u);
}

TEST_F(DataDocument, LoadReportingWhileParsingGivesTheSameChannelsAndStillFailsOnABrokenEnd)
{
    std::string body;
    for (int i = 0; i < 40; ++i)
        body += "<channel autoload=\"0\"><title>k" + std::to_string(i) + "</title><link></link><desc></desc>"
                "<rsslink>http://feed/" + std::to_string(i) + "</rsslink><article status=\"1\"><title>a</title>"
                "<link>http://a/" + std::to_string(i) + "</link><description>d</description></article></channel>";
    const std::string whole = std::string(TDesktop::Declaration) + "<zorvane><desktop>" + body + "</desktop></zorvane>";
    const std::string brokenAtTheEnd = std::string(TDesktop::Declaration) + "<zorvane><desktop>" + body + "</zorvane>";

    writeBytes(file, whole);
    TDesktop atEnd(file.string());
    const auto expected = load(atEnd);
    ASSERT_EQ(expected.size(), 40u);
    const std::string savedAfterALoadAtTheEnd = startAndClose();
    writeBytes(file, whole);

    TDesktop whileParsing(file.string());
    std::vector<std::unique_ptr<TXMLChannel>> reported;
    whileParsing.SetOnChannelLoaded(
        [&](std::int32_t, std::unique_ptr<TXMLChannel> channel) { reported.push_back(std::move(channel)); });
    whileParsing.LoadDocumentReportingWhileParsing();
    ASSERT_EQ(reported.size(), expected.size());
    for (size_t i = 0; i < reported.size(); ++i) {
        EXPECT_EQ(reported[i]->Title(), expected[i]->Title());
        ASSERT_EQ(reported[i]->ArticleCount(), 1);
        EXPECT_EQ(reported[i]->Article(0)->Link(), expected[i]->Article(0)->Link());
    }
    std::vector<const TXMLChannel*> toSave;
    for (const auto& channel : reported)
        toSave.push_back(channel.get());
    whileParsing.SaveDocument(toSave);
    EXPECT_TRUE(readBytes(file) == savedAfterALoadAtTheEnd);

    // A file that breaks after its channels: they were reported, and the load still fails
    // with the file kept aside, so the caller knows to drop them.
    writeBytes(file, brokenAtTheEnd);
    TDesktop broken(file.string());
    size_t reportedBeforeTheError = 0;
    broken.SetOnChannelLoaded([&](std::int32_t, std::unique_ptr<TXMLChannel>) { ++reportedBeforeTheError; });
    EXPECT_THROW(broken.LoadDocumentReportingWhileParsing(), EDocumentError);
    EXPECT_EQ(reportedBeforeTheError, 40u);
    EXPECT_EQ(broken.KeptAsideFileName(), file.string() + ".unreadable");
}
