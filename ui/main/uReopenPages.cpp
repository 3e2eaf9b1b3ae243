#include "ui/main/uReopenPages.h"

#include "ui/browser/frBrowserIntf.h"
#include "ui/browser/uOfflinePage.h"
#include "ui/browser/uOwnPages.h"
#include "ui/main/uOwnPageContent.h"

#include <QVariant>
#include <QWidget>

namespace {

constexpr char WaitingAddressProperty[] = "zorvaneWaitingAddress";
constexpr char WaitingTitleProperty[] = "zorvaneWaitingTitle";

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

std::optional<QUrl> webAddressToKeep(const QUrl& url)
{
    if (!isWebAddress(url))
        return std::nullopt;
    return url.adjusted(QUrl::RemoveUserInfo);
}

// Picks the kept items of `count` in their order; the active index follows its item, or
// goes to the kept item before it (else the first) when that one is not kept.
template <typename TItem, typename TPick>
QList<TItem> pickKeepingActive(int count, int active, int& keptActive, TPick pick)
{
    QList<TItem> kept;
    keptActive = 0;
    for (int i = 0; i < count; ++i) {
        std::optional<TItem> item = pick(i);
        if (!item)
            continue;
        if (i <= active)
            keptActive = static_cast<int>(kept.size());
        kept.append(std::move(*item));
    }
    return kept;
}

} // namespace

std::optional<TOpenPage> PageToKeep(const TShownPage& page, const TFeedOfChannel& feedOf)
{
    const std::string title = page.Title.toStdString();
    // The offline page stands for the web address it refused; its own title is not that page's.
    const QUrl refused = browser::RefusedDocumentOf(page.Address);
    if (!refused.isEmpty()) {
        const std::optional<QUrl> web = webAddressToKeep(refused);
        return web ? std::optional(TOpenPage{web->toString(QUrl::FullyEncoded).toStdString(), "", ""}) : std::nullopt;
    }
    if (const std::optional<QUrl> web = webAddressToKeep(page.Address))
        return TOpenPage{web->toString(QUrl::FullyEncoded).toStdString(), title, ""};
    if (IsStartPage(page.Address))
        return TOpenPage{StartPageAddress().toString().toStdString(), title, ""};
    if (IsHelpPage(page.Address))
        return TOpenPage{HelpPageAddress().toString().toStdString(), title, ""};
    if (const std::optional<std::int32_t> id = ChannelIdOfPage(page.Address)) {
        std::string feed = feedOf(*id);
        if (feed.empty())
            return std::nullopt;
        return TOpenPage{page.Address.toString().toStdString(), title, std::move(feed)};
    }
    return std::nullopt;
}

std::optional<TPageToReopen> PageToReopen(const TOpenPage& page, const TChannelOfFeed& channelOf)
{
    const QUrl address(QString::fromStdString(page.Address), QUrl::StrictMode);
    const QString title = QString::fromStdString(page.Title);
    if (const std::optional<QUrl> web = webAddressToKeep(address))
        return TPageToReopen{*web, title};
    if (IsStartPage(address))
        return TPageToReopen{StartPageAddress(), title};
    if (IsHelpPage(address))
        return TPageToReopen{HelpPageAddress(), title};
    if (ChannelIdOfPage(address) && !page.Feed.empty()) {
        const std::optional<std::int32_t> id = channelOf(page.Feed);
        if (!id)
            return std::nullopt;
        return TPageToReopen{ChannelPageAddress(*id), title};
    }
    return std::nullopt;
}

TOpenPages PagesToKeep(const QList<TShownPage>& shown, int active, const TFeedOfChannel& feedOf)
{
    TOpenPages kept;
    const QList<TOpenPage> pages = pickKeepingActive<TOpenPage>(
        static_cast<int>(shown.size()), active, kept.Active, [&](int i) { return PageToKeep(shown.at(i), feedOf); });
    kept.Pages.assign(pages.begin(), pages.end());
    return kept;
}

TPagesToReopen PagesToReopen(const TOpenPages& kept, const TChannelOfFeed& channelOf)
{
    TPagesToReopen reopen;
    reopen.Pages = pickKeepingActive<TPageToReopen>(static_cast<int>(kept.Pages.size()), kept.Active, reopen.Active,
                                                    [&](int i) { return PageToReopen(kept.Pages[i], channelOf); });
    return reopen;
}

bool OnlyTheStartPage(const TPagesToReopen& pages)
{
    return pages.Pages.isEmpty() || (pages.Pages.size() == 1 && IsStartPage(pages.Pages.constFirst().Address));
}

bool AnyChannelPage(const TOpenPages& kept)
{
    for (const TOpenPage& page : kept.Pages)
        if (!page.Feed.empty())
            return true;
    return false;
}

QString WaitingPageCaption(const TPageToReopen& page)
{
    if (!page.Title.trimmed().isEmpty())
        return browser::TabCaptionFromTitle(page.Title);
    const QString host = page.Address.host();
    return browser::TabCaptionFromTitle(host.isEmpty() ? page.Address.toString() : host);
}

void SetWaitingAddress(QWidget* page, const TPageToReopen& reopen)
{
    page->setProperty(WaitingAddressProperty, reopen.Address);
    page->setProperty(WaitingTitleProperty, reopen.Title);
}

std::optional<TPageToReopen> WaitingAddress(const QWidget* page)
{
    const QVariant address = page->property(WaitingAddressProperty);
    if (!address.isValid())
        return std::nullopt;
    return TPageToReopen{address.toUrl(), page->property(WaitingTitleProperty).toString()};
}

std::optional<TPageToReopen> TakeWaitingAddress(QWidget* page)
{
    std::optional<TPageToReopen> waiting = WaitingAddress(page);
    page->setProperty(WaitingAddressProperty, QVariant());
    page->setProperty(WaitingTitleProperty, QVariant());
    return waiting;
}
