// The browser pages of the main window: one browser frame per tab of the tab strip,
// opening articles from the channel tree, new windows caught into tabs, the navigation
// commands, the status text the pages report, and the nested wait cursor.

#include "ui/main/frmRssMain.h"

#include "settings/dm.h"
#include "store/dmDesktop.h"
#include "platform/uProgramDir.h"
#include "ui/browser/frIEBrowser.h"
#include "ui/browser/uFeedAddress.h"
#include "ui/dialogs/uSite.h"
#include "ui/main/uArticleContentPage.h"
#include "ui/main/uChannelPage.h"
#include "ui/main/uErrorDisplay.h"
#include "ui/main/uNextArticle.h"

#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// The caption of a tab page: the frame keeps it equal to its document's title. The tab
// strip reads '&' as a mnemonic mark, so a title's own '&' is doubled.
class TPageTab : public QObject, public browser::TTabSheet {
public:
    TPageTab(QTabWidget* tabs, QWidget* page) : QObject(page), FTabs(tabs), FPage(page) {}

    void SetCaption(const QString& caption) override
    {
        const int index = FTabs->indexOf(FPage);
        if (index >= 0)
            FTabs->setTabText(index, QString(caption).replace(u'&', QStringLiteral("&&")));
    }

private:
    QTabWidget* FTabs;
    QWidget* FPage;
};

// Set on a page while it goes to an address the window sent it to; the address box shows
// that address until the navigation ends.
constexpr char PendingAddress[] = "zorvanePendingAddress";

bool ShiftHeld()
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Pages

void TfRssMain::ConnectBrowserCommands()
{
    TabSet->tabBar()->setSelectionBehaviorOnRemove(QTabBar::SelectRightTab);
    connect(TabSet, &QTabWidget::currentChanged, this, &TfRssMain::TabSetChange);
    connect(EAcClosePage, &QAction::triggered, this, &TfRssMain::EAcClosePageExecute);
    connect(AcBack, &QAction::triggered, this, &TfRssMain::AcBackExecute);
    connect(AcForward, &QAction::triggered, this, &TfRssMain::AcForwardExecute);
    connect(AcStop, &QAction::triggered, this, &TfRssMain::AcStopExecute);
    connect(AcActualize, &QAction::triggered, this, &TfRssMain::AcActualizeExecute);
    connect(AcHome, &QAction::triggered, this, &TfRssMain::AcHomeExecute);
    connect(AcGoBlogHome, &QAction::triggered, this, &TfRssMain::AcGoBlogHomeExecute);
    connect(AcChannelToWin, &QAction::triggered, this, &TfRssMain::AcChannelToWinExecute);

    // The address box: Enter navigates; choosing an entry of its history navigates.
    QLineEdit* edit = EdAdresa->lineEdit();
    connect(edit, &QLineEdit::returnPressed, this, &TfRssMain::EdAdresaKeyDown);
    // After the box's own handling of the same key, which may report the entry as chosen.
    connect(edit, &QLineEdit::editingFinished, this, [this] { FAddressEntered = false; });
    connect(EdAdresa, &QComboBox::activated, this, &TfRssMain::EdAdresaSelect);
}

void TfRssMain::CreatePagesList()
{
    Pages.clear();
}

void TfRssMain::ReleasePages()
{
    // The window's children go after this destructor: nothing may call back into it then.
    TabSet->disconnect(this);
    RssTree->disconnect(this);
    for (browser::TIEBrowser* frame : std::as_const(Pages)) {
        frame->IE()->page()->disconnect(this);
        frame->UnbindNotifications();
        frame->SetTabSheet(nullptr);
    }
    Pages.clear();
    while (FWaitCursorDepth > 0)
        EndWaitCursor();
}

browser::TIEBrowser* TfRssMain::NewBrowserPage()
{
    auto* frame = new browser::TIEBrowser();
    // The channel page's copy in zorvane.htm holds feed content: opened by its path, it runs
    // no script either.
    frame->SetScriptFreeDocument(QString::fromStdString(platform::ProgramDir() + ChannelPageFileName));
    connect(frame, &browser::TIEBrowser::NavigateComplete2, this,
            [this](browser::TIEBrowser* page, const QUrl& url, bool ok) { BrowserNavigateComplete2(page, url, ok); });
    connect(frame, &browser::TIEBrowser::StatusTextChange, this,
            [this](browser::TIEBrowser*, const QString& text) { BrowserStatusTextChange(text); });
    frame->SetOnNewWindow2([this](browser::TIEBrowser&, const browser::TNewWindowRequest& request) {
        return BrowserNewWindow2(request);
    });
    // Once a navigation has committed, the page's own address is the one to show (also when
    // another navigation, such as Back, overtook the one the window started).
    connect(frame, &browser::TIEBrowser::LocationChange, this, [this, frame] {
        frame->setProperty(PendingAddress, QVariant());
        if (Pages.value(TabSet->currentIndex()) == frame)
            UpdateBrowserActionStates();
    });
    Pages.append(frame);
    const int index = TabSet->addTab(frame, browser::LoadingCaption());
    frame->SetTabSheet(new TPageTab(TabSet, frame));
    UpdateTabPanelVisibility();
    connect(frame, &browser::TBrowser::StateChange, this, [this] { UpdateActionStates(); });
    TabSet->setCurrentIndex(index);
    return frame;
}

browser::TIEBrowser* TfRssMain::CurrentPage()
{
    if (Pages.isEmpty())
        return NewBrowserPage();
    const int index = TabSet->currentIndex();
    return Pages.value(index, Pages.constFirst());
}

QWebEngineView* TfRssMain::CurrentBrowser()
{
    return CurrentPage()->IE();
}

void TfRssMain::UpdateTabPanelVisibility()
{
    const bool catchWin = FData.GetStoredValue("CatchWin").AsBoolean();
    TabSet->tabBar()->setVisible(catchWin || Pages.size() > 1);
}

QString TfRssMain::PageCaption(int index) const
{
    return TabSet->tabText(index).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

void TfRssMain::TabSetChange()
{
    // The tab widget has shown the active tab's frame and hidden the others.
    LoadWaitingPage();
    UpdateActionStates();
}

void TfRssMain::IEPageMenuPopup(const QPoint& pos)
{
    PageMenuPoint = TabSet->tabBar()->mapToGlobal(pos);
    IEPageMenu->popup(PageMenuPoint);
}

void TfRssMain::EAcClosePageExecute()
{
    QTabBar* strip = TabSet->tabBar();
    ClosePage(strip->tabAt(strip->mapFromGlobal(PageMenuPoint)));
}

bool TfRssMain::ClosePage(int index)
{
    if (index < 0 || index >= Pages.size() || Pages.size() == 1)
        return false;
    browser::TIEBrowser* frame = Pages.at(index);
    frame->Stop();
    frame->hide();
    // No notification of the page reaches the window from here on.
    frame->IE()->page()->disconnect(this);
    frame->UnbindNotifications();
    frame->SetTabSheet(nullptr);
    {
        const QSignalBlocker quiet(TabSet);
        Pages.removeAt(index);
        TabSet->removeTab(index);
    }
    frame->deleteLater();
    TabSetChange();
    return true;
}

// ---------------------------------------------------------------------------------------
// Start page and articles

void TfRssMain::OpenStartPage()
{
    NavigateFromBox(CurrentPage(), HomeUrl);
}

bool TfRssMain::NavigateFromBox(browser::TIEBrowser* page, const QString& address)
{
    EdAdresa->setEditText(address);
    if (!page->Navigate2(address))
        return false;
    page->setProperty(PendingAddress, address);
    return true;
}

void TfRssMain::OpenArticleRow(const QModelIndex& index, bool focusPage, TArticleOpening opening)
{
    if (!index.isValid())
        return;
    if (ShiftHeld())
        NewBrowserPage();
    for (int i = 0; i < 3; ++i)
        EndWaitCursor();
    // An article row of its channel or of a view.
    const auto [channel, article] = TreeItems->ArticleOf(index);
    if (!channel)
        return;
    FNextArticle->NoteOpened(index);

    const QString url = QString::fromStdString(UnescapeAmpersands(channel->Channel().Article(article)->Link()));
    BeginWaitCursor();
    browser::TIEBrowser* page = CurrentPage();
    RememberOpenedArticle(*channel, article);
    const bool asContent = opening == TArticleOpening::AsChosen
                        && OpensAsContent(channel->Channel(), ArticlesOpenAsContentBySetting());
    const QString address =
        asContent ? ArticleContentAddress(channel->Id(), article, channel->Channel().Article(article)->Link()).toString() : url;
    // Feed content leads to web and mail addresses only (no local files, no scripts); an
    // address not navigated would leave the wait to nothing.
    if ((!asContent && !browser::IsFeedAddress(url)) || !NavigateFromBox(page, address))
        EndWaitCursor();
    if (focusPage)
        page->FocusDocument();

    // The row's own article, also when its link had to be repaired for navigating, and
    // the article with the repaired link.
    bool changed = Reading->SetArticleStatus(*channel, article, asRead);
    const std::string link = url.toStdString();
    const TXMLChannel& stored = channel->Channel();
    for (int i = 0; i < stored.ArticleCount(); ++i)
        if (stored.Article(i)->Link() == link) {
            changed = Reading->SetArticleStatus(*channel, i, asRead) || changed;
            break;
        }
    if (changed)
        DataChanged();
    RssTree->clearSelection();
}

// ---------------------------------------------------------------------------------------
// Notifications of the pages

void TfRssMain::BrowserNavigateComplete2(browser::TIEBrowser* page, const QUrl& url, bool completed)
{
    page->setProperty(PendingAddress, QVariant());
    // A page that came back from the last run was not opened by the user: what it shows
    // keeps its state (one marked unread before the close stays so).
    const bool cameBack = page->property(ReopenedLoad).toBool();
    page->setProperty(ReopenedLoad, QVariant());
    if (!Pages.isEmpty() && page == CurrentPage())
        UpdateBrowserActionStates(); // the address where the navigation ended
    EndWaitCursor();
    if (!completed || cameBack)
        return;
    // The feed may give the address percent-encoded or not.
    const QString encoded = url.toString(QUrl::FullyEncoded);
    const QString decoded = url.toString();
    MarkReadByUrl(encoded);
    if (decoded != encoded)
        MarkReadByUrl(decoded);
}

browser::TIEBrowser* TfRssMain::BrowserNewWindow2(const browser::TNewWindowRequest& request)
{
    if (!FData.GetStoredValue("CatchWin").AsBoolean() || !request.FromLink)
        return nullptr;
    return NewBrowserPage();
}

void TfRssMain::BrowserStatusTextChange(const QString& text)
{
    CurrentBrowser()->setStatusTip(text);
    if (text.isEmpty()) {
        // The pointer has left the link: its address goes, any other text stays.
        if (!FHoveredLink.isEmpty() && StatusText->text() == FHoveredLink)
            StatusText->clear();
        FHoveredLink.clear();
        return;
    }
    FHoveredLink = text;
    QStatusTipEvent tip(text);
    QCoreApplication::sendEvent(this, &tip);
}

void TfRssMain::UpdateBrowserActionStates()
{
    if (Pages.isEmpty())
        return;
    browser::TIEBrowser* page = CurrentPage();
    if (page->isHidden())
        return;
    AcBack->setEnabled(page->CanGoBack());
    AcForward->setEnabled(page->CanGoForward());
    if (!AddressBoxHasFocus() && !page->property(PendingAddress).isValid())
        EdAdresa->setEditText(page->LocationURL());
}

bool TfRssMain::AddressBoxHasFocus() const
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == EdAdresa || EdAdresa->isAncestorOf(focus));
}

// ---------------------------------------------------------------------------------------
// Navigation commands

void TfRssMain::AcBackExecute()
{
    CurrentPage()->GoBack();
}

void TfRssMain::AcForwardExecute()
{
    CurrentPage()->GoForward();
}

void TfRssMain::AcStopExecute()
{
    CurrentPage()->Stop();
    EndWaitCursor();
}

void TfRssMain::AcActualizeExecute()
{
    CurrentPage()->Refresh2();
}

// ---------------------------------------------------------------------------------------
// Wait cursor

void TfRssMain::BeginWaitCursor()
{
    if (FWaitCursorDepth == 0)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    ++FWaitCursorDepth;
}

void TfRssMain::EndWaitCursor()
{
    if (FWaitCursorDepth == 0)
        return;
    if (--FWaitCursorDepth == 0)
        QGuiApplication::restoreOverrideCursor();
}
