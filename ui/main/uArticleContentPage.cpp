#include "ui/main/uArticleContentPage.h"

#include "store/uArticlePage.h"
#include "ui/browser/uOwnPages.h"
#include "ui/main/uOwnPageContent.h"

#include <charconv>
#include <cstring>

namespace {

constexpr char ArticleHost[] = "article";
constexpr char LinkKey[] = "link=";

std::optional<int> number(const QString& text)
{
    const QByteArray digits = text.toLatin1();
    int value = 0;
    const auto [end, error] = std::from_chars(digits.constData(), digits.constData() + digits.size(), value);
    if (digits.isEmpty() || error != std::errc() || end != digits.constData() + digits.size() || value < 0)
        return std::nullopt;
    return value;
}

TArticlePageData pageDataOf(const TXMLChannel& channel, const TXMLArticle& article)
{
    TArticlePageData data;
    data.Title = article.Title();
    data.Link = article.Link();
    if (article.Date() != 0)
        data.Published = article.Date();
    data.Author = article.Author();
    data.ChannelName = channel.ShownTitle();
    data.Description = article.FullText();
    for (const TEnclosure& enclosure : article.Enclosures())
        data.Enclosures.push_back({enclosure.Url, enclosure.Type,
                                   enclosure.Length >= 0 ? std::optional<std::int64_t>(enclosure.Length) : std::nullopt});
    return data;
}

} // namespace

QUrl ArticleContentAddress(std::int32_t channelId, int position, const std::string& link)
{
    QUrl url = browser::OwnAddress(ArticleHost, QStringLiteral("/%1/%2").arg(channelId).arg(position));
    // Every character but the unreserved ones encoded: the link comes back as it was.
    url.setQuery(QLatin1String(LinkKey) + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(link))),
                 QUrl::StrictMode);
    return url;
}

std::optional<TArticleAddress> ArticleOfContentAddress(const QUrl& address)
{
    if (!browser::IsOwnAddress(address) || address.host().compare(QLatin1String(ArticleHost), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QStringList parts = address.path().split(u'/', Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return std::nullopt;
    const std::optional<int> id = number(parts[0]);
    const std::optional<int> position = number(parts[1]);
    if (!id || !position)
        return std::nullopt;
    const QString query = address.query(QUrl::FullyEncoded);
    const QString link = query.startsWith(QLatin1String(LinkKey)) ? query.mid(int(std::strlen(LinkKey))) : QString();
    return TArticleAddress{*id, *position, QUrl::fromPercentEncoding(link.toLatin1()).toStdString()};
}

int FindAddressedArticle(const TXMLChannel& channel, const TArticleAddress& address)
{
    if (!address.Link.empty()) {
        for (int i = 0; i < channel.ArticleCount(); ++i)
            if (channel.Article(i)->Link() == address.Link)
                return i;
        return -1;
    }
    const bool there = address.Position >= 0 && address.Position < channel.ArticleCount();
    return there && channel.Article(address.Position)->Link().empty() ? address.Position : -1;
}

std::string ArticleContentPageText(const TXMLChannel& channel, const TXMLArticle& article)
{
    return ArticlePageText(pageDataOf(channel, article), OwnStyleSheetAddress);
}

bool OpensAsContent(const TXMLChannel& channel, bool contentBySetting)
{
    switch (channel.ArticleView()) {
    case TArticleView::Content: return true;
    case TArticleView::WebPage: return false;
    default: return contentBySetting;
    }
}

TArticleContentPages::TArticleContentPages(TChannelSource channels) : FChannels(std::move(channels))
{
    browser::SetOwnPageProvider(ArticleHost, [this](const QUrl& url) -> std::optional<browser::TOwnContent> {
        const std::optional<TArticleAddress> address = ArticleOfContentAddress(url);
        const TXMLChannel* channel = address ? FChannels(address->ChannelId) : nullptr;
        const int position = channel ? FindAddressedArticle(*channel, *address) : -1;
        if (position < 0)
            return std::nullopt;
        const std::string text = ArticleContentPageText(*channel, *channel->Article(position));
        return browser::TOwnContent{"text/html;charset=utf-8", QByteArray::fromStdString(text)};
    });
}

TArticleContentPages::~TArticleContentPages()
{
    browser::SetOwnPageProvider(ArticleHost, {});
}
