// Single articles in the main window: stars and the unread mark (S, U, the tree's menu),
// articles opened as the feed's own content, Enter and a double click for the web page,
// and the reading keys while a page has the keyboard focus.

#include "ui/main/frmRssMain.h"

#include "settings/dm.h"
#include "store/dmDesktop.h"
#include "ui/browser/frIEBrowser.h"
#include "ui/main/uArticleContentPage.h"
#include "ui/main/uArticleKeys.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QWebEnginePage>
#include <QWebEngineView>

void TfRssMain::ConnectArticleCommands()
{
    connect(AcStarArticle, &QAction::triggered, this, &TfRssMain::AcStarArticleExecute);
    connect(AcMarkArticleUnread, &QAction::triggered, this, &TfRssMain::AcMarkArticleUnreadExecute);
    AcStarArticle->setCheckable(true);
    // Beside the other marks of the tree's menu.
    TreeMenu->insertActions(AcMarkChannelRead, {AcMarkArticleUnread, AcStarArticle});
    // The menu shows what the commands would do to its row; the keys find their article
    // when pressed.
    connect(TreeMenu, &QMenu::aboutToShow, this, &TfRssMain::UpdateArticleActionStates);
    connect(TreeMenu, &QMenu::aboutToHide, this, [this] {
        AcStarArticle->setEnabled(true);
        AcMarkArticleUnread->setEnabled(true);
    });
    connect(RssTree, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (TChannelItemModel::KindOf(index) == TChannelItemModel::TRowKind::Article)
            OpenArticleWebPage(index, true);
    });

    FArticlePages = std::make_unique<TArticleContentPages>([this](std::int32_t id) -> const TXMLChannel* {
        const TReadingChannel* channel = FindChannel(id);
        return channel ? &channel->Channel() : nullptr;
    });
    // The tree's Space and Enter on article rows; the keys a page hands back to the frames
    // around its view, which all lie in the tab widget.
    FArticleKeys = new TArticleKeys([this](TArticleKey key, QObject* where) { return ArticleKeyPressed(key, where); }, this);
    FArticleKeys->Watch(RssTree);
    FArticleKeys->Watch(TabSet);
}

bool TfRssMain::ArticlesOpenAsContentBySetting() const
{
    return FData.GetStoredValue("OpenArticlesAs").AsInteger() == 1;
}

// ---------------------------------------------------------------------------------------
// The target article

void TfRssMain::RememberOpenedArticle(const TReadingChannel& channel, int index)
{
    FOpenedArticle = {channel.Id(), index, channel.Channel().Article(index)->Link()};
    // Opened again, it is read; another article's opening does not stop a load of this one
    // that is still under way.
    if (FOpenedArticle.Link == FKeptUnreadLink)
        FKeptUnreadLink.clear();
}

bool TfRssMain::KeptUnread(const QString& url) const
{
    return !FKeptUnreadLink.empty() && url.toStdString() == FKeptUnreadLink;
}

TReadingChannel* TfRssMain::TargetArticle(int& index) const
{
    const QModelIndex current = RssTree->currentIndex();
    if (current.isValid() && TChannelItemModel::KindOf(current) == TChannelItemModel::TRowKind::Article) {
        index = current.row();
        return RssTree->ChannelOf(current);
    }
    // The row may have gone with a refresh of its channel: the article by its link.
    TReadingChannel* channel = FindChannel(FOpenedArticle.ChannelId);
    index = channel ? FindAddressedArticle(channel->Channel(), {FOpenedArticle.ChannelId, FOpenedArticle.Index,
                                                                  FOpenedArticle.Link})
                    : -1;
    return index >= 0 ? channel : nullptr;
}

void TfRssMain::UpdateArticleActionStates()
{
    int index = -1;
    TReadingChannel* channel = TargetArticle(index);
    const TXMLArticle* article = channel ? channel->Channel().Article(index) : nullptr;
    AcStarArticle->setEnabled(article != nullptr);
    AcStarArticle->setChecked(article && article->Starred());
    AcMarkArticleUnread->setEnabled(article && article->Status() == asRead);
}

// ---------------------------------------------------------------------------------------
// Marks

void TfRssMain::AcStarArticleExecute()
{
    int index = -1;
    if (TReadingChannel* channel = TargetArticle(index);
        channel && Reading->SetArticleStarred(*channel, index, !channel->Channel().Article(index)->Starred()))
        DataChanged();
}

void TfRssMain::AcMarkArticleUnreadExecute()
{
    int index = -1;
    TReadingChannel* channel = TargetArticle(index);
    if (!channel || channel->Channel().Article(index)->Status() != asRead)
        return;
    Reading->SetArticleStatus(*channel, index, asUnread);
    FKeptUnreadLink = channel->Channel().Article(index)->Link();
    DataChanged();
}

// ---------------------------------------------------------------------------------------
// Opening and keys

void TfRssMain::OpenArticleWebPage(const QModelIndex& index, bool focusPage)
{
    OpenArticleRow(index, focusPage, TArticleOpening::WebPage);
}

bool TfRssMain::PageShowsArticle(const TReadingChannel& channel, int index)
{
    const QUrl shown = CurrentBrowser()->url();
    const std::string& link = channel.Channel().Article(index)->Link();
    if (const std::optional<TArticleAddress> content = ArticleOfContentAddress(shown))
        return content->ChannelId == channel.Id() && FindAddressedArticle(channel.Channel(), *content) == index;
    const QUrl article(QString::fromStdString(UnescapeAmpersands(link)));
    return !link.empty() && shown.adjusted(QUrl::StripTrailingSlash) == article.adjusted(QUrl::StripTrailingSlash);
}

void TfRssMain::ArticleSpaceExecute()
{
    QWebEngineView* view = CurrentBrowser();
    if (QWebEnginePage* page = view->page(); page && PageCanScrollDown(*page, view->size())) {
        ScrollPageDown(*page);
        return;
    }
    AcNextUnreadExecute(true);
}

bool TfRssMain::ArticleKeyPressed(TArticleKey key, QObject* where)
{
    if (where == RssTree) {
        // Space reads on in the article the current row shows; on any other row, and Enter
        // everywhere, the tree's own keys apply (Enter on an article row: its web page).
        const QModelIndex current = RssTree->currentIndex();
        if (!current.isValid() || TChannelItemModel::KindOf(current) != TChannelItemModel::TRowKind::Article)
            return false;
        if (key == TArticleKey::Open) {
            OpenArticleWebPage(current, false);
            return true;
        }
        const bool shown = key == TArticleKey::Space && PageShowsArticle(*RssTree->ChannelOf(current), current.row());
        if (shown)
            ArticleSpaceExecute();
        return shown;
    }
    // A key the page did not use.
    switch (key) {
    case TArticleKey::Next: AcNextUnreadExecute(true); return true;
    case TArticleKey::Previous: AcNextUnreadExecute(false); return true;
    case TArticleKey::Space: ArticleSpaceExecute(); return true;
    case TArticleKey::Unread: AcMarkArticleUnreadExecute(); return true;
    case TArticleKey::Star: AcStarArticleExecute(); return true;
    case TArticleKey::Open: {
        // On the feed's content of an article: its web page.
        if (!ArticleOfContentAddress(CurrentBrowser()->url()))
            return false;
        int index = -1;
        if (TReadingChannel* channel = TargetArticle(index))
            OpenArticleWebPage(RssTree->IndexOfArticle(*channel, index), true);
        return true;
    }
    }
    return false;
}
