#pragma once
// An article shown as the feed's own content: a page of the program at
// zorvane://article/<channel id>/<position>?link=<the article's link>, composed by
// ArticlePageText (title, date, author, channel, the sanitized text, enclosures, a link to
// the article's web page). It is an own page: no script, web images only while the
// setting allows them.

#include "store/tpChannel.h"

#include <QUrl>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Which article an address names.
struct TArticleAddress {
    std::int32_t ChannelId = 0;
    int Position = -1;  // where the article was when the address was made
    std::string Link;   // its link then
};

QUrl ArticleContentAddress(std::int32_t channelId, int position, const std::string& link);
// The article an address of the content page names; nothing for any other address.
std::optional<TArticleAddress> ArticleOfContentAddress(const QUrl& address);
// The position of the named article in the channel now: where its link is (new articles
// push the older ones down), else at its old position when the article there has no link;
// -1 when the channel no longer holds it.
int FindAddressedArticle(const TXMLChannel& channel, const TArticleAddress& address);

// The content page's bytes (UTF-8 HTML) of an article of a channel.
std::string ArticleContentPageText(const TXMLChannel& channel, const TXMLArticle& article);

// Whether an article of the channel opens as its content rather than its web page: the
// channel's own choice, else the program's setting.
bool OpensAsContent(const TXMLChannel& channel, bool contentBySetting);

// Serves the content pages while it exists.
class TArticleContentPages {
public:
    using TChannelSource = std::function<const TXMLChannel*(std::int32_t id)>;
    explicit TArticleContentPages(TChannelSource channels);
    ~TArticleContentPages();
    TArticleContentPages(const TArticleContentPages&) = delete;
    TArticleContentPages& operator=(const TArticleContentPages&) = delete;

private:
    TChannelSource FChannels;
};
