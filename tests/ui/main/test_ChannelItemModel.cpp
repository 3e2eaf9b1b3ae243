// The channel tree's item model over a real reading model, checked by Qt's own model
// tester through a table of changes: the rows it shows, its notifications, persistent
// indexes across moves, and drag and drop of folders and channels.

#include "ui/main/uChannelItemModel.h"

#include "tests/reading/uReadingFixture.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QPersistentModelIndex>
#include <QSignalSpy>

#include <functional>
#include <memory>

using namespace readingtest;

namespace {

using TOperation = std::function<void(TReadingModel&, TChannelItemModel&)>;

TReadingChannel& ch(TReadingModel& model, const char* title) { return ChannelTitled(model, title); }
TReadingFolder& at(TReadingModel& model, const char* path) { return FolderAt(model, path); }

// The item model's rows in one line: a folder as "Name(children)", a channel as
// "title[its article rows]".
std::string itemOutline(const QAbstractItemModel& items, const QModelIndex& parent = {})
{
    std::string text;
    for (int row = 0; row < items.rowCount(parent); ++row) {
        const QModelIndex index = items.index(row, 0, parent);
        if (!text.empty())
            text += ' ';
        text += index.data().toString().toStdString();
        const auto kind = static_cast<TChannelItemModel::TRowKind>(index.data(TChannelItemModel::KindRole).toInt());
        if (kind == TChannelItemModel::TRowKind::Folder)
            text += '(' + itemOutline(items, index) + ')';
        else
            text += '[' + std::to_string(items.rowCount(index)) + ']';
    }
    return text;
}

// The same line from the reading model itself.
std::string modelOutline(const TReadingFolder& folder)
{
    std::string text;
    for (int row = 0; row < folder.ChildCount(); ++row) {
        if (!text.empty())
            text += ' ';
        const TReadingNode* child = folder.ChildAt(row);
        if (child->IsFolder()) {
            const auto& sub = static_cast<const TReadingFolder&>(*child);
            text += sub.Name() + '(' + modelOutline(sub) + ')';
        } else {
            const auto& channel = static_cast<const TReadingChannel&>(*child);
            text += channel.Channel().ShownTitle() + '[' + std::to_string(channel.ShownArticles()) + ']';
        }
    }
    return text;
}

// Collects what Qt's model tester reports instead of ending the process.
class TTesterReports {
public:
    TTesterReports() { FPrevious = qInstallMessageHandler(&TTesterReports::handle); }
    ~TTesterReports() { qInstallMessageHandler(FPrevious); }
    static QStringList& Reports()
    {
        static QStringList reports;
        return reports;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        if (context.category && QByteArray(context.category) == "qt.modeltest")
            Reports().append(message);
    }
    QtMessageHandler FPrevious;
};

struct TItemCase {
    const char* Name;
    TOperation Operation;
    bool Resets = false; // a reset lets go of every persistent index
};

void PrintTo(const TItemCase& c, std::ostream* os) { *os << c.Name; }

class ChannelItemModelChanges : public testing::TestWithParam<TItemCase> {};

} // namespace

TEST_P(ChannelItemModelChanges, FollowTheReadingModel)
{
    TTesterReports reports;
    TTesterReports::Reports().clear();
    TReadingModel model;
    BuildStartTree(model);
    TChannelItemModel items(model);
    QAbstractItemModelTester tester(&items, QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_EQ(itemOutline(items), modelOutline(model.Top()));

    // Rows kept by a view (the current row, the expanded folders) across the change.
    const std::int32_t t1 = ch(model, "t1").Id();
    const QPersistentModelIndex channelRow = items.IndexOf(ch(model, "t1"));
    const QPersistentModelIndex articleRow = items.IndexOfArticle(ch(model, "t1"), 1);
    const QPersistentModelIndex folderRow = items.IndexOf(at(model, "Tech/Linux"));

    GetParam().Operation(model, items);

    EXPECT_EQ(TTesterReports::Reports().join('\n').toStdString(), "");
    EXPECT_EQ(itemOutline(items), modelOutline(model.Top()));
    if (GetParam().Resets) {
        EXPECT_FALSE(channelRow.isValid() || articleRow.isValid() || folderRow.isValid());
    } else if (const TReadingChannel* channel = model.FindChannel(t1)) {
        EXPECT_EQ(channelRow, items.IndexOf(*channel));
        if (articleRow.isValid()) {
            EXPECT_EQ(articleRow, items.IndexOfArticle(*channel, 1));
        }
    } else {
        EXPECT_FALSE(channelRow.isValid());
    }
    if (folderRow.isValid()) {
        EXPECT_EQ(folderRow.data().toString(), QStringLiteral("Linux"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChannelItemModelChanges,
    testing::Values(
        TItemCase{"ChannelAddedIntoFolder",
                  [](TReadingModel& m, TChannelItemModel&) { m.AddChannel(Feed("x", "NN"), &at(m, "Tech/Linux")); }},
        TItemCase{"FolderAddedBeforeChannels",
                  [](TReadingModel& m, TChannelItemModel&) { m.AddFolder(at(m, "Tech"), "Sub"); }},
        TItemCase{"ChannelRemoved",
                  [](TReadingModel& m, TChannelItemModel&) { m.RemoveChannel(ch(m, "t1")); }},
        TItemCase{"FolderRemovedAndMerged",
                  [](TReadingModel& m, TChannelItemModel&) {
                      m.AddChannel(Feed("x", "N"), m.AddFolder(at(m, "Tech"), "News"));
                      m.RemoveFolder(at(m, "Tech"));
                  }},
        TItemCase{"ChannelsAndFoldersMoved",
                  [](TReadingModel& m, TChannelItemModel&) {
                      m.Move({&at(m, "Tech/Linux")}, {&ch(m, "t1"), &ch(m, "top2")}, at(m, "News"), 0);
                  }},
        TItemCase{"ChannelReordered",
                  [](TReadingModel& m, TChannelItemModel&) { m.Move({}, {&ch(m, "t2")}, at(m, "Tech"), 1); }},
        TItemCase{"ArticleRead",
                  [](TReadingModel& m, TChannelItemModel&) { m.SetArticleStatus(ch(m, "t1"), 0, asRead); }},
        TItemCase{"ArticlesMergedAndMoreShown",
                  [](TReadingModel& m, TChannelItemModel&) {
                      m.ChangeArticles(
                          ch(m, "t1"),
                          [](TXMLChannel& c) {
                              c.InsertArticle(0, "a", "t1/a", "", asNew);
                              c.InsertArticle(0, "b", "t1/b", "", asNew);
                          },
                          4);
                  }},
        TItemCase{"ArticlesHiddenAfterEdit",
                  [](TReadingModel& m, TChannelItemModel&) { m.ChangeArticles(ch(m, "t1"), {}, 0); }},
        TItemCase{"FolderMarkedRead", [](TReadingModel& m, TChannelItemModel&) { m.MarkRead(at(m, "Tech")); }},
        TItemCase{"FolderRenamed",
                  [](TReadingModel& m, TChannelItemModel&) { m.RenameFolder(at(m, "Tech"), "IT"); }},
        TItemCase{"BulkLoad",
                  [](TReadingModel& m, TChannelItemModel&) {
                      TReadingModel::TBulkChange bulk(m);
                      for (int i = 0; i < 20; ++i)
                          m.AddChannel(Feed("b" + std::to_string(i), "NUR"), &m.EnsureFolderPath({"Bulk", "Deep"}));
                  },
                  true},
        TItemCase{"Cleared", [](TReadingModel& m, TChannelItemModel&) { m.Clear(); }, true},
        TItemCase{"DroppedIntoFolder",
                  [](TReadingModel& m, TChannelItemModel& items) {
                      std::unique_ptr<QMimeData> data(
                          items.mimeData({items.IndexOf(ch(m, "t1")), items.IndexOf(at(m, "Tech/Linux"))}));
                      EXPECT_TRUE(items.dropMimeData(data.get(), Qt::MoveAction, -1, 0, items.IndexOf(at(m, "News"))));
                  }}),
    [](const testing::TestParamInfo<TItemCase>& info) { return std::string(info.param.Name); });

TEST(ChannelItemModel, RowsShowTheReadingModelsData)
{
    TReadingModel model;
    BuildStartTree(model);
    TChannelItemModel items(model);
    using R = TChannelItemModel;
    const QModelIndex tech = items.IndexOf(at(model, "Tech"));
    EXPECT_EQ(tech.data(R::CountRole).toInt(), 4);
    EXPECT_EQ(tech.data(R::NewCountRole).toInt(), 3);

    TReadingChannel& t1 = ch(model, "t1");
    const QModelIndex channel = items.IndexOf(t1);
    EXPECT_EQ(channel.parent(), tech);
    EXPECT_EQ(channel.data().toString(), QStringLiteral("t1"));
    // No description: the second line is the site's host.
    EXPECT_EQ(channel.data(R::SecondLineRole).toString(), QStringLiteral("t1.example"));
    EXPECT_EQ(channel.data(R::LampRole).toInt(), static_cast<int>(TChannelLamp::Fresh));
    model.SetFailureText(t1, "Server neodpověděl včas.");
    EXPECT_EQ(channel.data(R::LampRole).toInt(), static_cast<int>(TChannelLamp::Failed));
    EXPECT_TRUE(channel.data(Qt::ToolTipRole).toString().startsWith(QStringLiteral("Server neodpověděl včas.\n")));

    const QModelIndex article = items.index(0, 0, channel);
    EXPECT_EQ(article.data().toString(), QStringLiteral("t1 article 0"));
    EXPECT_TRUE(article.data(R::NewRole).toBool());
    EXPECT_EQ(article.data(R::LinkRole).toString(), QStringLiteral("t1/0"));
    EXPECT_EQ(items.ChannelOf(article), &t1);
    EXPECT_EQ(items.NodeOf(article), nullptr);
    EXPECT_FALSE(items.flags(article).testFlag(Qt::ItemIsDragEnabled));

    // Data is read when asked: a renamed channel shows its new title without a copy.
    model.ChangeChannel(t1, [](TXMLChannel& c) { c.SetUserTitle("Můj kanál"); });
    EXPECT_EQ(channel.data().toString(), QStringLiteral("Můj kanál"));
}

TEST(ChannelItemModel, ReadArticleRepaintsItsRowItsChannelAndEveryFolderAbove)
{
    TReadingModel model;
    BuildStartTree(model);
    TChannelItemModel items(model);
    QSignalSpy changed(&items, &QAbstractItemModel::dataChanged);
    model.SetArticleStatus(ch(model, "l1"), 1, asRead);
    QList<QModelIndex> rows;
    for (const QList<QVariant>& signal : std::as_const(changed))
        rows.append(signal.at(0).toModelIndex());
    EXPECT_TRUE(rows.contains(items.IndexOfArticle(ch(model, "l1"), 1)));
    EXPECT_TRUE(rows.contains(items.IndexOf(ch(model, "l1"))));
    EXPECT_TRUE(rows.contains(items.IndexOf(at(model, "Tech/Linux"))));
    EXPECT_TRUE(rows.contains(items.IndexOf(at(model, "Tech"))));
    EXPECT_FALSE(rows.contains(items.IndexOf(at(model, "News"))));
    EXPECT_EQ(items.IndexOf(at(model, "Tech")).data(TChannelItemModel::CountRole).toInt(), 3);
}

TEST(ChannelItemModel, DropsThatWouldBreakTheTreeAreRefused)
{
    TReadingModel model;
    BuildStartTree(model);
    TChannelItemModel items(model);
    const QModelIndex tech = items.IndexOf(at(model, "Tech"));
    const QModelIndex linux = items.IndexOf(at(model, "Tech/Linux"));
    std::unique_ptr<QMimeData> techData(items.mimeData({tech}));
    EXPECT_FALSE(items.canDropMimeData(techData.get(), Qt::MoveAction, -1, 0, linux));
    EXPECT_FALSE(items.dropMimeData(techData.get(), Qt::MoveAction, -1, 0, tech));
    EXPECT_FALSE(items.canDropMimeData(techData.get(), Qt::CopyAction, -1, 0, {}));
    // Onto a channel row: nothing goes below a channel.
    std::unique_ptr<QMimeData> channelData(items.mimeData({items.IndexOf(ch(model, "top2"))}));
    EXPECT_FALSE(items.canDropMimeData(channelData.get(), Qt::MoveAction, -1, 0, items.IndexOf(ch(model, "t1"))));
    // Article rows are not dragged.
    EXPECT_EQ(items.mimeData({items.index(0, 0, items.IndexOf(ch(model, "t1")))}), nullptr);

    // Between rows at the top: the dropped channel goes before the row it was dropped above.
    EXPECT_TRUE(items.canDropMimeData(channelData.get(), Qt::MoveAction, 0, 0, {}));
    EXPECT_TRUE(items.dropMimeData(channelData.get(), Qt::MoveAction, 0, 0, {}));
    EXPECT_EQ(Outline(model.Top()), "Tech(Linux(l1) t1 t2) News(n1) top2 top1");
    std::unique_ptr<QMimeData> both(items.mimeData({items.IndexOf(ch(model, "top2")), items.IndexOf(ch(model, "t2"))}));
    EXPECT_TRUE(items.dropMimeData(both.get(), Qt::MoveAction, 0, 0, linux));
    // In tree order, whatever order they were picked in.
    EXPECT_EQ(Outline(model.Top()), "Tech(Linux(t2 top2 l1) t1) News(n1) top1");
}

// The same changes with the article views above the folders and channels, each listed,
// and a search on: the tester checks every row the views add and take.
TEST_P(ChannelItemModelChanges, FollowTheReadingModelWithViews)
{
    TTesterReports reports;
    TTesterReports::Reports().clear();
    TReadingModel model;
    BuildStartTree(model);
    TArticleViews views(model);
    TChannelItemModel items(model);
    items.SetViews(&views);
    QAbstractItemModelTester tester(&items, QAbstractItemModelTester::FailureReportingMode::Warning);
    views.Flush();
    items.fetchMore(items.IndexOfView(TViewKind::Unread));
    views.SetListed(TViewKind::Starred, true);
    TReadingChannel& n1 = ch(model, "n1");
    views.SetSearchResults({{0, n1.Id(), 1, n1.Channel().Article(1)}});
    const QPersistentModelIndex unreadRow = items.IndexOfView(TViewKind::Unread);
    const QPersistentModelIndex channelRow = items.IndexOf(ch(model, "t1"));
    const std::int32_t t1 = ch(model, "t1").Id();

    GetParam().Operation(model, items);
    views.Flush();

    EXPECT_EQ(TTesterReports::Reports().join('\n').toStdString(), "");
    const std::string viewRows = "Nepřečtené[" + std::to_string(views.Entries(TViewKind::Unread).size()) +
                                 "] S hvězdičkou[0] Výsledky hledání[1]";
    const std::string tree = modelOutline(model.Top());
    EXPECT_EQ(itemOutline(items), tree.empty() ? "" : viewRows + ' ' + tree);
    EXPECT_EQ(views.Entries(TViewKind::Unread).size(), static_cast<size_t>(model.TotalCounts().Total()));
    if (!GetParam().Resets && !tree.empty()) {
        EXPECT_EQ(unreadRow, items.IndexOfView(TViewKind::Unread));
    }
    if (const TReadingChannel* channel = model.FindChannel(t1); channel && !GetParam().Resets) {
        EXPECT_EQ(channelRow, items.IndexOf(*channel));
    }
}

TEST(ChannelItemModel, ViewRowsListArticlesOfEveryChannelWithTheirChannelsNames)
{
    TReadingModel model;
    BuildStartTree(model);
    TArticleViews views(model);
    TChannelItemModel items(model);
    items.SetViews(&views);
    views.Flush();
    using R = TChannelItemModel;
    const QModelIndex unread = items.IndexOfView(TViewKind::Unread);
    ASSERT_EQ(unread.row(), 0);
    EXPECT_EQ(TChannelItemModel::KindOf(unread), R::TRowKind::View);
    EXPECT_EQ(unread.data().toString(), QStringLiteral("Nepřečtené"));
    EXPECT_EQ(unread.data(R::CountRole).toInt(), model.TotalCounts().Total());
    EXPECT_TRUE(items.hasChildren(unread));
    EXPECT_EQ(items.rowCount(unread), 0) << "listed only when opened";
    ASSERT_TRUE(items.canFetchMore(unread));
    items.fetchMore(unread);
    ASSERT_EQ(items.rowCount(unread), model.TotalCounts().Total());

    // An article row of the view is its channel's article.
    const QModelIndex first = items.index(0, 0, unread);
    EXPECT_EQ(TChannelItemModel::KindOf(first), R::TRowKind::ViewArticle);
    EXPECT_EQ(first.parent(), unread);
    const auto [channel, article] = items.ArticleOf(first);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(first.data().toString().toStdString(), channel->Channel().Article(article)->Title());
    EXPECT_EQ(first.data(R::ChannelNameRole).toString().toStdString(), channel->Channel().ShownTitle());
    EXPECT_EQ(items.ChannelOf(first), channel);
    EXPECT_EQ(items.NodeOf(first), nullptr) << "a view's row is no node to drag";
    EXPECT_FALSE(items.flags(unread) & Qt::ItemIsDragEnabled);

    // The folders and channels come after the views.
    EXPECT_EQ(items.IndexOf(FolderAt(model, "Tech")).row(), 2);
    EXPECT_EQ(TChannelItemModel::KindOf(items.index(2, 0)), R::TRowKind::Folder);
}
