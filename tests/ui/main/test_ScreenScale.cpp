// The window on a desktop of two screens, the second at twice the scale: what it draws
// follows the screen it is on.

#include "tests/ui/main/uMainWindowFixture.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

class ScreenScaleTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        ASSERT_EQ(QGuiApplication::screens().size(), 2);
        WriteSettings([](TData& data) { data.SetStoredValue("AutoActualize", false); });
    }

    static QScreen* Screen(int index) { return QGuiApplication::screens().at(index); }
};

} // namespace

TEST_F(ScreenScaleTest, TreeLampsAndMarksAreDrawnAgainForTheScreenTheWindowMovesTo)
{
    TfRssMain& window = CreateWindow();
    window.FirstRunPending = false;
    ASSERT_EQ(window.screen(), Screen(0));
    const TTreeIcons& icons = window.RssTree->Icons();
    EXPECT_EQ(window.RssTree->IconScale(), 1.0);
    EXPECT_EQ(icons.Fresh.devicePixelRatio(), 1.0);
    EXPECT_EQ(icons.Fresh.width(), 16);

    for (const auto& [screen, scale] : {std::pair{1, 2.0}, std::pair{0, 1.0}}) {
        SCOPED_TRACE(scale);
        window.move(Screen(screen)->geometry().topLeft() + QPoint(40, 40));
        ASSERT_TRUE(WaitUntil([&] { return window.screen() == Screen(screen); }));
        EXPECT_EQ(window.RssTree->devicePixelRatioF(), scale);
        EXPECT_EQ(window.RssTree->IconScale(), scale);
        for (const QPixmap* picture : {&icons.Pending, &icons.Fresh, &icons.NewMark, &icons.UnreadMark, &icons.Failed}) {
            EXPECT_EQ(picture->devicePixelRatio(), scale);
            EXPECT_EQ(picture->width(), qRound(16 * scale)) << "16 pixels of the window, drawn with the screen's pixels";
        }
    }
}
