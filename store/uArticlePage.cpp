#include "store/uArticlePage.h"

#include "store/dmDesktop.h"
#include "store/uHtml.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QUrl>

namespace {

// An address from the feed as the page may link it: read as a browser reads an attribute,
// a relative one resolved against the article's link; empty when it is no web address.
std::string webAddress(const std::string& address, const std::string& articleLink)
{
    std::string url = BrowserAddress(UnescapeAmpersands(address));
    if (!url.empty() && !IsWebAddress(url) && IsWebAddress(articleLink))
        url = ResolvedAddress(url, articleLink);
    return IsWebAddress(url) ? url : std::string();
}

std::string articleLinkOf(const TArticlePageData& article)
{
    const std::string link = BrowserAddress(UnescapeAmpersands(article.Link));
    return IsWebAddress(link) ? link : std::string();
}

std::string linked(const std::string& href, const std::string& escapedText)
{
    if (href.empty())
        return escapedText;
    return "<a href=\"" + HtmlEscape(href) + "\">" + escapedText + "</a>";
}

std::string untitled()
{
    return QCoreApplication::translate("ArticlePage", "Untitled article").toStdString();
}

std::string heading(const TArticlePageData& article, const std::string& link)
{
    const std::string title = article.Title.empty() ? untitled() : article.Title;
    return "<h2>" + linked(link, HtmlEscape(title)) + "</h2>";
}

// The date, the author and the channel, those that are known.
std::string metaLine(const TArticlePageData& article, const QTimeZone& zone)
{
    std::vector<std::string> parts;
    if (article.Published)
        parts.push_back("<span class=\"adate\">" + HtmlEscape(CzechDateTime(*article.Published, zone)) + "</span>");
    if (!article.Author.empty())
        parts.push_back("<span class=\"aauthor\">" +
                        QCoreApplication::translate("ArticlePage", "Author: %1")
                            .arg(QString::fromStdString(HtmlEscape(article.Author)))
                            .toStdString() +
                        "</span>");
    if (!article.ChannelName.empty())
        parts.push_back("<span class=\"achannel\">" +
                        QCoreApplication::translate("ArticlePage", "Channel: %1")
                            .arg(QString::fromStdString(HtmlEscape(article.ChannelName)))
                            .toStdString() +
                        "</span>");
    if (parts.empty())
        return {};
    std::string line = "<p class=\"ameta\">";
    for (size_t i = 0; i < parts.size(); ++i)
        line += (i ? " &middot; " : "") + parts[i];
    return line + "</p>";
}

// The name an enclosure is shown by: its file name, else its whole address.
std::string enclosureName(const TArticleEnclosure& enclosure)
{
    const QString name = QUrl(QString::fromStdString(enclosure.Url)).fileName();
    return name.isEmpty() ? enclosure.Url : name.toStdString();
}

std::string enclosureItem(const TArticleEnclosure& enclosure, const std::string& href)
{
    std::string item = "<li>" + linked(href, HtmlEscape(enclosureName(enclosure)));
    std::string details = HtmlEscape(enclosure.Type);
    if (enclosure.Length && *enclosure.Length > 0)
        details += (details.empty() ? "" : ", ") + HtmlEscape(HumanSize(*enclosure.Length));
    if (!details.empty())
        item += " (" + details + ")";
    return item + "</li>";
}

// The enclosures the page can link (those with a web address); none: no list.
std::string enclosureList(const TArticlePageData& article, const std::string& articleLink)
{
    std::string items;
    for (const TArticleEnclosure& enclosure : article.Enclosures)
        if (const std::string href = webAddress(enclosure.Url, articleLink); !href.empty())
            items += enclosureItem(enclosure, href);
    if (items.empty())
        return {};
    return "<div class=\"enclosures\"><h4>" + QCoreApplication::translate("ArticlePage", "Enclosures").toStdString() +
           "</h4><ul>" + items + "</ul></div>";
}

} // namespace

std::string CzechDateTime(std::int64_t secondsSinceEpoch, const QTimeZone& zone)
{
    //: The date and time of an article on its page (a QLocale format).
    const QString format = QCoreApplication::translate("ArticlePage", "MMM d, yyyy h:mm AP");
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, zone), format).toStdString();
}

std::string HumanSize(std::int64_t bytes)
{
    // Qt's words for plain bytes do not agree with the number ("0 bajty"): the unit's
    // symbol below a kilobyte.
    if (bytes < 1000)
        return std::to_string(bytes) + " B";
    const QLocale locale;
    QString size = locale.formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
    // A whole number of units without its ",0".
    const QString zeroDecimal = locale.decimalPoint() + locale.zeroDigit() + QLatin1Char(' ');
    if (const qsizetype at = size.indexOf(zeroDecimal); at > 0)
        size.remove(at, zeroDecimal.size() - 1);
    return size.toStdString();
}

std::string ArticlePageContent(const TArticlePageData& article, const QTimeZone& zone)
{
    const std::string link = articleLinkOf(article);
    std::string page = heading(article, link);
    page += "<div class=\"article\">";
    page += metaLine(article, zone);
    // Relative addresses in the description are those of the article's own page.
    if (!article.Description.empty())
        page += "<div class=\"descr\">" + SanitizeHtmlFragment(article.Description, link) + "</div>";
    page += enclosureList(article, link);
    if (!link.empty())
        page += "<p class=\"alink\">" +
                linked(link, QCoreApplication::translate("ArticlePage", "Open the article's page").toStdString()) +
                "</p>";
    page += "</div>";
    return page;
}

std::string ArticlePageText(const TArticlePageData& article, const std::string& styleSheetHref, const QTimeZone& zone)
{
    std::string page = "<!DOCTYPE html><html lang=\"" + QLocale().bcp47Name().toStdString() +
                       "\"><head><meta charset=\"utf-8\">";
    page += "<link rel=\"stylesheet\" href=\"" + HtmlEscape(styleSheetHref) + "\" type=\"text/css\" media=\"all\">";
    page += "<title>" + HtmlEscape(article.Title.empty() ? untitled() : article.Title) + "</title></head><body>";
    page += ArticlePageContent(article, zone);
    page += "</body></html>";
    return page;
}
