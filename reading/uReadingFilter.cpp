#include "reading/uReadingFilter.h"

#include <array>

namespace {

// Folding by the rules: compatibility decomposition, combining marks dropped, case folded.
QString foldedByRules(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            folded += c;
    return folded.toCaseFolded();
}

// The folded forms of the characters below U+0180 (ASCII, Latin-1 and Latin Extended-A:
// the letters of Czech and its neighbours), worked out once by the rules.
constexpr char16_t TabledBelow = 0x180;

const std::array<QString, TabledBelow>& foldedTable()
{
    static const std::array<QString, TabledBelow> table = [] {
        std::array<QString, TabledBelow> folded;
        for (char16_t c = 0; c < TabledBelow; ++c)
            folded[c] = foldedByRules(QString(QChar(c)));
        return folded;
    }();
    return table;
}

} // namespace

// Titles are folded for every search over every shown article: the common characters come
// from the table, runs of any others are folded by the rules.
QString FoldedForSearch(const QString& text)
{
    const auto& table = foldedTable();
    QString folded;
    folded.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const char16_t c = text.at(i).unicode();
        if (c < TabledBelow) {
            folded += table[c];
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < text.size() && text.at(end).unicode() >= TabledBelow)
            ++end;
        folded += foldedByRules(text.mid(i, end - i));
        i = end;
    }
    return folded;
}

TReadingFilter::TReadingFilter(TArticleChoice choice, const QString& text)
    : FChoice(choice), FFoldedText(FoldedForSearch(text.trimmed())), FFoldedUtf8(FFoldedText.toStdString())
{
}

namespace {

bool admitsStatus(TArticleChoice choice, TArticleStatus status)
{
    switch (choice) {
    case TArticleChoice::NewOnly: return status == asNew;
    case TArticleChoice::NewAndUnread: return status == asNew || status == asUnread;
    default: return true;
    }
}

} // namespace

bool TReadingFilter::Admits(const TXMLArticle& article) const
{
    return Admits(article, FFoldedUtf8.empty() ? std::string()
                                               : FoldedForSearch(QString::fromStdString(article.Title())).toStdString());
}

bool TReadingFilter::Admits(const TXMLArticle& article, std::string_view foldedTitle) const
{
    // UTF-8 is searched byte by byte: a whole character's bytes never match inside another's.
    return admitsStatus(FChoice, article.Status())
        && (FFoldedUtf8.empty() || foldedTitle.find(FFoldedUtf8) != std::string_view::npos);
}
