// A real QTreeView over the channel tree's item model on the offscreen platform: drops of
// dragged channels and folders onto rows and between rows, as the view works them out.

#include "ui/main/uChannelItemModel.h"

#include "tests/reading/uReadingFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QTreeView>

#include <memory>

using namespace readingtest;

namespace {

class ChannelItemModelView : public testing::Test {
protected:
    ChannelItemModelView()
    {
        BuildStartTree(Model);
        View.setModel(&Items);
        View.setHeaderHidden(true);
        View.setDragDropMode(QAbstractItemView::DragDrop);
        View.setDefaultDropAction(Qt::MoveAction);
        View.expandAll();
        View.resize(300, 500);
        View.show();
    }

    // Drags the rows' data over the viewport point and drops it there; whether the view
    // accepted the drag where it was moved to.
    bool DropAt(const QModelIndexList& rows, const QPoint& at)
    {
        std::unique_ptr<QMimeData> mime(Items.mimeData(rows));
        QDragEnterEvent enter(at, Qt::MoveAction, mime.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(View.viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, mime.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(View.viewport(), &move);
        if (!move.isAccepted())
            return false;
        QDropEvent drop(at, Qt::MoveAction, mime.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(View.viewport(), &drop);
        return drop.isAccepted();
    }

    QRect RowRect(const TReadingNode& node) const { return View.visualRect(Items.IndexOf(node)); }

    TReadingModel Model;
    TChannelItemModel Items{Model};
    QTreeView View;
};

} // namespace

TEST_F(ChannelItemModelView, ChannelDroppedOntoAFolderGoesIntoIt)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&View));
    const QModelIndex top2 = Items.IndexOf(ChannelTitled(Model, "top2"));
    ASSERT_TRUE(DropAt({top2}, RowRect(FolderAt(Model, "News")).center()));
    EXPECT_EQ(Outline(Model.Top()), "Tech(Linux(l1) t1 t2) News(n1 top2) top1");
    ExpectConsistent(Model);
}

TEST_F(ChannelItemModelView, FolderDroppedAboveARowGoesBeforeIt)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&View));
    const QModelIndex linux = Items.IndexOf(FolderAt(Model, "Tech/Linux"));
    // The upper edge of the row of Tech: between the top and Tech.
    ASSERT_TRUE(DropAt({linux}, RowRect(FolderAt(Model, "Tech")).topLeft() + QPoint(20, 1)));
    EXPECT_EQ(Outline(Model.Top()), "Linux(l1) Tech(t1 t2) News(n1) top1 top2");
    // The view still shows the moved folder's channel below it.
    EXPECT_TRUE(View.isExpanded(Items.IndexOf(FolderAt(Model, "Linux"))));
}

TEST_F(ChannelItemModelView, FolderDroppedIntoItsOwnSubFolderIsRefused)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&View));
    const QModelIndex tech = Items.IndexOf(FolderAt(Model, "Tech"));
    EXPECT_FALSE(DropAt({tech}, RowRect(FolderAt(Model, "Tech/Linux")).center()));
    EXPECT_EQ(Outline(Model.Top()), "Tech(Linux(l1) t1 t2) News(n1) top1 top2");
}

int main(int argc, char** argv)
{
    // Also when the test list is read at build time, outside ctest's environment.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
