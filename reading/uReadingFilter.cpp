#include "reading/uReadingFilter.h"

QString FoldedForSearch(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            folded += c;
    return folded.toCaseFolded();
}

TReadingFilter::TReadingFilter(TArticleChoice choice, const QString& text)
    : FChoice(choice), FFoldedText(FoldedForSearch(text.trimmed()))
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
    if (!admitsStatus(FChoice, article.Status()))
        return false;
    return FFoldedText.isEmpty() || FoldedForSearch(QString::fromStdString(article.Title())).contains(FFoldedText);
}
