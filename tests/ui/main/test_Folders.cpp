// Folders in the real window on the offscreen platform: made, renamed and removed with the
// tree's commands, channels dragged into them with the mouse, the channel dialog's folder
// choice, the filter across folders, and everything found again after a restart.

#include "tests/ui/dialogs/DialogTestKit.h"
#include "tests/ui/main/uMainWindowFixture.h"
#include "ui/dialogs/frmNewChannel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPaintEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include <deque>

namespace {

class FoldersTest : public TMainWindowTest {
protected:
    // data.xml with channels a, b, c at the top, t1 in "Tech" and l1 in "Tech / Linux"; no
    // refresh at start (the addresses lead nowhere and the refresh is off).
    void WriteStore()
    {
        WriteSettings([](TData& data) { data.SetStoredValue("AutoActualize", false); });
        TDesktop desktop(DataFile().toStdString());
        const auto add = [&](const std::string& title, std::vector<std::string> folder) {
            auto channel = MakeChannel({title, "http://127.0.0.1:9/" + title + ".xml",
                                        {{title + " článek", "http://example.cz/" + title, asNew}}});
            channel->SetFolderPath(std::move(folder));
            desktop.StoreChannel(*channel);
        };
        add("l1", {"Tech", "Linux"});
        add("t1", {"Tech"});
        add("a", {});
        add("b", {});
        add("c", {});
        desktop.SaveDocument();
    }

    TfRssMain& Start()
    {
        TfRssMain& window = CreateWindow();
        window.FirstRunPending = false;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The folder question is answered from the list of names, in turn.
        window.AskFolderName = [this](const QString& caption, const QString& name) -> std::optional<QString> {
            Asked.push_back({caption, name});
            if (Answers.empty())
                return std::nullopt;
            const QString answer = Answers.front();
            Answers.pop_front();
            return answer;
        };
        return window;
    }

    void Restart()
    {
        ASSERT_TRUE(CloseWindow());
        DestroyWindow();
        Start();
    }

    // Every folder and channel as "folder(children) channel", folders collapsed marked "-".
    std::string Outline(const TReadingFolder& folder) const
    {
        std::string text;
        for (int i = 0; i < folder.FolderCount(); ++i) {
            const TReadingFolder& sub = *folder.FolderAt(i);
            text += (text.empty() ? "" : " ") + sub.Name() + (sub.Expanded() ? "" : "-") + "(" + Outline(sub) + ")";
        }
        for (int i = 0; i < folder.ChannelCount(); ++i)
            text += (text.empty() ? "" : " ") + folder.ChannelAt(i)->Channel().ShownTitle();
        return text;
    }
    std::string Outline() const { return Outline(Window->Reading->Top()); }

    TReadingFolder* Folder(const std::vector<std::string>& path) const
    {
        for (TReadingFolder* folder : Window->Reading->Folders())
            if (folder->Path() == path)
                return folder;
        return nullptr;
    }
    TReadingChannel* Channel(const std::string& title) const
    {
        for (TReadingChannel* channel : Channels())
            if (channel->Channel().ShownTitle() == title)
                return channel;
        return nullptr;
    }

    void Select(const TReadingNode& node)
    {
        TRssTree& tree = *Window->RssTree;
        tree.RevealNode(node);
        tree.SetCurrentQuietly(tree.IndexOf(node), true);
        Window->UpdateActionStates();
    }

    std::deque<QString> Answers;
    std::vector<std::pair<QString, QString>> Asked;
};

// The regions the tree's viewport painted since the last Take.
class TPaintWatch : public QObject {
public:
    explicit TPaintWatch(QWidget* viewport) { viewport->installEventFilter(this); }
    QRegion Take() { return std::exchange(FPainted, QRegion()); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            FPainted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }

private:
    QRegion FPainted;
};

} // namespace

TEST_F(FoldersTest, StoredFoldersShowAsRowsWithTheSumsOfTheirChannels)
{
    WriteStore();
    TfRssMain& window = Start();
    EXPECT_EQ(Outline(), "Tech(Linux(l1) t1) a b c");
    TRssTree& tree = *window.RssTree;
    const QModelIndex tech = tree.IndexOf(*Folder({"Tech"}));
    EXPECT_EQ(tech.data(TChannelItemModel::CountRole).toInt(), 2);
    EXPECT_EQ(tech.data(Qt::DisplayRole).toString(), "Tech");
    EXPECT_TRUE(tree.isExpanded(tech));
    EXPECT_FALSE(tree.visualRect(tree.IndexOf(*Channel("l1"))).isEmpty());
}

TEST_F(FoldersTest, FoldersAreMadeRenamedAndRemovedWithTheTreeCommands)
{
    WriteStore();
    TfRssMain& window = Start();

    // Nothing selected: the new folder goes to the top, after the folders there.
    Answers = {"News"};
    window.AcNewFolder->trigger();
    EXPECT_EQ(Outline(), "Tech(Linux(l1) t1) News() a b c");
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].first, "Nová složka");
    // The new folder is selected: the next one goes into it.
    EXPECT_EQ(window.SelectedFolderRow(), Folder({"News"}));
    Answers = {"Svět"};
    window.AcNewFolder->trigger();
    EXPECT_EQ(Outline(), "Tech(Linux(l1) t1) News(Svět()) a b c");

    // A name its sibling has is refused with a message, and asked again.
    Select(*Folder({"Tech", "Linux"}));
    dlgtest::TSeenBox taken;
    dlgtest::ExpectMessageBox(taken, &window);
    Answers = {"Tech", "Linuxy"};
    Select(*Folder({"News"}));
    QTest::keyClick(window.RssTree, Qt::Key_F2); // F2 on a folder row renames it
    EXPECT_TRUE(taken.Seen);
    EXPECT_EQ(taken.Text, TfRssMain::FolderNameTakenText("Tech"));
    EXPECT_EQ(Outline(), "Tech(Linux(l1) t1) Linuxy(Svět()) a b c");
    EXPECT_TRUE(Errors.empty());

    // Removing asks (No by default); its channels and sub-folders move up, none is deleted.
    Select(*Folder({"Tech"}));
    bool askedDefaultNo = false;
    dlgtest::OnNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), TfRssMain::DeleteFolderQuestion("Tech"));
        askedDefaultNo = static_cast<QAbstractButton*>(box->defaultButton()) == box->button(QMessageBox::No);
        box->button(QMessageBox::Yes)->click();
    });
    window.AcDeleteFolder->trigger();
    EXPECT_TRUE(askedDefaultNo);
    EXPECT_EQ(Outline(), "Linux(l1) Linuxy(Svět()) a b c t1");
    EXPECT_EQ(window.Reading->ChannelCount(), 5);

    // Everything is kept across a restart.
    Restart();
    EXPECT_EQ(Outline(), "Linux(l1) Linuxy(Svět()) a b c t1");
}

TEST_F(FoldersTest, AChannelDraggedWithTheMouseOntoAFolderGoesIntoItAndStaysThereAfterARestart)
{
    WriteStore();
    TfRssMain& window = Start();
    TRssTree& tree = *window.RssTree;
    QWidget* viewport = tree.viewport();
    const QPoint from = tree.visualRect(tree.IndexOf(*Channel("b"))).center();
    const QPoint onto = tree.visualRect(tree.IndexOf(*Folder({"Tech", "Linux"}))).center();

    // The press and the move past the drag distance start the drag of the pressed row.
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport, from + QPoint(0, 1));
    QTest::mouseMove(viewport, from + QPoint(0, QApplication::startDragDistance() + 5));
    ASSERT_EQ(tree.FirstSelectedIndex(), tree.IndexOf(*Channel("b")));
    // The offscreen platform runs no drag of its own: the drag's events reach the tree as a
    // window system brings them, with what the tree puts into the drag.
    std::unique_ptr<QMimeData> dragged(window.TreeItems->mimeData({tree.FirstSelectedIndex()}));
    QDragEnterEvent enter(from, Qt::MoveAction, dragged.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(onto, Qt::MoveAction, dragged.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &move);
    EXPECT_TRUE(move.isAccepted());
    QDropEvent drop(onto, Qt::MoveAction, dragged.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &drop);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, onto);
    EXPECT_TRUE(WaitUntil([&] { return Outline() == "Tech(Linux(l1 b) t1) a c"; }, 5000)) << Outline();

    // Folder "Tech" closed by a click on its row, kept closed after a restart too.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, tree.visualRect(tree.IndexOf(*Folder({"Tech"}))).center());
    EXPECT_FALSE(tree.isExpanded(tree.IndexOf(*Folder({"Tech"}))));
    Restart();
    EXPECT_EQ(Outline(), "Tech-(Linux(l1 b) t1) a c");
    EXPECT_FALSE(Window->RssTree->isExpanded(Window->RssTree->IndexOf(*Folder({"Tech"}))));
    EXPECT_TRUE(Window->RssTree->isExpanded(Window->RssTree->IndexOf(*Folder({"Tech", "Linux"}))));
}

TEST_F(FoldersTest, TheChannelDialogMovesAChannelToTheChosenFolder)
{
    WriteStore();
    TfRssMain& window = Start();
    Select(*Channel("a"));
    window.CreateDialogs();
    QStringList offered;
    dlgtest::OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<TfNewChannel*>(modal);
        ASSERT_NE(dialog, nullptr);
        for (int i = 0; i < dialog->CbxFolder->count(); ++i)
            offered << dialog->CbxFolder->itemText(i);
        dialog->CbxFolder->setCurrentIndex(2);
        dialog->accept();
    });
    dlgtest::RunModal([&] {
        window.AcEditLink->trigger();
        return 0;
    });
    EXPECT_EQ(offered, QStringList({"žádná (nejvyšší úroveň)", "Tech", "Tech / Linux"}));
    EXPECT_EQ(Outline(), "Tech(Linux(l1 a) t1) b c");
}

TEST_F(FoldersTest, TheFilterShowsTheFoldersThatHoldAMatch)
{
    WriteStore();
    TfRssMain& window = Start();
    TRssTree& tree = *window.RssTree;
    window.AcFilterExecute(true);
    window.FilterBar->EdFilter->setText("l1 článek");
    const QModelIndex tech = tree.IndexOf(*Folder({"Tech"}));
    const QModelIndex linux = tree.IndexOf(*Folder({"Tech", "Linux"}));
    EXPECT_FALSE(tree.isRowHidden(tech.row(), tech.parent()));
    EXPECT_FALSE(tree.isRowHidden(linux.row(), linux.parent()));
    const QModelIndex t1 = tree.IndexOf(*Channel("t1"));
    const QModelIndex a = tree.IndexOf(*Channel("a"));
    EXPECT_TRUE(tree.isRowHidden(t1.row(), t1.parent()));
    EXPECT_TRUE(tree.isRowHidden(a.row(), a.parent()));
    EXPECT_TRUE(tree.isExpanded(linux));

    // Cleared, every row shows again and the folders are as the user left them.
    window.AcFilterExecute(false);
    EXPECT_FALSE(tree.isRowHidden(t1.row(), t1.parent()));
    EXPECT_FALSE(tree.isRowHidden(a.row(), a.parent()));
    EXPECT_TRUE(Folder({"Tech"})->Expanded());
}

TEST_F(FoldersTest, AChangedRowOnScreenIsPaintedAgainAndTheOthersAreLeftAlone)
{
    WriteStore();
    TfRssMain& window = Start();
    TRssTree& tree = *window.RssTree;
    tree.setAnimated(false); // an animated collapse paints for a while by itself
    tree.collapse(tree.IndexOf(*Channel("a")));
    tree.collapse(tree.IndexOf(*Channel("b")));
    tree.collapse(tree.IndexOf(*Channel("c")));
    tree.expand(tree.IndexOf(*Channel("t1")));
    QApplication::processEvents();
    TPaintWatch watch(tree.viewport());
    const auto paintedAfter = [&](const std::function<void()>& change) {
        QApplication::processEvents();
        watch.Take();
        change();
        // A repaint comes with the next pass of the event loop, or never.
        for (int pass = 0; pass < 5; ++pass)
            QApplication::processEvents();
        return watch.Take();
    };
    TReadingModel& reading = *window.Reading;
    struct TCase {
        const char* What;
        QModelIndex Row;
        std::function<void()> Change;
    };
    const TCase onScreen[] = {
        {"a channel's lamp", tree.IndexOf(*Channel("b")), [&] { reading.SetFailureText(*Channel("b"), "chyba"); }},
        {"an article read", tree.IndexOf(*Channel("t1")).model()->index(0, 0, tree.IndexOf(*Channel("t1"))),
         [&] { reading.SetArticleStatus(*Channel("t1"), 0, asRead); }},
        {"a folder's sum", tree.IndexOf(*Folder({"Tech"})), [&] { reading.MarkRead(*Channel("l1")); }},
    };
    for (const TCase& c : onScreen) {
        SCOPED_TRACE(c.What);
        tree.scrollTo(c.Row);
        QApplication::processEvents();
        const QRect row = tree.visualRect(c.Row);
        ASSERT_TRUE(tree.viewport()->rect().intersects(row));
        EXPECT_TRUE(paintedAfter(c.Change).intersects(row));
    }
    // Off screen: a channel inside a closed folder. A star of its article is on screen all the
    // same, in the count of the starred view's row above the channels.
    tree.collapse(tree.IndexOf(*Folder({"Tech"})));
    QApplication::processEvents();
    EXPECT_TRUE(paintedAfter([&] { reading.SetFailureText(*Channel("l1"), "chyba"); }).isEmpty());
    const QRect starredView = tree.visualRect(window.TreeItems->IndexOfView(TViewKind::Starred));
    EXPECT_TRUE(paintedAfter([&] { reading.SetArticleStarred(*Channel("l1"), 0, true); }).intersects(starredView));
}

TEST_F(FoldersTest, ExpandAndCollapseEverythingChangeEveryRowAtOnceWhileAClickOnAFolderStillAnimates)
{
    WriteStore();
    TfRssMain& window = Start();
    TRssTree& tree = *window.RssTree;
    const QModelIndex tech = tree.IndexOf(*Folder({"Tech"}));
    const QModelIndex l1 = tree.IndexOf(*Channel("l1"));
    ASSERT_TRUE(tree.isAnimated());

    window.AcCollapse->trigger();
    EXPECT_FALSE(tree.IsAnimating());
    EXPECT_EQ(Outline(), "Tech-(Linux-(l1) t1) a b c");
    EXPECT_FALSE(tree.isExpanded(tech));

    window.AcExpand->trigger();
    EXPECT_FALSE(tree.IsAnimating());
    EXPECT_EQ(Outline(), "Tech(Linux(l1) t1) a b c");
    EXPECT_TRUE(tree.isExpanded(l1));

    // The tree animates single folders as before.
    EXPECT_TRUE(tree.isAnimated());
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(tech).center());
    EXPECT_FALSE(tree.isExpanded(tech));
    EXPECT_TRUE(tree.IsAnimating());
}
