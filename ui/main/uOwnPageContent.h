#pragma once
// The content of the program's own pages for the zorvane: scheme: the channel page
// (zorvane://channel/<channel id>), the start page (zorvane://start/), the help page
// (zorvane://help/) and the style sheet they link (zorvane://style/zorvane.css).

#include "ui/main/uLocalPages.h"

#include <QList>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <optional>

class TXMLChannel;

inline constexpr char OwnStyleSheetAddress[] = "zorvane://style/zorvane.css";

// The address of a channel's page.
QUrl ChannelPageAddress(std::int32_t channelId);
QUrl StartPageAddress();
QUrl HelpPageAddress();

// The channel id of a channel page's address; nothing for any other address.
std::optional<std::int32_t> ChannelIdOfPage(const QUrl& address);
// Whether an address is the start page's or the help page's.
bool IsStartPage(const QUrl& address);
bool IsHelpPage(const QUrl& address);

// Where the pages take what they show from; asked each time a page is asked for.
struct TOwnPageSources {
    std::function<const TXMLChannel*(std::int32_t id)> Channel; // nullptr: no such channel
    std::function<QList<TStartPageChannel>()> StartChannels;
};

// Serves the pages while it exists (one at a time: a later one takes the hosts over).
class TOwnPageContent {
public:
    explicit TOwnPageContent(TOwnPageSources sources);
    ~TOwnPageContent();
    TOwnPageContent(const TOwnPageContent&) = delete;
    TOwnPageContent& operator=(const TOwnPageContent&) = delete;

private:
    TOwnPageSources FSources;
};
