#include "ui/dialogs/frmNewChannel.h"

#include "DialogTestKit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

TEST(TfNewChannel, ShowsTheAddressBoxAndTheIntervalSlider)
{
    TfNewChannel dialog;
    EXPECT_EQ(dialog.windowTitle(), "Nový kanál");
    EXPECT_TRUE(dialog.TrackBar->isEnabled());
    EXPECT_EQ(dialog.TrackBar->minimum(), 0);
    EXPECT_EQ(dialog.TrackBar->maximum(), 9);
    EXPECT_EQ(dialog.TrackBar->tickPosition(), QSlider::TicksBelow);
    EXPECT_EQ(dialog.TrackBar->tickInterval(), 1);
    EXPECT_EQ(dialog.TrackLabel->text(), "Vypnuto");
    EXPECT_EQ(dialog.DlgButtons->Buttons(), (TqzdbButtons{bkOK, bkCancel, bkHelp}));
    EXPECT_TRUE(dialog.DlgButtons->ShowSeparator());
}

TEST(TfNewChannel, TheLabelNamesEverySliderPosition)
{
    const char* const names[] = {"Vypnuto", "5 minut", "10 minut", "20 minut", "30 minut",
                                 "1 hodinu", "2 hodiny", "5 hodin", "12 hodin", "1 denně"};
    TfNewChannel dialog;
    for (int position : {9, 3, 0, 5, 1, 2, 4, 6, 7, 8}) {
        dialog.Prepare(QStringLiteral("http://example.org/%1").arg(position), position);
        EXPECT_EQ(dialog.TrackLabel->text(), QString::fromUtf8(names[position])) << position;
        EXPECT_EQ(dialog.AutoLoad(), position);
    }
    // A code beyond the slider's range shows the nearest position with its name.
    dialog.Prepare(QStringLiteral("http://example.org/"), 15);
    EXPECT_EQ(dialog.AutoLoad(), 9);
    EXPECT_EQ(dialog.TrackLabel->text(), "1 denně");
}

TEST(TfNewChannel, AddingAfterEditingShowsAFreshAddress)
{
    TfNewChannel dialog;
    dialog.Prepare(QStringLiteral("http://example.org/feed.xml"), 5);
    EXPECT_EQ(dialog.TrackLabel->text(), "1 hodinu");
    dialog.Prepare(QStringLiteral("http://"), 0);
    EXPECT_EQ(dialog.Address(), "http://");
    EXPECT_EQ(dialog.TrackBar->value(), 0);
    EXPECT_EQ(dialog.TrackLabel->text(), "Vypnuto");
}

TEST(TfNewChannel, TypedAddressAndEnterCloseWithOk)
{
    TfNewChannel dialog;
    dialog.Prepare(QStringLiteral("http://"), 0);
    bool focused = false;
    const int result = dlgtest::ExecWith(dialog, [&](QWidget*) {
        focused = QApplication::focusWidget() == dialog.EdChannelName;
        // The preset text is selected: typing replaces it.
        QTest::keyClicks(dialog.EdChannelName, "http://example.org/rss?a=1&b=2");
        QTest::keyClick(dialog.EdChannelName, Qt::Key_Return);
    });
    EXPECT_TRUE(focused);
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(dialog.Address(), "http://example.org/rss?a=1&b=2");
}

TEST(TfNewChannel, EmptyAddressIsAcceptedAndEscCancels)
{
    TfNewChannel dialog;
    dialog.Prepare(QStringLiteral("http://example.org/old"), 2);
    int result = dlgtest::ExecWith(dialog, [&dialog](QWidget*) {
        dialog.EdChannelName->clear();
        QTest::mouseClick(dialog.DlgButtons->Button(bkOK), Qt::LeftButton);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(dialog.Address(), "");
    EXPECT_EQ(dialog.AutoLoad(), 2);

    // The dialog keeps its contents between showings; Esc closes with Storno's result.
    result = dlgtest::ExecWith(dialog, [](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(dialog.Address(), "");
}

TEST(TfNewChannel, NameBoxShowsTheChannelsNameAndHandsBackWhatWasTyped)
{
    TfNewChannel dialog;
    dialog.Prepare(QStringLiteral("http://example.org/rss"), 0, QStringLiteral("Zprávy z Prahy"));
    const int result = dlgtest::ExecWith(dialog, [&](QWidget*) {
        dialog.EdTitle->selectAll();
        dialog.EdTitle->insert(QStringLiteral("  Moje zprávy ")); // typed over the selected name
        QTest::keyClick(dialog.EdTitle, Qt::Key_Return);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(dialog.Title(), "Moje zprávy") << "trimmed";
    EXPECT_EQ(dialog.Address(), "http://example.org/rss");

    // Adding: the name box starts empty; left so, the feed's title is used.
    dialog.Prepare(QStringLiteral("http://"), 0);
    EXPECT_EQ(dialog.Title(), "");
    EXPECT_FALSE(dialog.EdTitle->placeholderText().isEmpty());
}

TEST(TfNewChannel, PositionZeroNamesTheDefaultIntervalWhenThereIsOne)
{
    TfNewChannel dialog;
    dialog.Prepare(QStringLiteral("http://example.org/rss"), 0);
    EXPECT_EQ(dialog.TrackLabel->text(), "Vypnuto");
    dialog.SetDefaultInterval(5);
    EXPECT_EQ(dialog.TrackLabel->text(), "Výchozí (1 hodinu)");
    dialog.Prepare(QStringLiteral("http://example.org/rss"), 2);
    EXPECT_EQ(dialog.TrackLabel->text(), "10 minut") << "a channel's own interval is named as it is";
    dialog.SetDefaultInterval(0);
    dialog.Prepare(QStringLiteral("http://example.org/rss"), 0);
    EXPECT_EQ(dialog.TrackLabel->text(), "Vypnuto");
}
