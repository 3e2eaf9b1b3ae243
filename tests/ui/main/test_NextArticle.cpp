// Where N and P go: along the channels in tree order, or along a view's list while the
// current row, or the article last opened, is in a view.

#include "ui/main/uNextArticle.h"

#include "ui/main/uChannelItemModel.h"

#include "tests/reading/uReadingFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace readingtest;

namespace {

class NextArticle : public testing::Test {
protected:
    NextArticle()
    {
        BuildStartTree(Model);
        Items.SetViews(&Views);
        Views.Flush();
    }

    QModelIndex Article(const std::string& channel, int article) const
    {
        return Items.IndexOfArticle(ChannelTitled(Model, channel), article);
    }
    // "l1/0" for an article row of a channel or of a view; "" for no row.
    std::string Name(const QModelIndex& row) const
    {
        const auto [channel, article] = Items.ArticleOf(row);
        return channel ? channel->Channel().Title() + "/" + std::to_string(article) : std::string();
    }

    TReadingModel Model;
    TArticleViews Views{Model};
    TChannelItemModel Items{Model};
    TNextArticle Next{Items};
};

} // namespace

// l1 NNR, t1 NU, t2 R, n1 UUN, top1 N, top2 none; Tech(Linux(l1) t1 t2) News(n1) top1 top2.
TEST_F(NextArticle, WalksTheChannelsInTreeOrderSkippingReadArticles)
{
    struct TCase {
        const char* What;
        QModelIndex From;
        bool Forward;
        std::string Expected;
    };
    const TCase cases[] = {
        {"no row: the first", {}, true, "l1/0"},
        {"no row backwards: the last", {}, false, "top1/0"},
        {"over the read one into the next folder", Article("l1", 1), true, "t1/0"},
        {"back into the folder within", Article("t1", 0), false, "l1/1"},
        {"from a channel's row", Items.IndexOf(ChannelTitled(Model, "t2")), true, "n1/0"},
        {"from a folder's row: from the top", Items.IndexOf(FolderAt(Model, "News")), true, "l1/0"},
        {"none after the last", Article("top1", 0), true, ""},
        {"none before the first", Article("l1", 0), false, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const TNextArticle::TChoice choice = Next.Choose(c.From, c.Forward);
        EXPECT_FALSE(choice.View);
        EXPECT_EQ(Name(choice.Row), c.Expected);
    }
}

TEST_F(NextArticle, InAViewWalksItsListAndKeepsToItAfterTheRowIsGone)
{
    const QModelIndex unread = Items.IndexOfView(TViewKind::Unread);
    TNextArticle::TChoice choice = Next.Choose(unread, true);
    ASSERT_EQ(choice.View, TViewKind::Unread);
    ASSERT_TRUE(Views.IsListed(TViewKind::Unread)) << "listed for the walk";
    ASSERT_EQ(choice.Row.parent(), unread);
    const std::string first = Name(choice.Row);
    EXPECT_EQ(first, Name(Items.index(0, 0, unread)));

    // From a view's article: the view's next one, not its channel's.
    choice = Next.Choose(Items.index(0, 0, unread), true);
    EXPECT_EQ(choice.View, TViewKind::Unread);
    EXPECT_EQ(choice.Row, Items.index(1, 0, unread));

    // No current row: the article last opened from the view is the place, even once it is
    // read and gone from "Nepřečtené".
    const QModelIndex opened = Items.index(1, 0, unread);
    const std::string second = Name(opened);
    const auto [channel, article] = Items.ArticleOf(opened);
    Next.NoteOpened(opened);
    Model.SetArticleStatus(*channel, article, asRead);
    Views.Flush();
    ASSERT_NE(Name(Items.index(1, 0, unread)), second);
    choice = Next.Choose({}, true);
    EXPECT_EQ(choice.View, TViewKind::Unread);
    EXPECT_EQ(choice.Row, Items.index(1, 0, unread)) << "the one that came after it";
    choice = Next.Choose({}, false);
    EXPECT_EQ(Name(choice.Row), first);

    // An article opened from its channel ends the view's walk.
    Next.NoteOpened(Article("l1", 0));
    choice = Next.Choose({}, true);
    EXPECT_FALSE(choice.View);
    EXPECT_EQ(Name(choice.Row), "l1/0");
}

TEST_F(NextArticle, AViewWithNothingUnreadLeftGoesNowhereElse)
{
    // A read starred article: the starred view has no unread one to go to.
    Model.SetArticleStarred(ChannelTitled(Model, "t2"), 0, true);
    Views.Flush();
    const TNextArticle::TChoice choice = Next.Choose(Items.IndexOfView(TViewKind::Starred), true);
    EXPECT_EQ(choice.View, TViewKind::Starred);
    EXPECT_FALSE(choice.Row.isValid());
}
