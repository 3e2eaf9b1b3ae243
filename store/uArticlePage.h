#pragma once
// The article page: one article composed into an HTML page (UTF-8) with its title, date,
// author, channel, the description as the channel page shows it (sanitized, relative
// addresses resolved against the article's link), its enclosures that have a web address,
// and a link to the article's own web page. Every text from the feed is escaped.

#include <QTimeZone>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A file the article carries (a podcast's episode, a picture): its address, its media
// type and its size in bytes, as the feed gives them.
struct TArticleEnclosure {
    std::string Url;
    std::string Type;                  // empty: not given
    std::optional<std::int64_t> Length; // none or 0: not given
};

// What the page shows of an article; an empty text or a missing date leaves its line out.
struct TArticlePageData {
    std::string Title;
    std::string Link;
    std::optional<std::int64_t> Published; // seconds since 1970-01-01 UTC
    std::string Author;
    std::string ChannelName;
    std::string Description; // HTML
    std::vector<TArticleEnclosure> Enclosures;
};

// An instant as the interface's language writes it, in the given zone: "13. 12. 2026 14:05" in
// Czech, "Dec 13, 2026 2:05 PM" in English.
std::string CzechDateTime(std::int64_t secondsSinceEpoch, const QTimeZone& zone);

// A size for people: "512 B", "1,2 kB", "734 kB", "18,7 MB" (powers of 1,000, one
// decimal place unless it is 0, the decimal separator of the default locale: Czech comma).
std::string HumanSize(std::int64_t bytes);

// The body of the page: the heading and the article's card.
std::string ArticlePageContent(const TArticlePageData& article, const QTimeZone& zone);

// The whole page: the head with the character set, the style sheet link and the title,
// then ArticlePageContent. Dates are shown in the system's time zone unless another is given.
std::string ArticlePageText(const TArticlePageData& article, const std::string& styleSheetHref,
                            const QTimeZone& zone = QTimeZone::systemTimeZone());
