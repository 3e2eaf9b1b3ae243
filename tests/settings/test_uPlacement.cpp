#include "settings/uPlacement.h"

#include "TempConfig.h"

namespace {

using PlacementTest = TempConfigTest;

TPlacementToSave SavedMaximized()
{
    TPlacementToSave p;
    p.Show = TShowState::Maximized;
    p.Normal = {10, 20, 810, 620};
    p.ScreenWidth = 1920;
    p.ScreenHeight = 1080;
    p.PixelsPerInch = 96;
    p.TreePanelWidth = 250;
    return p;
}

TWindowNow WindowOn(int screenWidth, int screenHeight, int pixelsPerInch = 96)
{
    TWindowNow w;
    w.Bounds = {100, 100, 500, 400};
    w.ScreenWidth = screenWidth;
    w.ScreenHeight = screenHeight;
    w.PixelsPerInch = pixelsPerInch;
    return w;
}

} // namespace

TEST_F(PlacementTest, SaveWritesTheMainWindowLayout)
{
    auto store = OpenStore();
    TPlacementStore(store).Save(SavedMaximized());

    const std::pair<const char*, const char*> expected[] = {
        {"FormVersion", "0"},
        {"Flags", "0"},
        {"ShowCmd", "3"},
        {"PixelsPerInch", "96"},
        {"MinMaxPos(1920x1080)", "-1,-1,-1,-1"},
        {"MinMaxPos", "-1,-1,-1,-1"},
        {"NormPos(1920x1080)", "10,20,810,620"},
        {"NormPos", "10,20,810,620"},
        {"Visible", "0"},
        {"TreePanel_Width", "250"},
    };
    const auto disk = ReadCopyFromDisk();
    disk->beginGroup("MainWin");
    EXPECT_EQ(disk->childKeys().size(), static_cast<qsizetype>(std::size(expected)));
    for (const auto& [name, value] : expected)
        EXPECT_EQ(disk->value(name).toString().toStdString(), value) << name;
}

TEST_F(PlacementTest, WhatWasSavedIsRestored)
{
    auto store = OpenStore();
    TPlacementStore placement(store);
    placement.Save(SavedMaximized());

    const TRestoredPlacement restored = placement.Restore(WindowOn(1920, 1080));
    EXPECT_TRUE(restored.Restored);
    EXPECT_EQ(restored.Bounds, (TPlacementRect{10, 20, 810, 620}));
    EXPECT_EQ(restored.Show, TRestoredShow::Maximized);
    EXPECT_EQ(restored.Flags, 0);
    EXPECT_EQ(restored.TreePanelWidth, 250);
}

TEST_F(PlacementTest, PositionForTheCurrentScreenSizeComesFirst)
{
    Put("MainWin", "NormPos(1920x1080)", "1,2,301,402");
    Put("MainWin", "NormPos", "5,6,205,306");
    auto store = OpenStore();
    const TPlacementStore placement(store);
    EXPECT_EQ(placement.Restore(WindowOn(1920, 1080)).Bounds, (TPlacementRect{1, 2, 301, 402}));
    EXPECT_EQ(placement.Restore(WindowOn(1280, 1024)).Bounds, (TPlacementRect{5, 6, 205, 306}));
}

TEST_F(PlacementTest, PositionIsAppliedOnlyWhenItFits)
{
    auto store = OpenStore();
    TPlacementStore placement(store);
    placement.Save(SavedMaximized());

    // another screen density: the position is dropped, the rest applies
    const auto otherDensity = placement.Restore(WindowOn(1920, 1080, 120));
    EXPECT_EQ(otherDensity.Bounds, std::nullopt);
    EXPECT_EQ(otherDensity.Show, TRestoredShow::Maximized);
    EXPECT_EQ(otherDensity.TreePanelWidth, 250);

    // a window of fixed size keeps its size and takes the position
    TWindowNow fixed = WindowOn(1920, 1080);
    fixed.Resizable = false;
    EXPECT_EQ(placement.Restore(fixed).Bounds, (TPlacementRect{10, 20, 410, 320}));

    // left not less than right
    Put("MainWin", "NormPos(1920x1080)", "500,20,500,620");
    EXPECT_EQ(placement.Restore(WindowOn(1920, 1080)).Bounds, std::nullopt);

    // missing or broken numbers fall back on the window's own
    Put("MainWin", "NormPos(1920x1080)", "7,x");
    EXPECT_EQ(placement.Restore(WindowOn(1920, 1080)).Bounds, (TPlacementRect{7, 100, 500, 400}));
}

TEST_F(PlacementTest, NothingStoredRestoresNothingButTheShowState)
{
    auto store = OpenStore();
    const TRestoredPlacement restored = TPlacementStore(store).Restore(WindowOn(1920, 1080));
    EXPECT_TRUE(restored.Restored);
    EXPECT_EQ(restored.Bounds, std::nullopt);
    EXPECT_EQ(restored.Flags, std::nullopt);
    EXPECT_EQ(restored.TreePanelWidth, std::nullopt);
    EXPECT_EQ(restored.Show, TRestoredShow::Maximized); // an absent ShowCmd maximizes
}

TEST_F(PlacementTest, FormVersionBelowZeroRestoresNothing)
{
    auto store = OpenStore();
    TPlacementStore placement(store);
    placement.Save(SavedMaximized());
    Put("MainWin", "FormVersion", "-1");
    const TRestoredPlacement restored = placement.Restore(WindowOn(1920, 1080));
    EXPECT_FALSE(restored.Restored);
    EXPECT_EQ(restored.Bounds, std::nullopt);
    EXPECT_EQ(restored.TreePanelWidth, std::nullopt);
}

TEST(Placement, ShowCmdMapping)
{
    const std::pair<std::optional<int>, TRestoredShow> cases[] = {
        {3, TRestoredShow::Maximized},
        {2, TRestoredShow::MinimizeApplication},
        {6, TRestoredShow::MinimizeApplication},
        {7, TRestoredShow::MinimizeApplication},
        {1, TRestoredShow::Normal},
        {5, TRestoredShow::Normal},
        {9, TRestoredShow::Normal},
        {0, TRestoredShow::Maximized},
        {4, TRestoredShow::Maximized},
        {8, TRestoredShow::Maximized},
        {10, TRestoredShow::Maximized},
        {std::nullopt, TRestoredShow::Maximized},
    };
    for (const auto& [cmd, show] : cases)
        EXPECT_EQ(TPlacementStore::ShowOfCmd(cmd), show) << cmd.value_or(-1);

    EXPECT_EQ(TPlacementStore::ShowCmdOf(TShowState::Normal, false), 1);
    EXPECT_EQ(TPlacementStore::ShowCmdOf(TShowState::Minimized, false), 2);
    EXPECT_EQ(TPlacementStore::ShowCmdOf(TShowState::Maximized, false), 3);
    EXPECT_EQ(TPlacementStore::ShowCmdOf(TShowState::Maximized, true), 2);
    EXPECT_EQ(TPlacementStore::ShowCmdOf(TShowState::Normal, true), 2);
}

TEST_F(PlacementTest, StoredShowCmdIsRead)
{
    auto store = OpenStore();
    const TPlacementStore placement(store);
    Put("MainWin", "ShowCmd", "1");
    EXPECT_EQ(placement.Restore(WindowOn(1920, 1080)).Show, TRestoredShow::Normal);
    Put("MainWin", "ShowCmd", "7");
    EXPECT_EQ(placement.Restore(WindowOn(1920, 1080)).Show, TRestoredShow::MinimizeApplication);
    Put("MainWin", "ShowCmd", "normal");
    EXPECT_EQ(placement.Restore(WindowOn(1920, 1080)).Show, TRestoredShow::Maximized);
}

TEST(Placement, FittedOntoTheScreenItOpensOn)
{
    const TPlacementRect screen{0, 0, 1600, 1000};
    struct TCase {
        const char* what;
        TPlacementRect stored, area, fitted;
    };
    const TCase cases[] = {
        {"inside: as it is", {100, 50, 900, 650}, screen, {100, 50, 900, 650}},
        {"larger than the screen: the screen's size", {0, 0, 2600, 1640}, screen, {0, 0, 1600, 1000}},
        {"larger and off to the side", {300, 200, 2900, 1840}, screen, {0, 0, 1600, 1000}},
        {"past the right and bottom edges: moved back", {1200, 800, 1800, 1300}, screen, {1000, 500, 1600, 1000}},
        {"above and left of the screen: moved in", {-500, -40, 300, 560}, screen, {0, 0, 800, 600}},
        {"a second screen right of the first", {1500, 100, 2300, 700}, {1600, 0, 3520, 1080}, {1600, 100, 2400, 700}},
        {"a panel above the area", {0, 0, 800, 600}, {0, 32, 1600, 1000}, {0, 32, 800, 632}},
        {"no area known: left alone", {-10, -10, 5000, 4000}, {0, 0, 0, 0}, {-10, -10, 5000, 4000}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FitOntoArea(c.stored, c.area), c.fitted) << c.what;
}

TEST(Placement, TheFrameAroundTheWindowIsFittedToo)
{
    const TPlacementRect screen{0, 0, 1600, 1000};
    const TFrameMargins frame{4, 30, 4, 4}; // a title bar above, thin edges elsewhere
    struct TCase {
        const char* what;
        TPlacementRect stored, fitted;
    };
    const TCase cases[] = {
        {"framed inside: as it is", {100, 50, 900, 650}, {100, 50, 900, 650}},
        {"at the top-left corner: the frame comes in", {0, 0, 800, 600}, {4, 30, 804, 630}},
        {"at the right and bottom edges", {800, 400, 1600, 1000}, {796, 396, 1596, 996}},
        {"as large as the screen: smaller by the frame", {0, 0, 1600, 1000}, {4, 30, 1596, 996}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FitFrameOntoArea(c.stored, frame, screen), c.fitted) << c.what;
    EXPECT_EQ(FitFrameOntoArea({0, 0, 1600, 1000}, {}, screen), (TPlacementRect{0, 0, 1600, 1000})) << "no frame";
}
