#pragma once
// What the filter bar asks for: a choice of articles by their state and a search text
// matched against article titles without regard to case or diacritics.

#include "store/tpChannel.h"

#include <QString>

#include <string>
#include <string_view>

// Text folded for searching: case folded, diacritics dropped ("Český" -> "cesky").
QString FoldedForSearch(const QString& text);

// The filter bar's choice of articles, in the order of its entries.
enum class TArticleChoice { All = 0, NewOnly = 1, NewAndUnread = 2 };

class TReadingFilter {
public:
    TReadingFilter() = default;
    TReadingFilter(TArticleChoice choice, const QString& text);

    TArticleChoice Choice() const { return FChoice; }
    // The search text as it is compared: trimmed and folded.
    const QString& FoldedText() const { return FFoldedText; }
    // False when it admits every article (all of them, no search text).
    bool IsActive() const { return FChoice != TArticleChoice::All || !FFoldedText.isEmpty(); }
    bool Admits(const TXMLArticle& article) const;
    // The same for an article whose title is given folded already, as UTF-8.
    bool Admits(const TXMLArticle& article, std::string_view foldedTitle) const;

private:
    TArticleChoice FChoice = TArticleChoice::All;
    QString FFoldedText;
    std::string FFoldedUtf8;
};
