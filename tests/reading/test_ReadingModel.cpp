/*
 * Checks the reading model, which is a tree of folders and channels with per-folder article
 * counts, a filter, and notifications to views. Each table case starts from the fixture's start
 * tree. It runs one operation, then compares the outline, the counts or the logged notification
 * lines with the expected values. Most cases end with ExpectConsistent, which checks the model's
 * state after the change. A refused structure operation must return false and leave the outline
 * exactly as it was after the case's setup.
 */
#include "reading/uReadingModel.h"

#include "uReadingFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace readingtest;

namespace {

// The outline format puts a folder's children in parentheses, with subfolders first and then
// channels, separated by spaces. Tech holds the folder Linux (with l1) and the channels t1 and t2,
// News holds n1, and top1 and top2 sit at the top.
constexpr const char* StartOutline = "Tech(Linux(l1) t1 t2) News(n1) top1 top2";

using TOperation = std::function<bool(TReadingModel&)>;

TReadingChannel& ch(TReadingModel& model, const char* title) { return ChannelTitled(model, title); }
// The path is a slash-separated list of folder names from the top, such as "Tech/Linux".
TReadingFolder& at(TReadingModel& model, const char* path) { return FolderAt(model, path); }

} // namespace

// Tree order is depth first, with a folder's subfolders before its channels. That is why l1,
// inside Tech/Linux, comes before t1 and t2.
TEST(ReadingModel, StartTreeIsInTreeOrderWithItsCounts)
{
    TReadingModel model;
    BuildStartTree(model);
    EXPECT_EQ(Outline(model.Top()), StartOutline);
    std::vector<std::string> titles;
    for (const TReadingChannel* channel : model.ChannelsInTreeOrder())
        titles.push_back(channel->Channel().Title());
    EXPECT_EQ(titles, (std::vector<std::string>{"l1", "t1", "t2", "n1", "top1", "top2"}));
    EXPECT_EQ(model.ChannelsOf(at(model, "Tech")).size(), 3U);
    EXPECT_EQ(at(model, "Tech").Counts(), (TArticleCounts{3, 1}));
    EXPECT_EQ(at(model, "News").Counts(), (TArticleCounts{1, 2}));
    // The top's two counts are {5,3}, as the move cases below show, so Total() adds both counts to
    // get 8.
    EXPECT_EQ(model.TotalCounts().Total(), 8);
    // A channel's folder path holds the folder names from the top down, without the top itself.
    EXPECT_EQ(ch(model, "l1").Channel().FolderPath(), (std::vector<std::string>{"Tech", "Linux"}));
    ExpectConsistent(model);
}

// ---------------------------------------------------------------------------------------
// Folders and moves: what each operation makes of the tree, and what it refuses.

struct TStructureCase {
    const char* Name;
    // The setup runs before the operation, on the start tree, and may be empty.
    TOperation Setup; // before the operation, on the start tree; may be empty
    TOperation Operation;
    // This is the value the operation must return. When it is false, the expected outline is
    // ignored and the tree must be unchanged.
    bool Result;
    // This outline is only compared when Result is true.
    const char* Outline;
};

// GoogleTest prints a parameter through this overload, so a failing case is reported by its name.
void PrintTo(const TStructureCase& c, std::ostream* os) { *os << c.Name; }

class ReadingStructure : public testing::TestWithParam<TStructureCase> {};

TEST_P(ReadingStructure, ChangesTheTreeAsExpected)
{
    const TStructureCase& c = GetParam();
    TReadingModel model;
    BuildStartTree(model);
    if (c.Setup)
        c.Setup(model);
    // The outline is taken after the setup, so a refused operation is compared with the tree the
    // setup made, not with the start tree.
    const std::string before = Outline(model.Top());
    EXPECT_EQ(c.Operation(model), c.Result);
    // On refusal the tree must be exactly as it was before the operation, so a partly applied
    // operation fails this check.
    EXPECT_EQ(Outline(model.Top()), c.Result ? std::string(c.Outline) : before);
    ExpectConsistent(model);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingStructure,
    testing::Values(
        TStructureCase{"NewFolderGoesAfterTheSubFolders", {},
                       [](TReadingModel& m) { return m.AddFolder(m.Top(), "Sport") != nullptr; }, true,
                       "Tech(Linux(l1) t1 t2) News(n1) Sport() top1 top2"},
        TStructureCase{"FolderNameTakenBySibling", {},
                       [](TReadingModel& m) { return m.AddFolder(m.Top(), "News") != nullptr; }, false, ""},
        TStructureCase{"EmptyNameIsNoFolder", {},
                       [](TReadingModel& m) { return m.AddFolder(m.Top(), "") != nullptr; }, false, ""},
        TStructureCase{"SameNameAtAnotherLevel", {},
                       [](TReadingModel& m) { return m.AddFolder(at(m, "Tech"), "News") != nullptr; }, true,
                       "Tech(Linux(l1) News() t1 t2) News(n1) top1 top2"},
        TStructureCase{"NamesAreComparedExactly", {},
                       [](TReadingModel& m) { return m.AddFolder(m.Top(), "news") != nullptr; }, true,
                       "Tech(Linux(l1) t1 t2) News(n1) news() top1 top2"},
        TStructureCase{"RenameGivesChannelsTheNewPath", {},
                       [](TReadingModel& m) { return m.RenameFolder(at(m, "Tech"), "IT"); }, true,
                       "IT(Linux(l1) t1 t2) News(n1) top1 top2"},
        TStructureCase{"RenameToSiblingsNameRefused", {},
                       [](TReadingModel& m) { return m.RenameFolder(at(m, "News"), "Tech"); }, false, ""},
        TStructureCase{"RenameToEmptyRefused", {},
                       [](TReadingModel& m) { return m.RenameFolder(at(m, "Tech/Linux"), ""); }, false, ""},
        TStructureCase{"RemovedFoldersContentMovesUp", {},
                       [](TReadingModel& m) {
                           // RemoveFolder's return value is not used here, so the lambda reports
                           // success itself. In the expected outline, Linux takes Tech's place
                           // among the top's folders, and Tech's channels t1 and t2 go after top1
                           // and top2.
                           m.RemoveFolder(at(m, "Tech"));
                           return true;
                       },
                       true, "Linux(l1) News(n1) top1 top2 t1 t2"},
        TStructureCase{"RemovedFoldersSubFolderMergesIntoSameName",
                       [](TReadingModel& m) {
                           // The setup builds Tech/News (holding x) with Tech/News/Deep (holding
                           // y), and a second Deep under the existing News (holding d). Removing
                           // Tech must then merge one level deeper as well: Deep ends up holding d
                           // then y, and News ends up holding n1 then x.
                           TReadingFolder& inner = *m.AddFolder(at(m, "Tech"), "News");
                           m.AddChannel(Feed("x", "N"), &inner);
                           m.AddChannel(Feed("y", "U"), m.AddFolder(inner, "Deep"));
                           m.AddChannel(Feed("d", "N"), m.AddFolder(at(m, "News"), "Deep"));
                           return true;
                       },
                       [](TReadingModel& m) {
                           m.RemoveFolder(at(m, "Tech"));
                           return true;
                       },
                       true, "Linux(l1) News(Deep(d y) n1 x) top1 top2 t1 t2"},
        TStructureCase{"ChannelIntoFolder", {},
                       [](TReadingModel& m) { return m.Move({}, {&ch(m, "t1")}, at(m, "News")); }, true,
                       "Tech(Linux(l1) t2) News(n1 t1) top1 top2"},
        TStructureCase{"ChannelBeforeAnotherAtTheTop", {},
                       [](TReadingModel& m) { return m.Move({}, {&ch(m, "top2")}, m.Top(), ch(m, "top1").Row()); },
                       true, "Tech(Linux(l1) t1 t2) News(n1) top2 top1"},
        TStructureCase{"ChannelReorderedInItsFolder", {},
                       [](TReadingModel& m) { return m.Move({}, {&ch(m, "t2")}, at(m, "Tech"), ch(m, "t1").Row()); },
                       true, "Tech(Linux(l1) t2 t1) News(n1) top1 top2"},
        TStructureCase{"FolderToTheTopsEnd", {},
                       [](TReadingModel& m) { return m.Move({&at(m, "Tech/Linux")}, {}, m.Top()); }, true,
                       "Tech(t1 t2) News(n1) Linux(l1) top1 top2"},
        TStructureCase{"FolderToTheTopsStart", {},
                       [](TReadingModel& m) { return m.Move({&at(m, "Tech/Linux")}, {}, m.Top(), 0); }, true,
                       "Linux(l1) Tech(t1 t2) News(n1) top1 top2"},
        TStructureCase{"ChannelsDroppedAmongFoldersGoFirst", {},
                       [](TReadingModel& m) { return m.Move({}, {&ch(m, "top2")}, at(m, "Tech"), 0); }, true,
                       "Tech(Linux(l1) top2 t1 t2) News(n1) top1"},
        TStructureCase{"FolderIntoItselfRefused", {},
                       [](TReadingModel& m) { return m.Move({&at(m, "Tech")}, {}, at(m, "Tech")); }, false, ""},
        TStructureCase{"FolderIntoItsDescendantRefused", {},
                       [](TReadingModel& m) { return m.Move({&at(m, "Tech")}, {&ch(m, "top1")}, at(m, "Tech/Linux")); },
                       false, ""},
        TStructureCase{"FolderWhereItsNameIsTakenRefused",
                       [](TReadingModel& m) { return m.AddFolder(at(m, "Tech"), "News") != nullptr; },
                       [](TReadingModel& m) { return m.Move({&at(m, "News")}, {}, at(m, "Tech")); }, false, ""},
        TStructureCase{"TwoFoldersOfOneNameIntoOneFolderRefused",
                       [](TReadingModel& m) { return m.AddFolder(at(m, "Tech"), "News") != nullptr; },
                       [](TReadingModel& m) { return m.Move({&at(m, "News"), &at(m, "Tech/News")}, {}, at(m, "Tech/Linux")); },
                       false, ""},
        TStructureCase{"SeveralNodesInTheOrderGiven", {},
                       [](TReadingModel& m) {
                           // One folder and two channels go to row 0 of Linux. The folder stays
                           // ahead of the channels, and the channels keep the order they were
                           // given in: top1, then l1. l1 is moved within its own folder. top2,
                           // which was not named, stays at the top.
                           return m.Move({&at(m, "News")}, {&ch(m, "top1"), &ch(m, "l1")}, at(m, "Tech/Linux"), 0);
                       },
                       true, "Tech(Linux(News(n1) top1 l1) t1 t2) top2"},
        TStructureCase{"FolderWithAChannelOfItsOwnMovedBesideIt", {},
                       [](TReadingModel& m) { return m.Move({&at(m, "Tech")}, {&ch(m, "l1")}, at(m, "News")); }, true,
                       "News(Tech(Linux() t1 t2) n1 l1) top1 top2"},
        TStructureCase{"ChannelNamedTwiceMovesOnce", {},
                       [](TReadingModel& m) { return m.Move({}, {&ch(m, "t1"), &ch(m, "t1")}, at(m, "News")); }, true,
                       "Tech(Linux(l1) t2) News(n1 t1) top1 top2"},
        TStructureCase{"TargetOfAnotherModelRefused", {},
                       [](TReadingModel& m) {
                           // The target folder belongs to a model that lives only inside this
                           // lambda, so Move must refuse it.
                           TReadingModel other;
                           return m.Move({}, {&ch(m, "t1")}, other.Top());
                       },
                       false, ""}),
    [](const testing::TestParamInfo<TStructureCase>& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------------------------------
// Counts: each channel's among its shown articles, each folder's over everything below.

struct TCountsCase {
    const char* Name;
    TOperation Operation;
    // Only the folders listed in the map are checked.
    std::map<std::string, TArticleCounts> Expected; // folder path ("" the top) -> counts
};

void PrintTo(const TCountsCase& c, std::ostream* os) { *os << c.Name; }

class ReadingCounts : public testing::TestWithParam<TCountsCase> {};

TEST_P(ReadingCounts, FollowTheChange)
{
    const TCountsCase& c = GetParam();
    TReadingModel model;
    BuildStartTree(model);
    c.Operation(model);
    for (const auto& [path, counts] : c.Expected)
        EXPECT_EQ(FolderAt(model, path).Counts(), counts) << "folder '" << path << "'";
    ExpectConsistent(model);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingCounts,
    testing::Values(
        TCountsCase{"ArticleRead",
                    [](TReadingModel& m) { return m.SetArticleStatus(ch(m, "l1"), 0, asRead); },
                    {{"", {4, 3}}, {"Tech", {2, 1}}, {"Tech/Linux", {1, 0}}, {"News", {1, 2}}}},
        TCountsCase{"FolderMarkedReadWithItsSubFolders", [](TReadingModel& m) { return m.MarkRead(at(m, "Tech")); },
                    {{"", {2, 2}}, {"Tech", {0, 0}}, {"Tech/Linux", {0, 0}}, {"News", {1, 2}}}},
        TCountsCase{"EverythingMarkedRead", [](TReadingModel& m) { return m.MarkRead(m.Top()); },
                    {{"", {0, 0}}, {"Tech", {0, 0}}, {"News", {0, 0}}}},
        TCountsCase{"ChannelMarkedRead", [](TReadingModel& m) { return m.MarkRead(ch(m, "n1")); },
                    {{"", {4, 1}}, {"News", {0, 0}}}},
        TCountsCase{"ChannelMovedCarriesItsCounts",
                    [](TReadingModel& m) { return m.Move({}, {&ch(m, "t1")}, at(m, "News")); },
                    {{"", {5, 3}}, {"Tech", {2, 0}}, {"News", {2, 3}}}},
        TCountsCase{"FolderMovedCarriesItsCounts",
                    [](TReadingModel& m) { return m.Move({&at(m, "Tech/Linux")}, {}, at(m, "News")); },
                    {{"", {5, 3}}, {"Tech", {1, 1}}, {"News", {3, 2}}, {"News/Linux", {2, 0}}}},
        TCountsCase{"FolderAndItsOwnChannelMoved",
                    [](TReadingModel& m) { return m.Move({&at(m, "Tech")}, {&ch(m, "l1")}, at(m, "News")); },
                    {{"", {5, 3}}, {"News", {4, 3}}, {"News/Tech", {1, 1}}, {"News/Tech/Linux", {0, 0}}}},
        TCountsCase{"FolderAndItsSubFolderMoved",
                    [](TReadingModel& m) { return m.Move({&at(m, "Tech"), &at(m, "Tech/Linux")}, {}, at(m, "News")); },
                    {{"", {5, 3}}, {"News", {4, 3}}, {"News/Tech", {1, 1}}, {"News/Linux", {2, 0}}}},
        TCountsCase{"ChannelRemoved",
                    [](TReadingModel& m) { return m.RemoveChannel(ch(m, "n1")) != nullptr; },
                    {{"", {4, 1}}, {"News", {0, 0}}}},
        TCountsCase{"RemovedFolderLeavesItsCountsToTheParent",
                    [](TReadingModel& m) {
                        // Linux's {2,0} moves into Tech, so Tech stays at {3,1}. Only Tech/Linux
                        // stops existing.
                        m.RemoveFolder(at(m, "Tech/Linux"));
                        return true;
                    },
                    {{"", {5, 3}}, {"Tech", {3, 1}}}},
        TCountsCase{"ArticlesMergedAndFewerShown",
                    [](TReadingModel& m) {
                        m.ChangeArticles(
                            ch(m, "t1"), [](TXMLChannel& c) { c.InsertArticle(0, "fresh", "t1/fresh", "", asNew); }, 1);
                        return true;
                    },
                    {{"", {5, 2}}, {"Tech", {3, 0}}}},
        TCountsCase{"NoArticleShownAfterAnEdit",
                    [](TReadingModel& m) {
                        // The edit is empty and only the shown count drops to 0. All of l1's
                        // counts leave Linux, Tech and the top: {5,3} minus {2,0} gives {3,3}.
                        m.ChangeArticles(ch(m, "l1"), {}, 0);
                        return true;
                    },
                    {{"", {3, 3}}, {"Tech", {1, 1}}, {"Tech/Linux", {0, 0}}}},
        TCountsCase{"ReadArticleBeyondTheShownOnesCountsNothing",
                    [](TReadingModel& m) {
                        // With two articles shown, n1's third article is already outside the
                        // counts: News drops from {1,2} to {0,2}. Reading that hidden article then
                        // changes nothing further.
                        m.ChangeArticles(ch(m, "n1"), {}, 2);
                        return m.SetArticleStatus(ch(m, "n1"), 2, asRead);
                    },
                    {{"", {4, 3}}, {"News", {0, 2}}}}),
    [](const testing::TestParamInfo<TCountsCase>& info) { return std::string(info.param.Name); });

// The feed string gives one article per letter. 1000 'R' letters are followed by "NNU", so the
// channel has 1003 articles and only the last three count.
TEST(ReadingModel, ChannelShowsEveryArticleItHoldsWithCountsAndFilterMatchesForEach)
{
    TReadingModel model;
    // More articles than fit the bits of one word, the new ones at the far end.
    TReadingChannel& big = model.AddChannel(Feed("big", std::string(1000, 'R') + "NNU"));
    EXPECT_EQ(big.ShownArticles(), 1003);
    EXPECT_EQ(big.Counts(), (TArticleCounts{2, 1}));
    // A requested shown count above the article count is clamped to 1003.
    model.ChangeArticles(big, {}, 5000);
    EXPECT_EQ(big.ShownArticles(), 1003) << "never more rows than articles";
    model.SetFilter(TReadingFilter(TArticleChoice::NewAndUnread, ""));
    EXPECT_TRUE(big.Matches());
    // Under NewAndUnread, an 'R' article at index 999 does not match, the 'N' at 1000 and the 'U'
    // at 1002 do, and index 1003 is past the end.
    EXPECT_FALSE(big.ArticleMatches(999));
    EXPECT_TRUE(big.ArticleMatches(1000));
    EXPECT_TRUE(big.ArticleMatches(1002));
    EXPECT_FALSE(big.ArticleMatches(1003));
    // Reading article 1002 (the 'U') drops the second count to 0, while the two 'N' articles keep
    // {2,0}.
    EXPECT_TRUE(model.SetArticleStatus(big, 1002, asRead));
    EXPECT_FALSE(big.ArticleMatches(1002));
    EXPECT_EQ(model.TotalCounts(), (TArticleCounts{2, 0}));
    ExpectConsistent(model);
}

TEST(ReadingModel, MarkReadByLinkTakesTheFirstInTreeOrder)
{
    TReadingModel model;
    // Both channels carry an article with the same link "a/0". One sits at the top, and the other
    // is added later inside the folder F.
    TReadingChannel& atTop = model.AddChannel(Feed("a", "N"));
    TReadingChannel& inFolder = model.AddChannel(Feed("a", "N"), model.AddFolder(model.Top(), "F"));
    // The folder's channel comes first in the tree although it was added later.
    EXPECT_TRUE(model.MarkReadByLink("a/0"));
    EXPECT_EQ(inFolder.Channel().Article(0)->Status(), asRead);
    EXPECT_EQ(atTop.Channel().Article(0)->Status(), asNew);
    // Links are compared exactly, so "A/0" finds nothing.
    EXPECT_FALSE(model.MarkReadByLink("A/0"));
    EXPECT_FALSE(model.MarkReadByLink("a/0"));
    EXPECT_EQ(model.TotalCounts(), (TArticleCounts{1, 0}));
}

TEST(ReadingModel, IdentifiersAreNeverGivenTwice)
{
    TReadingModel model;
    // Each added channel gets the next id, one more than the last one given.
    const std::int32_t first = model.AddChannel(Feed("a")).Id();
    TReadingChannel& second = model.AddChannel(Feed("b"));
    EXPECT_EQ(second.Id(), first + 1);
    const std::int32_t removedId = second.Id();
    // RemoveChannel hands the stored channel back to the caller.
    std::unique_ptr<TXMLChannel> removed = model.RemoveChannel(second);
    EXPECT_EQ(removed->Title(), "b");
    EXPECT_EQ(model.FindChannel(removedId), nullptr);
    // Clear empties the model but does not restart the id counter, so "c" gets removedId + 1 and
    // not first.
    model.Clear();
    EXPECT_EQ(model.AddChannel(Feed("c")).Id(), removedId + 1);
    EXPECT_EQ(model.ChannelCount(), 1);
}

// ---------------------------------------------------------------------------------------
// Folders as stored: records in tree order, and channels put back into their folders.

TEST(ReadingModel, FolderRecordsRoundTripWithExpansion)
{
    TReadingModel model;
    BuildStartTree(model);
    // Linux is collapsed, and an empty folder is added so that a folder with no channel must also
    // survive the round trip.
    model.SetExpanded(at(model, "Tech/Linux"), false);
    model.AddFolder(at(model, "News"), "Empty");
    // The records come in tree order, one per folder, each with its path and expansion state. The
    // top itself has no record, and new folders default to expanded.
    const std::vector<TFolderRecord> records = model.FolderRecords();
    std::vector<std::pair<std::vector<std::string>, bool>> seen;
    for (const TFolderRecord& record : records)
        seen.emplace_back(record.Path, record.Expanded);
    EXPECT_EQ(seen, (std::vector<std::pair<std::vector<std::string>, bool>>{
                        {{"Tech"}, true}, {{"Tech", "Linux"}, false}, {{"News"}, true}, {{"News", "Empty"}, true}}));

    TReadingModel loaded;
    // The folders are made before any channel arrives, which is how the empty folder and Linux's
    // collapsed state are carried over.
    loaded.ApplyFolderRecords(records);
    for (TReadingChannel* channel : model.ChannelsInTreeOrder()) {
        auto copy = channel->Channel().Clone();
        // The path is set on the copy from the original channel, so AddChannelToItsFolder places
        // the copy where the original was.
        copy->SetFolderPath(channel->Channel().FolderPath());
        loaded.AddChannelToItsFolder(std::move(copy));
    }
    // Empty comes before n1 because a folder's subfolders come before its channels, whatever order
    // they were added in.
    EXPECT_EQ(Outline(loaded.Top()), "Tech(Linux(l1) t1 t2) News(Empty() n1) top1 top2");
    EXPECT_FALSE(FolderAt(loaded, "Tech/Linux").Expanded());
    ExpectConsistent(loaded);
}

TEST(ReadingModel, ChannelPathMakesMissingFoldersAndPassesOverEmptyNames)
{
    TReadingModel model;
    auto channel = Feed("a");
    // Empty names in the path are skipped, and missing folders are made on the way. The path {"",
    // "X", "", "Y"} therefore becomes X/Y.
    channel->SetFolderPath({"", "X", "", "Y"});
    TReadingChannel& added = model.AddChannelToItsFolder(std::move(channel));
    EXPECT_EQ(Outline(model.Top()), "X(Y(a))");
    // The channel's stored path is rewritten to the folders actually used, without the empty
    // names.
    EXPECT_EQ(added.Channel().FolderPath(), (std::vector<std::string>{"X", "Y"}));
}

// ---------------------------------------------------------------------------------------
// Notifications: what views are told, in which order, with the rows as they were then.

struct TNotificationCase {
    const char* Name;
    TOperation Operation;
    // These are the log lines in the order told. Lines ending in '?' come before the change and
    // lines ending in '!' after it. Each carries the rows affected and the row count at that
    // moment.
    std::vector<std::string> Expected;
};

void PrintTo(const TNotificationCase& c, std::ostream* os) { *os << c.Name; }

class ReadingNotifications : public testing::TestWithParam<TNotificationCase> {};

TEST_P(ReadingNotifications, TellViewsBeforeAndAfter)
{
    const TNotificationCase& c = GetParam();
    TReadingModel model;
    BuildStartTree(model);
    // The log is attached after the start tree is built, so only the case's own operation is
    // recorded.
    TNotificationLog log(model);
    c.Operation(model);
    EXPECT_EQ(log.Lines, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingNotifications,
    testing::Values(
        TNotificationCase{"ChannelAdded",
                          [](TReadingModel& m) { return m.AddChannel(Feed("x", "N"), &at(m, "Tech")).Id() > 0; },
                          {"insert? Tech 3..3 of 3", "insert! Tech 3..3 of 4", "folder Tech", "total 9"}},
        TNotificationCase{"FolderAddedBeforeTheChannels",
                          [](TReadingModel& m) { return m.AddFolder(m.Top(), "Sport") != nullptr; },
                          {"insert? top 2..2 of 4", "insert! top 2..2 of 5"}},
        TNotificationCase{"ChannelRemoved", [](TReadingModel& m) { return m.RemoveChannel(ch(m, "t1")) != nullptr; },
                          {"remove? Tech 1..1 of 3", "remove! Tech 1..1 of 2", "folder Tech", "total 6"}},
        TNotificationCase{"MoveIsOneRearrangement",
                          [](TReadingModel& m) { return m.Move({&at(m, "Tech/Linux")}, {&ch(m, "t1")}, at(m, "News")); },
                          {"rearrange?", "rearrange!"}},
        TNotificationCase{"RefusedMoveTellsNothing",
                          [](TReadingModel& m) { return m.Move({&at(m, "Tech")}, {}, at(m, "Tech/Linux")); }, {}},
        TNotificationCase{"FolderRemovedIsOneRearrangement",
                          [](TReadingModel& m) {
                              m.RemoveFolder(at(m, "Tech"));
                              return true;
                          },
                          {"rearrange?", "rearrange!"}},
        TNotificationCase{"ArticleRead", [](TReadingModel& m) { return m.SetArticleStatus(ch(m, "l1"), 0, asRead); },
                          {"folder Linux", "folder Tech", "articles changed l1 0..0 of 3", "channel l1", "total 7",
                           "state l1 0"}},
        TNotificationCase{"ReadArticleMarkedUnread",
                          [](TReadingModel& m) { return m.SetArticleStatus(ch(m, "l1"), 2, asUnread); },
                          {"folder Linux", "folder Tech", "articles changed l1 2..2 of 3", "channel l1", "total 9",
                           "state l1 2"}},
        TNotificationCase{"ArticleStarredThenUnstarred",
                          [](TReadingModel& m) {
                              // Starring an article that is already starred returns false and adds
                              // no lines. That is why only two groups of three lines are expected.
                              return m.SetArticleStarred(ch(m, "t2"), 0, true) && !m.SetArticleStarred(ch(m, "t2"), 0, true)
                                  && m.SetArticleStarred(ch(m, "t2"), 0, false) && !ch(m, "t2").Channel().Article(0)->Starred();
                          },
                          {"articles changed t2 0..0 of 1", "channel t2", "state t2 0", "articles changed t2 0..0 of 1",
                           "channel t2", "state t2 0"}},
        TNotificationCase{"ArticleBeyondTheShownOnesTellsItsStateOnly",
                          [](TReadingModel& m) {
                              // Showing one article replaces n1's rows: 3 are removed and 1 is
                              // inserted. Starring article 2, which is no longer shown, then tells
                              // only the channel and the article's state, with no article-row
                              // line.
                              m.ChangeArticles(ch(m, "n1"), {}, 1);
                              return m.SetArticleStarred(ch(m, "n1"), 2, true);
                          },
                          {"articles remove? n1 0..2 of 3", "articles remove! n1 0..2 of 0", "articles insert? n1 0..0 of 0",
                           "articles insert! n1 0..0 of 1", "folder News", "channel n1", "total 6", "channel n1",
                           "state n1 2"}},
        TNotificationCase{"ArticleReadAgainTellsNothing",
                          [](TReadingModel& m) { return m.SetArticleStatus(ch(m, "t2"), 0, asRead); }, {}},
        TNotificationCase{"ArticlesReplaced",
                          [](TReadingModel& m) {
                              m.ChangeArticles(
                                  ch(m, "t1"), [](TXMLChannel& c) { c.InsertArticle(0, "fresh", "t1/f", "", asNew); }, 1);
                              return true;
                          },
                          {"articles remove? t1 0..1 of 2", "articles remove! t1 0..1 of 0",
                           "articles insert? t1 0..0 of 0", "articles insert! t1 0..0 of 1", "folder Tech",
                           "channel t1", "total 7"}},
        TNotificationCase{"ChannelMarkedRead", [](TReadingModel& m) { return m.MarkRead(ch(m, "n1")); },
                          {"folder News", "articles changed n1 0..2 of 3", "channel n1", "total 5"}},
        TNotificationCase{"FolderMarkedReadTellsTheTotalOnce", [](TReadingModel& m) { return m.MarkRead(at(m, "Tech")); },
                          {"folder Linux", "folder Tech", "articles changed l1 0..2 of 3", "channel l1", "folder Tech",
                           "articles changed t1 0..1 of 2", "channel t1", "total 4"}},
        TNotificationCase{"FolderRenamed", [](TReadingModel& m) { return m.RenameFolder(at(m, "Tech/Linux"), "Debian"); },
                          {"folder Debian"}},
        TNotificationCase{"ExpansionOnlyWhenItChanges",
                          [](TReadingModel& m) {
                              // The second call finds the folder already collapsed and tells
                              // nothing.
                              m.SetExpanded(at(m, "Tech"), false);
                              m.SetExpanded(at(m, "Tech"), false);
                              return true;
                          },
                          {"expanded Tech no"}},
        TNotificationCase{"LampStates",
                          [](TReadingModel& m) {
                              // The repeated SetPending adds no line. The failure text is told as
                              // a channel change, but the lamp still reads Pending.
                              m.SetPending(ch(m, "t2"), true);
                              m.SetPending(ch(m, "t2"), true);
                              m.SetFailureText(ch(m, "t2"), "Server neodpovídá");
                              return ch(m, "t2").Lamp() == TChannelLamp::Pending;
                          },
                          {"channel t2", "channel t2"}},
        TNotificationCase{"BulkChangeIsOneReset",
                          [](TReadingModel& m) {
                              // While the bulk object lives, the changes are gathered and told as
                              // one reset when it is destroyed. The total 10 is 8 plus one article
                              // from each new feed.
                              TReadingModel::TBulkChange bulk(m);
                              m.AddChannel(Feed("x", "N"), m.AddFolder(m.Top(), "Sport"));
                              m.AddChannel(Feed("y", "U"));
                              return true;
                          },
                          {"reset?", "reset!", "total 10"}},
        TNotificationCase{"Cleared",
                          [](TReadingModel& m) {
                              m.Clear();
                              return true;
                          },
                          {"reset?", "reset!", "total 0"}}),
    [](const testing::TestParamInfo<TNotificationCase>& info) { return std::string(info.param.Name); });

TEST(ReadingModel, ThousandChannelsMoveInOneRearrangement)
{
    TReadingModel model;
    TReadingFolder& from = *model.AddFolder(model.Top(), "From");
    TReadingFolder& to = *model.AddFolder(model.Top(), "To");
    std::vector<TReadingChannel*> moving;
    // Every channel whose index is not 1 modulo 3 is picked: 2 of each 3, so 1000 of the 1500. The
    // resize keeps exactly those 1000.
    for (int i = 0; i < 1500; ++i) {
        TReadingChannel& channel = model.AddChannel(Feed("c" + std::to_string(i), "NU"), &from);
        if (i % 3 != 1)
            moving.push_back(&channel);
    }
    moving.resize(1000);
    TNotificationLog log(model);
    // However many channels move, the log must hold only one rearrangement pair.
    ASSERT_TRUE(model.Move({}, moving, to));
    EXPECT_EQ(log.Lines, (std::vector<std::string>{"rearrange?", "rearrange!"}));
    EXPECT_EQ(to.ChannelCount(), 1000);
    EXPECT_EQ(from.ChannelCount(), 500);
    EXPECT_EQ(to.ChannelAt(999), moving.back());
    // Each feed "NU" counts {1,1}, so 1000 channels give {1000,1000}.
    EXPECT_EQ(to.Counts(), (TArticleCounts{1000, 1000}));
    ExpectConsistent(model);
}

// ---------------------------------------------------------------------------------------
// The filter: which channels match and which folders hold a match.

TEST(ReadingFilter, ChoiceAndTextAcrossFolders)
{
    TReadingModel model;
    BuildStartTree(model);
    model.AddChannel(Feed("cz"), &at(model, "News"));
    model.ChangeArticles(
        ch(model, "cz"), [](TXMLChannel& c) { c.AddArticle("Český jazyk", "cz/0", "", asRead); }, 1);
    TReadingFolder& empty = *model.AddFolder(model.Top(), "Empty");
    // With no active filter, even an empty folder and a fully read channel are shown.
    EXPECT_TRUE(model.Shows(empty));
    EXPECT_TRUE(model.Shows(ch(model, "top2")));

    TNotificationLog log(model);
    model.SetFilter(TReadingFilter(TArticleChoice::NewOnly, ""));
    EXPECT_EQ(log.Lines, std::vector<std::string>{"filter"});
    // Under NewOnly, Tech's matching channels are l1 and t1. t2 has no new article.
    EXPECT_EQ(at(model, "Tech").MatchingChannels(), 2);
    EXPECT_FALSE(model.Shows(ch(model, "t2")));
    EXPECT_TRUE(model.Shows(ch(model, "t1")));
    EXPECT_FALSE(ch(model, "t1").ArticleMatches(1)); // unread, not new
    // Under an active filter an empty folder holds no match, so it is hidden.
    EXPECT_FALSE(model.Shows(empty));
    EXPECT_FALSE(model.Shows(ch(model, "top2")));
    ExpectConsistent(model);

    // Reading t1's only new article takes it out; Tech still holds l1.
    model.SetArticleStatus(ch(model, "t1"), 0, asRead);
    EXPECT_FALSE(model.Shows(ch(model, "t1")));
    // Tech still holds l1, so it keeps one matching channel and stays shown until l1 is read as
    // well.
    EXPECT_EQ(at(model, "Tech").MatchingChannels(), 1);
    model.MarkRead(ch(model, "l1"));
    EXPECT_FALSE(model.Shows(at(model, "Tech")));
    ExpectConsistent(model);

    // The text without regard to case or diacritics; the folder holding the match shows.
    model.SetFilter(TReadingFilter(TArticleChoice::All, "  ČESKY "));
    EXPECT_TRUE(model.Shows(at(model, "News")));
    EXPECT_TRUE(model.Shows(ch(model, "cz")));
    EXPECT_FALSE(model.Shows(ch(model, "n1")));
    EXPECT_FALSE(model.Shows(at(model, "Tech")));
    // Moving the only matching channel moves the match: Tech starts showing and News stops.
    model.Move({}, {&ch(model, "cz")}, at(model, "Tech/Linux"));
    EXPECT_TRUE(model.Shows(at(model, "Tech")));
    EXPECT_FALSE(model.Shows(at(model, "News")));
    ExpectConsistent(model);

    // A default filter is inactive again, so everything shows.
    model.SetFilter(TReadingFilter());
    EXPECT_TRUE(model.Shows(empty));
    EXPECT_TRUE(model.Shows(ch(model, "n1")));
    ExpectConsistent(model);
}

TEST(ReadingFilter, FoldedForSearchDropsCaseAndDiacritics)
{
    EXPECT_EQ(FoldedForSearch(QStringLiteral("Český Žluťoučký kůň")), QStringLiteral("cesky zlutoucky kun"));
    // Every character and a mixed text folds as the rules say: decomposed, combining marks
    // dropped, case folded.
    const auto byRules = [](const QString& text) {
        QString folded;
        for (const QChar c : text.normalized(QString::NormalizationForm_KD))
            if (c.category() != QChar::Mark_NonSpacing)
                folded += c;
        return folded.toCaseFolded();
    };
    // Every BMP code point except surrogates is checked one by one. Non-BMP text is covered by the
    // emoji in the mixed string.
    for (char32_t c = 0; c < 0x10000; ++c)
        if (!QChar::isSurrogate(c))
            ASSERT_EQ(FoldedForSearch(QString(QChar(c))), byRules(QString(QChar(c)))) << std::hex << unsigned(c);
    const QString mixed = QStringLiteral("Straße ½ Ǆemal ﬁ Ωmega e\u0301x ΣΊΣΥΦΟΣ 😀 Äpfel");
    EXPECT_EQ(FoldedForSearch(mixed), byRules(mixed));
    // A filter text of spaces only folds to an empty string, so the filter is not active.
    EXPECT_TRUE(TReadingFilter(TArticleChoice::All, QStringLiteral("   ")).FoldedText().isEmpty());
    EXPECT_FALSE(TReadingFilter(TArticleChoice::All, QStringLiteral("   ")).IsActive());
}

TEST(ReadingFilter, TitlesKeptFoldedFollowNewAndReplacedArticles)
{
    TReadingModel model;
    model.AddChannel(Feed("cz"));
    TReadingChannel& cz = ch(model, "cz");
    model.ChangeArticles(cz, [](TXMLChannel& c) { c.AddArticle("Český jazyk", "cz/0", "", asRead); }, 1);
    model.SetFilter(TReadingFilter(TArticleChoice::All, "CESKY"));
    // The article's title is folded when it is stored, so the upper-case filter without diacritics
    // matches it.
    ASSERT_TRUE(cz.ArticleMatches(0));

    // A new article at the top moves the folded one down a place.
    model.ChangeArticles(cz, [](TXMLChannel& c) { c.InsertArticle(0, "Slovenský jazyk", "cz/1", "", asNew); }, 2);
    model.SetFilter(TReadingFilter(TArticleChoice::All, "slovensky"));
    EXPECT_TRUE(cz.ArticleMatches(0));
    EXPECT_FALSE(cz.ArticleMatches(1));
    model.SetFilter(TReadingFilter(TArticleChoice::All, "český"));
    EXPECT_FALSE(cz.ArticleMatches(0));
    EXPECT_TRUE(cz.ArticleMatches(1));

    // Every article replaced by others with other titles at the same places.
    model.ChangeArticles(cz, [](TXMLChannel& c) {
        c.ClearArticles();
        c.AddArticle("Polský den", "cz/2", "", asNew);
        c.AddArticle("Ještě jeden", "cz/3", "", asNew);
    }, 2);
    model.SetFilter(TReadingFilter(TArticleChoice::All, "jazyk"));
    EXPECT_FALSE(model.Shows(cz));
    model.SetFilter(TReadingFilter(TArticleChoice::All, "JESTE"));
    EXPECT_FALSE(cz.ArticleMatches(0));
    EXPECT_TRUE(cz.ArticleMatches(1));
}
