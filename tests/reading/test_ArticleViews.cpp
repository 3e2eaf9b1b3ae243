// The article views over a real reading model: what each view holds, in which order, and
// that the rows they tell their users about (inserted, removed) always match the list
// they hold, through a table of changes of one channel, of many, and of the tree.
#include "reading/uArticleViews.h"

#include "tests/reading/uReadingFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace readingtest;

namespace {

TReadingChannel& ch(TReadingModel& model, const char* title) { return ChannelTitled(model, title); }

// The start tree with dates: article i of a channel is dated by the channel's base time
// minus i hours (the top the newest), so the channels' articles interleave.
void BuildDatedTree(TReadingModel& model)
{
    BuildStartTree(model);
    std::int64_t base = 1'700'000'000;
    for (TReadingChannel* channel : model.ChannelsInTreeOrder()) {
        model.ChangeArticles(
            *channel,
            [&](TXMLChannel& c) {
                for (int i = 0; i < c.ArticleCount(); ++i)
                    c.Article(i)->SetDate(base - i * 3600);
            },
            channel->ShownArticles());
        base += 1800;
    }
}

// The entries as the view's user sees them: rows inserted and removed as told.
class TViewMirror : public QObject {
public:
    TViewMirror(TArticleViews& views, TViewKind kind) : FViews(views), FKind(kind)
    {
        FRows = views.Entries(kind);
        connect(&views, &TArticleViews::EntriesAboutToBeInserted, this, [this](TViewKind kind, int first, int last) {
            if (kind == FKind)
                FPending = {first, last};
        });
        connect(&views, &TArticleViews::EntriesInserted, this, [this](TViewKind kind) {
            if (kind != FKind)
                return;
            const auto& now = FViews.Entries(FKind);
            FRows.insert(FRows.begin() + FPending.first, now.begin() + FPending.first, now.begin() + FPending.second + 1);
        });
        connect(&views, &TArticleViews::EntriesAboutToBeRemoved, this, [this](TViewKind kind, int first, int last) {
            if (kind == FKind)
                FRows.erase(FRows.begin() + first, FRows.begin() + last + 1);
        });
    }
    // Titles of the rows the user keeps: the user holds on to the articles, whose places
    // in their channels may have moved since.
    std::vector<std::string> Titles(const TReadingModel& model) const
    {
        std::vector<std::string> list;
        for (const TViewEntry& entry : FRows) {
            std::string title = "?";
            if (const TReadingChannel* channel = model.FindChannel(entry.ChannelId))
                for (int i = 0; i < channel->Channel().ArticleCount(); ++i)
                    if (channel->Channel().Article(i) == entry.Identity)
                        title = channel->Channel().Article(i)->Title();
            list.push_back(title);
        }
        return list;
    }

    static std::vector<std::string> titles(const TReadingModel& model, const std::vector<TViewEntry>& entries)
    {
        std::vector<std::string> list;
        for (const TViewEntry& entry : entries) {
            const TReadingChannel* channel = model.FindChannel(entry.ChannelId);
            list.push_back(channel && entry.Article < channel->Channel().ArticleCount()
                               ? channel->Channel().Article(entry.Article)->Title()
                               : "?");
        }
        return list;
    }

private:
    TArticleViews& FViews;
    TViewKind FKind;
    std::vector<TViewEntry> FRows;
    std::pair<int, int> FPending;
};

// What a view must hold, worked out from the model by brute force: titles newest first.
std::vector<std::string> expectedTitles(const TReadingModel& model, TViewKind kind)
{
    struct TFound {
        std::int64_t Date;
        std::int32_t Channel;
        int Article;
        std::string Title;
    };
    std::vector<TFound> found;
    for (const TReadingChannel* channel : model.ChannelsInTreeOrder()) {
        const TXMLChannel& c = channel->Channel();
        const int last = kind == TViewKind::Unread ? channel->ShownArticles() : c.ArticleCount();
        for (int i = 0; i < last; ++i) {
            const TXMLArticle& a = *c.Article(i);
            const bool in = kind == TViewKind::Unread ? a.Status() != asRead : a.Starred();
            if (in)
                found.push_back({a.Date(), channel->Id(), i, a.Title()});
        }
    }
    std::sort(found.begin(), found.end(), [](const TFound& a, const TFound& b) {
        return std::tie(b.Date, a.Channel, a.Article) < std::tie(a.Date, b.Channel, b.Article);
    });
    std::vector<std::string> titles;
    for (const TFound& f : found)
        titles.push_back(f.Title);
    return titles;
}

void star(TReadingModel& m, const char* channel, int article, bool starred = true)
{
    TReadingChannel& c = ch(m, channel);
    m.ChangeArticles(c, [&](TXMLChannel& stored) { stored.Article(article)->SetStarred(starred); }, c.ShownArticles());
}

struct TViewCase {
    const char* Name;
    std::function<void(TReadingModel&)> Change;
};

void PrintTo(const TViewCase& c, std::ostream* os) { *os << c.Name; }

class ArticleViewChanges : public testing::TestWithParam<TViewCase> {};

} // namespace

TEST(ArticleViews, UnreadAndStarredNewestFirstWithCountsAsTheChannelsHaveThem)
{
    TReadingModel model;
    BuildDatedTree(model);
    star(model, "t2", 0);
    star(model, "l1", 1);
    TArticleViews views(model);
    views.Flush();
    // Counted while not listed, without a list.
    EXPECT_FALSE(views.IsListed(TViewKind::Unread));
    EXPECT_TRUE(views.Entries(TViewKind::Unread).empty());
    EXPECT_EQ(views.Counts(TViewKind::Unread), model.TotalCounts());
    EXPECT_EQ(views.EntryCount(TViewKind::Unread), model.TotalCounts().Total());
    EXPECT_EQ(views.Counts(TViewKind::Starred), (TArticleCounts{1, 0})) << "l1's second article is new, t2's read";

    views.SetListed(TViewKind::Unread, true);
    views.SetListed(TViewKind::Starred, true);
    const std::vector<std::string> unread = TViewMirror::titles(model, views.Entries(TViewKind::Unread));
    EXPECT_EQ(unread, expectedTitles(model, TViewKind::Unread));
    // t1 and n1 have articles of one date: the channel added first comes first.
    EXPECT_EQ(unread, (std::vector<std::string>{"top1 article 0", "n1 article 0", "t1 article 0", "n1 article 1",
                                                "l1 article 0", "t1 article 1", "n1 article 2", "l1 article 1"}));
    EXPECT_EQ(TViewMirror::titles(model, views.Entries(TViewKind::Starred)),
              (std::vector<std::string>{"t2 article 0", "l1 article 1"}));

    views.SetListed(TViewKind::Unread, false);
    EXPECT_TRUE(views.Entries(TViewKind::Unread).empty());
    EXPECT_EQ(views.Counts(TViewKind::Unread), model.TotalCounts());
}

TEST_P(ArticleViewChanges, ListedViewsFollowAndTellTheRowsThatChanged)
{
    TReadingModel model;
    BuildDatedTree(model);
    star(model, "n1", 2);
    TArticleViews views(model);
    views.SetListed(TViewKind::Unread, true);
    views.SetListed(TViewKind::Starred, true);
    TViewMirror unread(views, TViewKind::Unread);
    TViewMirror starred(views, TViewKind::Starred);

    GetParam().Change(model);
    views.Flush();

    EXPECT_EQ(TViewMirror::titles(model, views.Entries(TViewKind::Unread)), expectedTitles(model, TViewKind::Unread));
    EXPECT_EQ(unread.Titles(model), expectedTitles(model, TViewKind::Unread)) << "rows told to the view's user";
    EXPECT_EQ(starred.Titles(model), expectedTitles(model, TViewKind::Starred));
    EXPECT_EQ(views.Counts(TViewKind::Unread), model.TotalCounts());
    EXPECT_EQ(views.EntryCount(TViewKind::Unread), static_cast<int>(views.Entries(TViewKind::Unread).size()));
    EXPECT_EQ(views.EntryCount(TViewKind::Starred), static_cast<int>(views.Entries(TViewKind::Starred).size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArticleViewChanges,
    testing::Values(
        TViewCase{"ArticleRead", [](TReadingModel& m) { m.SetArticleStatus(ch(m, "t1"), 0, asRead); }},
        TViewCase{"ArticleStarredAndUnstarred",
                  [](TReadingModel& m) {
                      star(m, "top1", 0);
                      star(m, "n1", 2, false);
                  }},
        TViewCase{"NewArticlesMergedOnTop",
                  [](TReadingModel& m) {
                      TReadingChannel& c = ch(m, "n1");
                      m.ChangeArticles(
                          c,
                          [](TXMLChannel& stored) {
                              stored.InsertArticle(0, "n1 fresh", "n1/fresh", "", asNew)->SetDate(1'800'000'000);
                              stored.InsertArticle(1, "n1 old", "n1/old", "", asNew)->SetDate(1'600'000'000);
                              stored.Article(3)->SetStatus(asRead);
                          },
                          c.ShownArticles() + 2);
                  }},
        TViewCase{"ArticlesDroppedFromAChannel",
                  [](TReadingModel& m) {
                      TReadingChannel& c = ch(m, "n1");
                      m.ChangeArticles(c, [](TXMLChannel& stored) { stored.ClearArticles(); }, 0);
                  }},
        TViewCase{"ChannelRemoved", [](TReadingModel& m) { m.RemoveChannel(ch(m, "l1")); }},
        TViewCase{"FolderRemovedWithItsChannelsMoved", [](TReadingModel& m) { m.RemoveFolder(FolderAt(m, "Tech")); }},
        TViewCase{"ChannelAdded",
                  [](TReadingModel& m) {
                      auto feed = Feed("x", "NUR");
                      feed->Article(0)->SetDate(1'700'000'100);
                      feed->Article(1)->SetStarred(true);
                      m.AddChannel(std::move(feed));
                  }},
        TViewCase{"EveryChannelMarkedRead", [](TReadingModel& m) { m.MarkRead(m.Top()); }},
        TViewCase{"ManyChannelsAddedAtOnce",
                  [](TReadingModel& m) {
                      for (int i = 0; i < 40; ++i) {
                          auto feed = Feed("m" + std::to_string(i), "NU");
                          feed->Article(0)->SetDate(1'700'000'000 + i * 7);
                          m.AddChannel(std::move(feed));
                      }
                  }},
        TViewCase{"Cleared", [](TReadingModel& m) { m.Clear(); }}),
    [](const testing::TestParamInfo<TViewCase>& info) { return std::string(info.param.Name); });

TEST(ArticleViews, NextUnreadGoesOnFromTheArticleReadEvenWhenItLeftTheView)
{
    TReadingModel model;
    BuildDatedTree(model);
    TArticleViews views(model);
    views.SetListed(TViewKind::Unread, true);
    const std::vector<TViewEntry> before = views.Entries(TViewKind::Unread);
    ASSERT_GE(before.size(), 3u);
    EXPECT_EQ(views.NextUnreadRow(TViewKind::Unread, std::nullopt, true), 0);
    EXPECT_EQ(views.NextUnreadRow(TViewKind::Unread, std::nullopt, false), static_cast<int>(before.size()) - 1);

    // The second row is read and goes: from its place, next is what was the third row.
    const TViewEntry second = before[1];
    model.SetArticleStatus(*model.FindChannel(second.ChannelId), second.Article, asRead);
    views.Flush();
    ASSERT_EQ(views.RowOf(TViewKind::Unread, second.ChannelId, second.Article), -1);
    const int next = views.NextUnreadRow(TViewKind::Unread, second, true);
    ASSERT_EQ(next, 1);
    EXPECT_EQ(views.Entries(TViewKind::Unread)[1].Identity, before[2].Identity);
    EXPECT_EQ(views.NextUnreadRow(TViewKind::Unread, second, false), 0);
    EXPECT_EQ(views.NextUnreadRow(TViewKind::Unread, before.back(), true), -1);
}

TEST(ArticleViews, SearchViewComesAndGoesAndFollowsStates)
{
    TReadingModel model;
    BuildDatedTree(model);
    TArticleViews views(model);
    std::vector<std::string> told;
    QObject::connect(&views, &TArticleViews::SearchStarted, [&] { told.push_back("started"); });
    QObject::connect(&views, &TArticleViews::SearchEnded, [&] { told.push_back("ended"); });
    TReadingChannel& n1 = ch(model, "n1");
    const TXMLChannel& stored = n1.Channel();
    views.SetSearchResults({{0, n1.Id(), 0, stored.Article(0)}, {0, n1.Id(), 2, stored.Article(2)}});
    EXPECT_TRUE(views.SearchActive());
    EXPECT_EQ(views.Counts(TViewKind::Search), (TArticleCounts{1, 1}));

    model.SetArticleStatus(n1, 0, asRead);
    views.Flush();
    EXPECT_EQ(views.Counts(TViewKind::Search), (TArticleCounts{1, 0}));
    // A result whose article went is no article any more.
    model.ChangeArticles(n1, [](TXMLChannel& c) { c.ClearArticles(); }, 0);
    EXPECT_FALSE(views.ArticleAt(TViewKind::Search, 0));
    views.EndSearch();
    EXPECT_FALSE(views.SearchActive());
    EXPECT_EQ(told, (std::vector<std::string>{"started", "ended"}));
}
