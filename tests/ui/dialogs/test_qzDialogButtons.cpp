/*
 * Tests TqzDialogButtons, the button bar that docks to one edge of its parent, and its use inside
 * TfDialog. The helpers captions and positions read the buttons in ButtonList order. The table
 * test gives a bar a button set and an orientation inside a parent of known size, then compares
 * captions, bar geometry and button positions. The other tests cover how the bar follows its
 * parent's size, the separator, reuse of buttons when the set is equal, the modal result each
 * button closes with, Enter and Escape, and the help button's search for a help context.
 */
#include "ui/dialogs/fBaseDlg.h"
#include "ui/dialogs/qzDialogButtons.h"

#include "DialogTestKit.h"

#include <QFrame>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QStringList captions(const TqzDialogButtons& bar)
{
    QStringList result;
    for (const QPushButton* button : bar.ButtonList())
        result << button->text();
    return result;
}

std::vector<QPoint> positions(const TqzDialogButtons& bar)
{
    std::vector<QPoint> result;
    for (const QPushButton* button : bar.ButtonList())
        result.push_back(button->pos());
    return result;
}

// An empty Positions skips both the position check and the size check for that case.
struct TLayoutCase {
    const char* Name;
    TqzdbButtons Buttons;
    TqzDBOrientation Orientation;
    QSize ParentSize;
    QStringList Captions;
    QRect BarGeometry;
    std::vector<QPoint> Positions;
};

} // namespace

TEST(TqzDialogButtons, LaysOutEachSetAndOrientation)
{
    const QStringList okCancelHelp = {"OK", "Storno", "Pomoc"};
    // The caption lists show the set being laid out in a fixed kind order rather than in the order
    // written: {bkNo, bkYes} gives "Ano" then "Ne". bkCustom adds no button, so eleven kinds give
    // ten captions. A bottom column ends its last button 30 pixels after the one before, at 202 in
    // a 232-high bar.
    const TLayoutCase cases[] = {
        {"set written in another order", {bkHelp, bkOK, bkCancel}, dboHorizontalRight, {442, 137}, okCancelHelp,
         {0, 105, 442, 32}, {{202, 5}, {282, 5}, {362, 5}}},
        {"row from the left", {bkOK, bkCancel, bkHelp}, dboHorizontalLeft, {442, 137}, okCancelHelp,
         {0, 105, 442, 32}, {{5, 5}, {85, 5}, {165, 5}}},
        {"column from the top", {bkOK, bkCancel, bkHelp}, dboVerticalTop, {300, 232}, okCancelHelp,
         {218, 0, 82, 232}, {{5, 5}, {5, 35}, {5, 65}}},
        {"column ending at the bottom", {bkOK, bkCancel, bkHelp}, dboVerticalBottom, {300, 232}, okCancelHelp,
         {218, 0, 82, 232}, {{5, 142}, {5, 172}, {5, 202}}},
        {"yes and no", {bkNo, bkYes}, dboHorizontalRight, {300, 100}, {"Ano", "Ne"},
         {0, 68, 300, 32}, {{140, 5}, {220, 5}}},
        {"custom alone", {bkCustom}, dboHorizontalRight, {300, 100}, {}, {0, 68, 300, 32}, {}},
        {"every kind", {bkHelp, bkCancel, bkIgnore, bkRetry, bkAbort, bkClose, bkNo, bkYes, bkOK, bkAll, bkCustom},
         dboHorizontalLeft, {900, 100},
         {"Vše", "OK", "Ano", "Ne", "Zavřít", "Přerušit", "Znovu", "Ignorovat", "Storno", "Pomoc"},
         {0, 68, 900, 32}, {}},
    };
    for (const TLayoutCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QWidget parent;
        parent.resize(c.ParentSize);
        TqzDialogButtons bar(&parent);
        bar.SetButtons(c.Buttons);
        bar.SetOrientation(c.Orientation);
        EXPECT_EQ(captions(bar), c.Captions);
        EXPECT_EQ(bar.geometry(), c.BarGeometry);
        if (!c.Positions.empty()) {
            EXPECT_EQ(positions(bar), c.Positions);
            for (const QPushButton* button : bar.ButtonList())
                EXPECT_EQ(button->size(), TqzDialogButtons::DefaultButtonSize) << button->text().toStdString();
        }
    }
}

TEST(TqzDialogButtons, LongerCaptionsWidenEveryButtonAlike)
{
    QWidget parent;
    parent.resize(900, 100);
    TqzDialogButtons bar(&parent);
    bar.SetButtons({bkAll, bkOK, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkCancel, bkHelp});
    bar.SetOrientation(dboHorizontalLeft);
    // Every button takes the same width. The step between them is that width plus 7 % rounded, so
    // a width of 75 gives 75 plus lrint(5.25), which is 80.
    const int width = bar.ButtonList().front()->width();
    EXPECT_GE(width, TqzDialogButtons::DefaultButtonSize.width());
    const int step = width + static_cast<int>(std::lrint(width * 0.07));
    for (std::size_t i = 0; i < bar.ButtonList().size(); ++i) {
        const QPushButton* button = bar.ButtonList()[i];
        EXPECT_EQ(button->size(), QSize(width, 25));
        EXPECT_EQ(button->pos(), QPoint(5 + static_cast<int>(i) * step, 5));
        // Each caption, together with its icon, fits within the shared width.
        EXPECT_GE(width, button->fontMetrics().horizontalAdvance(button->text()) + button->iconSize().width());
    }
}

TEST(TqzDialogButtons, ANewBarSitsAtTheBottomWithTheDefaultButtons)
{
    QWidget parent;
    parent.resize(442, 137);
    TqzDialogButtons bar(&parent);
    EXPECT_EQ(bar.Orientation(), dboHorizontalRight);
    EXPECT_EQ(captions(bar), QStringList({"OK", "Storno", "Pomoc"}));
    EXPECT_EQ(bar.geometry(), QRect(0, 105, 442, 32));
    EXPECT_FALSE(bar.ShowSeparator());
    EXPECT_TRUE(bar.Separator()->isHidden());
}

TEST(TqzDialogButtons, FollowsItsParentsSizeAndTurnsWithTheOrientation)
{
    QWidget parent;
    parent.resize(442, 137);
    TqzDialogButtons bar(&parent);
    // The parent is shown, so the resize below is delivered at once and the bar can follow it.
    parent.show();
    QSignalSpy docked(&bar, &TqzDialogButtons::Docked);
    parent.resize(500, 200);
    EXPECT_EQ(bar.geometry(), QRect(0, 168, 500, 32));
    EXPECT_EQ(positions(bar).back(), QPoint(420, 5));
    bar.SetOrientation(dboVerticalBottom);
    // Turned vertical, the bar becomes an 82-wide column along the right edge.
    EXPECT_EQ(bar.geometry(), QRect(418, 0, 82, 200));
    // DockMargins reserves the bar's 82 pixels on the right side of the parent.
    EXPECT_EQ(bar.DockMargins(), QMargins(0, 0, 82, 0));
    // The bottom column moves up as the height shrinks: 232 high gave 142, and 200 high gives 110,
    // 32 pixels less.
    EXPECT_EQ(positions(bar).front(), QPoint(5, 110));
    // One Docked signal is counted across both the resize and the turn.
    EXPECT_EQ(docked.count(), 1);
}

TEST(TqzDialogButtons, SeparatorShowsWithoutMovingTheButtons)
{
    QWidget parent;
    parent.resize(442, 137);
    TqzDialogButtons bar(&parent);
    const auto before = positions(bar);

    bar.SetShowSeparator(true);
    EXPECT_FALSE(bar.Separator()->isHidden());
    // The separator is a 2-pixel line along the top edge, drawn over the bar without shifting any
    // button.
    EXPECT_EQ(bar.Separator()->geometry(), QRect(0, 0, 442, 2));
    EXPECT_EQ(positions(bar), before);

    bar.SetOrientation(dboVerticalTop);
    EXPECT_EQ(bar.Separator()->geometry(), QRect(0, 0, 2, 137));
    const auto vertical = positions(bar);
    bar.SetShowSeparator(false);
    EXPECT_TRUE(bar.Separator()->isHidden());
    // Hidden, the separator also collapses to zero width.
    EXPECT_EQ(bar.Separator()->width(), 0);
    EXPECT_EQ(positions(bar), vertical);
}

TEST(TqzDialogButtons, AnEqualSetKeepsTheButtons)
{
    QWidget parent;
    TqzDialogButtons bar(&parent);
    // An equal set written in another order keeps the very same button objects, while a smaller
    // set removes the buttons it lacks.
    const QPushButton* ok = bar.Button(bkOK);
    bar.SetButtons({bkHelp, bkCancel, bkOK});
    EXPECT_EQ(bar.Button(bkOK), ok);
    bar.SetButtons({bkOK});
    EXPECT_EQ(captions(bar), QStringList({"OK"}));
    EXPECT_EQ(bar.Button(bkCancel), nullptr);
}

TEST(TqzDialogButtons, EachButtonClosesItsDialogWithItsModalResult)
{
    // bkClose closes with mrCancel. bkHelp is absent because it never closes the dialog.
    const std::pair<TBitBtnKind, int> kinds[] = {
        {bkOK, mrOk}, {bkCancel, mrCancel}, {bkYes, mrYes}, {bkNo, mrNo}, {bkAbort, mrAbort},
        {bkRetry, mrRetry}, {bkIgnore, mrIgnore}, {bkAll, mrAll}, {bkClose, mrCancel},
    };
    for (const auto& [kind, expected] : kinds) {
        SCOPED_TRACE(TqzDialogButtons::Caption(kind).toStdString());
        TfDialog dialog;
        dialog.DlgButtons->SetButtons({bkAll, bkOK, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkCancel, bkHelp});
        // kind is copied into the capture because a structured binding cannot be captured by name
        // in a C++17 lambda.
        const int result = dlgtest::ExecWith(dialog, [&dialog, kind = kind](QWidget*) {
            QTest::mouseClick(dialog.DlgButtons->Button(kind), Qt::LeftButton);
        });
        EXPECT_EQ(result, expected);
    }
}

TEST(TqzDialogButtons, EnterPressesTheDefaultAndEscTheCancelButton)
{
    struct TKeyCase {
        TqzdbButtons Buttons;
        Qt::Key Key;
        int Expected;
    };
    // Enter presses the default button, OK or Yes. Escape presses Storno, or No when there is no
    // Storno.
    const TKeyCase cases[] = {
        {{bkOK, bkCancel, bkHelp}, Qt::Key_Return, mrOk},
        {{bkOK, bkCancel, bkHelp}, Qt::Key_Escape, mrCancel},
        {{bkYes, bkNo}, Qt::Key_Return, mrYes},
        {{bkYes, bkNo}, Qt::Key_Escape, mrNo},
    };
    for (const TKeyCase& c : cases) {
        TfDialog dialog;
        dialog.DlgButtons->SetButtons(c.Buttons);
        const int result = dlgtest::ExecWith(dialog, [c](QWidget* modal) { QTest::keyClick(modal, c.Key); });
        EXPECT_EQ(result, c.Expected) << "key " << c.Key;
    }
}

TEST(TqzDialogButtons, HelpLooksOutwardForAHelpContextAndNeverCloses)
{
    TfDialog dialog;
    QSignalSpy help(dialog.DlgButtons, &TqzDialogButtons::HelpRequested);
    dialog.show();
    QPushButton* helpButton = dialog.DlgButtons->Button(bkHelp);
    QTest::mouseClick(helpButton, Qt::LeftButton);
    // With no help context set anywhere, clicking emits nothing and the dialog stays open.
    EXPECT_EQ(help.count(), 0);
    EXPECT_TRUE(dialog.isVisible());

    // A context set on the dialog is found from the bar outward; a context then set on the bar
    // itself is nearer and wins, so the two signals carry 17 and then 5.
    SetHelpContext(&dialog, 17);
    QTest::mouseClick(helpButton, Qt::LeftButton);
    SetHelpContext(dialog.DlgButtons, 5);
    QTest::mouseClick(helpButton, Qt::LeftButton);
    ASSERT_EQ(help.count(), 2);
    EXPECT_EQ(help.at(0).at(0).toInt(), 17);
    EXPECT_EQ(help.at(1).at(0).toInt(), 5);
    EXPECT_TRUE(dialog.isVisible());
}
