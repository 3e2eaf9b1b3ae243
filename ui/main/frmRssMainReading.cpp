// Reading with the main window: unread counts, marking channels read, moving through the
// unread articles from the keyboard, the filter bar, pages by keyboard, the program's own
// start page and its help page.

#include "ui/main/frmRssMain.h"

#include "platform/uProgramDir.h"
#include "ui/browser/frIEBrowser.h"
#include "ui/main/uErrorDisplay.h"
#include "ui/main/uHelpWindow.h"
#include "ui/main/uLocalPages.h"
#include "ui/main/uOwnPageContent.h"
#include "ui/main/uSyncRunner.h"
#include "ui/main/uNextArticle.h"
#include "ui/main/uTreeFilter.h"
#include "ui/main/uUnreadCounts.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <exception>

// Connects the reading commands to their handlers. Next and previous unread share one handler,
// with the direction as its argument. Next and previous page share another, with a step of 1 or
// -1.
void TfRssMain::ConnectReadingCommands()
{
    connect(AcMarkChannelRead, &QAction::triggered, this, &TfRssMain::AcMarkChannelReadExecute);
    connect(AcMarkAllRead, &QAction::triggered, this, &TfRssMain::AcMarkAllReadExecute);
    connect(AcNextUnread, &QAction::triggered, this, [this] { AcNextUnreadExecute(true); });
    connect(AcPreviousUnread, &QAction::triggered, this, [this] { AcNextUnreadExecute(false); });
    // AcFilter hands its own checked state from triggered to AcFilterExecute, so each trigger
    // opens or closes the bar by the new check mark.
    connect(AcFilter, &QAction::triggered, this, &TfRssMain::AcFilterExecute);
    // Find always opens the filter bar, whatever the check mark of AcFilter says.
    connect(AcFind, &QAction::triggered, this, [this] { AcFilterExecute(true); });
    connect(AcFocusAddress, &QAction::triggered, this, &TfRssMain::AcFocusAddressExecute);
    connect(AcNewPage, &QAction::triggered, this, &TfRssMain::AcNewPageExecute);
    connect(AcClosePage, &QAction::triggered, this, [this] { ClosePage(TabSet->currentIndex()); });
    connect(AcNextPage, &QAction::triggered, this, [this] { AcNextPageExecute(1); });
    connect(AcPreviousPage, &QAction::triggered, this, [this] { AcNextPageExecute(-1); });
    connect(AcHelp, &QAction::triggered, this, &TfRssMain::AcHelpExecute);
    connect(RssTree, &TRssTree::RowOpenRequested, this, &TfRssMain::OpenRowFromTree);
    // The bar reports its own opening and closing, so the check mark follows the bar however it
    // was shown or hidden.
    connect(FilterBar, &TTreeFilterBar::Toggled, AcFilter, &QAction::setChecked);
    connect(FilterBar, &TTreeFilterBar::Applied, this, &TfRssMain::UpdateActionStates);
    ConnectArticleSearch();
}

// ---------------------------------------------------------------------------------------
// Opening and counting

void TfRssMain::OpenRowFromTree(const QModelIndex& index)
{
    // Opened from the keyboard, the focus stays in the tree for the next key.
    OpenArticleRow(index, !RssTree->KeyboardActing());
}

// Links that KeptUnread names stay unread. DataChanged is called only when MarkReadByLink reports
// a change, so a link matching no article schedules no save.
void TfRssMain::MarkReadByUrl(const QString& url)
{
    if (KeptUnread(url))
        return;
    if (Reading->MarkReadByLink(url.toStdString()))
        DataChanged();
}

void TfRssMain::ShowUnreadCounts()
{
    // One total feeds the window title, the tray tooltip and the tray count, so the three always
    // agree.
    const int total = Reading->TotalCounts().Total();
    setWindowTitle(WindowTitleWithTotal(total));
    TrayIcon->setToolTip(TrayTooltipWithTotal(total));
    ShowUnreadCountOnTray(total);
}

// The first selected row wins, and the current row is used when nothing is selected. The result is
// null when ChannelOf finds no channel for that row, and callers check for it.
TReadingChannel* TfRssMain::TargetChannel() const
{
    QModelIndex index = RssTree->FirstSelectedIndex();
    if (!index.isValid())
        index = RssTree->currentIndex();
    return RssTree->ChannelOf(index);
}

// ---------------------------------------------------------------------------------------
// Marking read

void TfRssMain::AcMarkChannelReadExecute()
{
    TReadingChannel* channel = TargetChannel();
    // The sync runner is told of the mark even when MarkRead then reports nothing changed.
    if (channel)
        SyncRunner->NoteMarkRead(*channel);
    if (channel && Reading->MarkRead(*channel))
        DataChanged();
}

void TfRssMain::AcMarkAllReadExecute()
{
    // The top node stands for every channel, so the whole tree is marked.
    SyncRunner->NoteMarkRead(Reading->Top());
    if (Reading->MarkRead(Reading->Top()))
        DataChanged();
}

// ---------------------------------------------------------------------------------------
// Moving through the unread articles

void TfRssMain::AcNextUnreadExecute(bool forward)
{
    // Choose starts from the current row in the given direction. An invalid Row means there is no
    // unread article that way, and nothing moves.
    const TNextArticle::TChoice choice = FNextArticle->Choose(RssTree->currentIndex(), forward);
    const QModelIndex next = choice.Row;
    if (!next.isValid())
        return;
    // A row chosen under a view opens that view. Otherwise the channel's node is revealed and
    // expanded, so the row exists in the tree before scrollTo.
    if (choice.View) {
        RssTree->expand(TreeItems->IndexOfView(*choice.View));
    } else {
        const TReadingChannel& channel = *RssTree->ChannelOf(next);
        RssTree->RevealNode(channel);
        RssTree->expand(RssTree->IndexOf(channel));
    }
    RssTree->setFocus(Qt::ShortcutFocusReason);
    // The focus stays in the tree, as when the arrow keys open an article.
    RssTree->SetCurrentQuietly(next, false);
    RssTree->scrollTo(next);
    OpenArticleRow(next, false);
    UpdateActionStates();
}

// ---------------------------------------------------------------------------------------
// The filter bar

void TfRssMain::AcFilterExecute(bool show)
{
    if (show)
        FilterBar->Open();
    else
        FilterBar->Close();
    // The check mark is set from the bar's real visibility, not from the request.
    AcFilter->setChecked(!FilterBar->isHidden());
}

// ---------------------------------------------------------------------------------------
// The address box and pages by keyboard

void TfRssMain::AcFocusAddressExecute()
{
    EdAdresa->setFocus(Qt::ShortcutFocusReason);
    EdAdresa->lineEdit()->selectAll();
}

void TfRssMain::AcNewPageExecute()
{
    // A new page starts with an empty address box that has the focus and its text selected.
    NewBrowserPage();
    EdAdresa->clearEditText();
    AcFocusAddressExecute();
}

// Cycles through the tabs, wrapping at both ends. With 3 pages, current 0 and step -1, (0-1)%3 is
// -1 in C++, then +3 and %3 gives 2, the last tab. With fewer than two pages there is nothing to
// switch to.
void TfRssMain::AcNextPageExecute(int step)
{
    const int count = TabSet->count();
    if (count < 2)
        return;
    TabSet->setCurrentIndex(((TabSet->currentIndex() + step) % count + count) % count);
}

// ---------------------------------------------------------------------------------------
// The program's own pages

void TfRssMain::AcHomeExecute()
{
    // The platform browser's home page when one is configured, else our own start page.
    if (browser::TIEBrowser::HomePageUrl() != QUrl(QStringLiteral("about:blank"))) {
        CurrentPage()->GoHome();
        return;
    }
    NavigateFromBox(CurrentPage(), StartPageAddress().toString());
}

// Builds one entry per channel in tree order: shown title, link, total count and shown articles.
QList<TStartPageChannel> TfRssMain::StartPageChannels()
{
    QList<TStartPageChannel> channels;
    for (const TReadingChannel* channel : Reading->ChannelsInTreeOrder()) {
        const TXMLChannel& stored = channel->Channel();
        channels.append({QString::fromStdString(stored.ShownTitle()), QString::fromStdString(stored.Link()),
                         channel->Counts().Total(), channel->ShownArticles()});
    }
    return channels;
}

// The path is looked up only to check that the help file exists; the address itself comes from
// HelpPageAddress. An empty result means the error has already been shown, and callers test for
// emptiness.
QString TfRssMain::HelpAddressIfFound() const
{
    const QString path = HelpPagePath(platform::ExecutableDir(), platform::ProgramDir());
    if (path.isEmpty()) {
        ShowErrorMessage(tr("The help was not found (the file %1 is missing).").arg(QLatin1String(HelpPageFile)));
        return {};
    }
    return HelpPageAddress().toString();
}

// Help opens in a new browser page here, while ShowHelpOver opens a help window over a dialog with
// the current page's web profile.
void TfRssMain::AcHelpExecute()
{
    const QString address = HelpAddressIfFound();
    if (!address.isEmpty())
        NavigateFromBox(NewBrowserPage(), address);
}

void TfRssMain::ShowHelpOver(QWidget* dialog)
{
    const QString address = HelpAddressIfFound();
    if (!address.isEmpty())
        OpenHelpWindow(dialog, CurrentPage()->WebProfile(), address);
}
