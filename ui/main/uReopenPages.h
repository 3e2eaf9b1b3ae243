#pragma once
// The browser pages that come back at the next start: web pages (http, https) and the
// program's own pages (the start page, the help page, a channel's page; the offline page as
// the web address it stands for), in their order, the active one active. Nothing else comes
// back. A channel page is kept by its channel's feed address, since channel ids are given
// anew at each start. A page that comes back loads when it is first shown.

#include "settings/uOpenPages.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QWidget;

// The feed address of the channel with this id; empty when there is none.
using TFeedOfChannel = std::function<std::string(std::int32_t id)>;
// The id of the channel with this feed address; nothing when there is none.
using TChannelOfFeed = std::function<std::optional<std::int32_t>(const std::string& feed)>;

// A page as the window shows it at the close.
struct TShownPage {
    QUrl Address; // the address of the document in view (an offline page's own address)
    QString Title;
};

// A page as it comes back.
struct TPageToReopen {
    QUrl Address;
    QString Title; // the title it had; empty when unknown

    bool operator==(const TPageToReopen&) const = default;
};

struct TPagesToReopen {
    QList<TPageToReopen> Pages;
    int Active = 0;
};

// What of a page is kept; nothing when it does not come back. The login part of a web
// address is not kept.
std::optional<TOpenPage> PageToKeep(const TShownPage& page, const TFeedOfChannel& feedOf);

// Where a kept page reopens; nothing when it does not (an address that never comes back, a
// channel that is gone).
std::optional<TPageToReopen> PageToReopen(const TOpenPage& page, const TChannelOfFeed& channelOf);

// The pages to keep of those shown, in their order. The active one stays active; when it is
// not kept, the kept page before it (else the first) becomes the active one.
TOpenPages PagesToKeep(const QList<TShownPage>& shown, int active, const TFeedOfChannel& feedOf);

// The kept pages that reopen, the active one chosen as PagesToKeep does.
TPagesToReopen PagesToReopen(const TOpenPages& kept, const TChannelOfFeed& channelOf);

// No page, or only the start page: the start goes as it does without kept pages.
bool OnlyTheStartPage(const TPagesToReopen& pages);
// Whether a kept page is a channel's page (its channel is then looked up by its feed).
bool AnyChannelPage(const TOpenPages& kept);

// The caption of a page that has not loaded yet: its title shortened as tab captions are,
// else its host.
QString WaitingPageCaption(const TPageToReopen& page);

// A page that came back and has not loaded yet keeps its address until it is first shown.
void SetWaitingAddress(QWidget* page, const TPageToReopen& reopen);
// The page's waiting address; nothing once it has loaded (or when it never waited).
std::optional<TPageToReopen> WaitingAddress(const QWidget* page);
// Takes the waiting address away: the page is about to load it.
std::optional<TPageToReopen> TakeWaitingAddress(QWidget* page);
