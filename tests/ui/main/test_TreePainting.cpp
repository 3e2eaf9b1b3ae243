// How the channel tree draws its rows: heights per FontSize, lamps, marks, colours and the
// empty-tree invitation, checked on the pixels the real tree paints.

#include "tests/ui/main/uMainWindowFixture.h"
#include "ui/main/ChannelTreePaint.h"
#include "ui/main/uImageLists.h"
#include "ui/main/uTreeSplitter.h"

#include <QImage>
#include <QTest>

namespace {

// Each test builds a window through the fixture, fills the channel tree with AddChannel, grabs the
// tree's viewport with Paint and inspects pixels at spots taken from RectOf. RectOf and Paint both
// work in viewport coordinates, so a row's rectangle can be used directly as a pixel position in
// the grabbed image. Shows checks that a tree picture appears at a spot, and CountPixels counts
// the pixels in a rectangle that pass a colour test, which keeps the checks loose about
// anti-aliasing. A window is destroyed and built again whenever a test needs one built under
// another stored setting.
class TreePaintingTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        // The setting is stored before any test calls CreateWindow, so every window this fixture
        // builds starts with AutoActualize off.
        WriteSettings([](TData& data) { data.SetStoredValue("AutoActualize", false); });
    }

    TReadingChannel* AddChannel(const std::vector<TArticleStatus>& statuses, const std::string& description = "popis")
    {
        // One article per entry of statuses, titled "Článek 0", "Článek 1" and so on, each with
        // the status at the same index; an empty list gives a channel with no articles.
        auto channel = std::make_unique<TXMLChannel>("Kanál", "http://example.cz/", description, "http://example.cz/rss");
        for (size_t i = 0; i < statuses.size(); ++i)
            channel->AddArticle("Článek " + std::to_string(i), "http://example.cz/" + std::to_string(i), "", statuses[i]);
        TReadingChannel* row = Window->UpdateChannelNode(-1, std::move(channel));
        // Expanding makes the article rows visible; a collapsed channel's articles have no visual
        // rectangle to measure or paint.
        Window->RssTree->expand(Window->RssTree->IndexOf(*row));
        return row;
    }

    QRect RectOf(const TReadingChannel& channel) const
    {
        return Window->RssTree->visualRect(Window->RssTree->IndexOf(channel));
    }
    QRect RectOf(const TReadingChannel& channel, int article) const
    {
        // Article indexes count from 0 in the order AddChannel was given the statuses.
        return Window->RssTree->visualRect(Window->RssTree->IndexOfArticle(channel, article));
    }

    QImage Paint() const
    {
        // Queued layout and repaint work runs first, so the grab shows the tree as the preceding
        // calls left it.
        QCoreApplication::processEvents();
        // RGB32 makes every grabbed pixel opaque, which is what Shows compares against when it
        // forces the wanted colour's alpha to 255.
        return Window->RssTree->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Whether the picture appears in image with its top left corner at topLeft (pixels
    // the picture leaves transparent are not compared).
    static bool Shows(const QImage& image, const QPixmap& picture, QPoint topLeft, int rows)
    {
        const QImage expected = picture.toImage().convertToFormat(QImage::Format_ARGB32);
        int compared = 0;
        for (int y = 0; y < std::min(rows, expected.height()); ++y)
            for (int x = 0; x < expected.width(); ++x) {
                const QRgb want = expected.pixel(x, y);
                // Partly transparent pixels blend with the row behind them, so only fully opaque
                // ones have a colour that can be predicted.
                if (qAlpha(want) < 255)
                    continue;
                ++compared;
                if (image.pixel(topLeft + QPoint(x, y)) != (want | 0xFF000000))
                    return false;
            }
        // More than ten compared pixels are required, so a picture that is almost all transparent
        // within the compared lines cannot pass with almost nothing checked.
        return compared > 10;
    }

    static int CountPixels(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test)
    {
        int count = 0;
        // Bounds are inclusive, matching QRect's bottom() and right(): a QRect 60 wide and 10 high
        // tests 600 pixels.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += test(image.pixelColor(x, y)) ? 1 : 0;
        return count;
    }
};

// Strongly blue with little red or green, which black anti-aliased text or a grey face does not
// reach.
bool IsBlue(QColor c) { return c.blue() > 150 && c.red() < 100 && c.green() < 100; }

} // namespace

TEST_F(TreePaintingTest, RowHeightsFollowFontSizeAndChangeAtOnceAfterTheSettingChanges)
{
    struct Heights {
        int FontSize, Channel, Article;
    };
    // Expected heights in pixels of the channel row and of an article row at each FontSize; the
    // row font's point size is FontSize plus 7, so 7, 8 and 9.
    for (const Heights h : {Heights{0, 31, 12}, Heights{1, 35, 14}, Heights{2, 37, 16}}) {
        SCOPED_TRACE(h.FontSize);
        WriteSettings([&](TData& data) { data.SetStoredValue("FontSize", h.FontSize); });
        // A new window is built for each size so the stored FontSize is the one it starts with.
        CreateWindow();
        TReadingChannel* row = AddChannel({asNew, asRead});
        QCoreApplication::processEvents();
        EXPECT_EQ(Window->FontSize, h.FontSize);
        EXPECT_EQ(RectOf(*row).height(), h.Channel);
        EXPECT_EQ(RectOf(*row, 1).height(), h.Article);
        EXPECT_EQ(Window->RssTree->RowFont(false, false).pointSize(), h.FontSize + 7);
        DestroyWindow();
    }

    WriteSettings([](TData& data) { data.SetStoredValue("FontSize", 0); });
    CreateWindow();
    TReadingChannel* row = AddChannel({asNew, asRead});
    // What the settings dialog does on OK with "Velké".
    Data->SetStoredValue("FontSize", 2);
    // The new size must take effect in the same window that was built at size 0, with no new
    // window created.
    Window->ApplyFontSizeSetting();
    QCoreApplication::processEvents();
    EXPECT_EQ(RectOf(*row).height(), 37);
    EXPECT_EQ(RectOf(*row, 0).height(), 16);
    EXPECT_EQ(RectOf(*row, 1).height(), 16);
    // Article 1 starts right after the 37-pixel channel row and the 16-pixel row of article 0, so
    // the rows stack with no gap.
    EXPECT_EQ(RectOf(*row, 1).top(), RectOf(*row).top() + 37 + 16);
}

TEST_F(TreePaintingTest, ChannelRowShowsItsLampTitleAndBlueDescription)
{
    CreateWindow();
    TReadingChannel* row = AddChannel({});
    const TTreeIcons& icons = Window->RssTree->Icons();
    const QRect r = RectOf(*row);
    // The description's line: 20 pixels in from the row's left and 15 down, below the title, 60 by
    // 10 pixels.
    const QRect secondLine(r.left() + 20, r.top() + 15, 60, 10);

    Window->Reading->SetPending(*row, true);
    QImage image = Paint();
    // The lamp sits 2 pixels in from the row's top left corner, and all 16 lines of the picture
    // are compared.
    EXPECT_TRUE(Shows(image, icons.Pending, r.topLeft() + QPoint(2, 2), 16));
    EXPECT_GT(CountPixels(image, secondLine, IsBlue), 5);
    // Four pixels above the row's bottom, below the lamp, an unselected channel row shows the
    // palette's Button colour as its face.
    EXPECT_EQ(image.pixelColor(r.left() + 10, r.bottom() - 4), Window->RssTree->palette().color(QPalette::Button));

    Window->Reading->SetPending(*row, false);
    image = Paint();
    EXPECT_TRUE(Shows(image, icons.Fresh, r.topLeft() + QPoint(2, 2), 16));
    // Once the channel is no longer pending its lamp changes, so the pending picture must not be
    // found there.
    EXPECT_FALSE(Shows(image, icons.Pending, r.topLeft() + QPoint(2, 2), 16));

    // Selected: highlight face, and the description in the highlight text colour.
    Window->RssTree->setCurrentIndex(Window->RssTree->IndexOf(*row));
    image = Paint();
    EXPECT_EQ(image.pixelColor(r.left() + 10, r.bottom() - 4), Window->RssTree->palette().color(QPalette::Highlight));
    EXPECT_EQ(CountPixels(image, secondLine, IsBlue), 0);
}

TEST_F(TreePaintingTest, ArticleRowsShowTheirNewAndUnreadMarks)
{
    CreateWindow();
    TReadingChannel* row = AddChannel({asNew, asUnread, asRead});
    const TTreeIcons& icons = Window->RssTree->Icons();
    const QImage image = Paint();
    // Article rows can be shorter than the 16-pixel marks, so the comparison uses only as many
    // lines as the row has.
    const int height = Window->RssTree->Metrics().ArticleRowHeight;
    // Marks are drawn 4 pixels in from an article row's left edge, at its top.
    auto markAt = [&](int i) { return RectOf(*row, i).topLeft() + QPoint(4, 0); };

    EXPECT_TRUE(Shows(image, icons.NewMark, markAt(0), height));
    EXPECT_TRUE(Shows(image, icons.UnreadMark, markAt(1), height));
    const QColor base = Window->RssTree->palette().color(QPalette::Base);
    // The read article gets no mark: the 14 by height pixels where a mark would be are all in the
    // Base colour.
    EXPECT_EQ(CountPixels(image, QRect(markAt(2), QSize(14, height)), [&](QColor c) { return c != base; }), 0);
    // The new article's title is bold: it covers more pixels than the read one's.
    auto ink = [&](int i) {
        const QRect r = RectOf(*row, i);
        // Dark pixels, with value under 100, in a 60-pixel strip that starts 20 pixels in and
        // spans the whole row height.
        return CountPixels(image, QRect(r.left() + 20, r.top(), 60, r.height()), [&](QColor c) { return c.value() < 100; });
    };
    EXPECT_GT(ink(0), ink(2));
}

TEST_F(TreePaintingTest, EmptyTreeInvitesToDropLinksUntilTheFirstChannelRow)
{
    CreateWindow();
    // Viewport coordinates near the top left, where the tree paints its invitation while it has no
    // channel rows.
    const QRect textArea(10, 10, 150, 30);
    auto dark = [](QColor c) { return c.value() < 120; };
    EXPECT_GT(CountPixels(Paint(), textArea, dark), 30);
    // The end of the first line, right of where the views' names end once they are there.
    const QRect lineEnd(130, 8, 50, 14);
    EXPECT_GT(CountPixels(Paint(), lineEnd, dark), 5);

    // The first channel brings the views' rows above it: the invitation is gone, and the
    // channel's row, without a title, shows no text.
    TReadingChannel* row = AddChannel({}, "");
    Window->RssTree->collapse(Window->RssTree->IndexOf(*row));
    Window->Reading->ChangeChannel(*row, [](TXMLChannel& stored) { stored.SetTitle(""); });
    const QRect r = RectOf(*row);
    EXPECT_EQ(CountPixels(Paint(), lineEnd, dark), 0);
    // Only the title line is checked, from 25 pixels in and 2 down over 12 lines; with its title
    // cleared through ChangeChannel, it must show no dark pixels.
    EXPECT_EQ(CountPixels(Paint(), QRect(r.left() + 25, r.top() + 2, 120, 12), dark), 0);
}

TEST_F(TreePaintingTest, NarrowingTheTreePanelToOnePixelHidesTheTree)
{
    CreateWindow();
    // isVisible is true only for a widget whose window is shown, so the window must be exposed
    // before a width of 150 can bring the tree back into view.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    Window->Splitter->SetPanelWidth(1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Window->RssTree->isVisible());
    Window->Splitter->SetPanelWidth(150);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Window->RssTree->isVisible());
}

TEST_F(TreePaintingTest, ChannelWithoutDescriptionShowsItsSiteHostOnTheSecondLine)
{
    CreateWindow();
    TReadingChannel* row = AddChannel({}, "");
    // Not pending, as in the earlier test, so the row carries the fresh lamp rather than the
    // pending one.
    Window->Reading->SetPending(*row, false);
    const QRect r = RectOf(*row);
    const QRect secondLine(r.left() + 20, r.top() + 15, 60, 10);
    EXPECT_GT(CountPixels(Paint(), secondLine, IsBlue), 5) << "the second line is not left empty";

    struct Case {
        std::string Description, Link, RssLink;
        QString Shown;
    };
    // Expected second lines: a description that is only whitespace counts as none, the host of
    // Link comes before the host of RssLink, and an RssLink with no host gives an empty line.
    const Case cases[] = {
        {"", "http://example.cz/", "http://feeds.example.net/rss", "example.cz"},
        {" \t", "", "https://feeds.example.net/rss", "feeds.example.net"},
        {"Popis", "http://example.cz/", "http://example.cz/rss", "Popis"},
        {"", "", "nic", ""},
    };
    for (const Case& c : cases) {
        const TReadingChannel& added =
            Window->Reading->AddChannel(std::make_unique<TXMLChannel>("Kanál", c.Link, c.Description, c.RssLink));
        // The text is read from the model's SecondLineRole, not from pixels, so each case is
        // compared exactly.
        EXPECT_EQ(Window->RssTree->IndexOf(added).data(TChannelItemModel::SecondLineRole).toString(), c.Shown)
            << c.Description << " " << c.Link << " " << c.RssLink;
    }
}
