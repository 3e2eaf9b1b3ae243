#include "store/tpChannel.h"

#include <algorithm>

#include <stdexcept>

// The captions are marked for the translation tools; the feed commands use this file without
// Qt (not even its headers, which would tie the program to the Qt library).
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, text) text
#endif

const char* const AutoLoadLabels[10] = {
    QT_TRANSLATE_NOOP("AutoLoad", "Off"), QT_TRANSLATE_NOOP("AutoLoad", "5 minutes"),
    QT_TRANSLATE_NOOP("AutoLoad", "10 minutes"), QT_TRANSLATE_NOOP("AutoLoad", "20 minutes"),
    QT_TRANSLATE_NOOP("AutoLoad", "30 minutes"), QT_TRANSLATE_NOOP("AutoLoad", "1 hour"),
    QT_TRANSLATE_NOOP("AutoLoad", "2 hours"), QT_TRANSLATE_NOOP("AutoLoad", "5 hours"),
    QT_TRANSLATE_NOOP("AutoLoad", "12 hours"), QT_TRANSLATE_NOOP("AutoLoad", "Once a day"),
};

TXMLArticle::TXMLArticle(std::string title, std::string link, std::string description,
                         TArticleStatus status)
    : FDescription(std::move(description)), FTitle(std::move(title)), FLink(std::move(link)),
      FStatus(status)
{
}

TXMLArticle::TXMLArticle(const TXMLArticle& other)
    : FDescription(other.FDescription), FTitle(other.FTitle), FLink(other.FLink), FStatus(other.FStatus),
      FStarred(other.FStarred), FDate(other.FDate),
      FExtra(other.FExtra ? std::make_unique<TExtra>(*other.FExtra) : nullptr)
{
}

namespace {

const std::string noText;

} // namespace

const std::string& TXMLArticle::Author() const
{
    return FExtra ? FExtra->Author : noText;
}

const std::string& TXMLArticle::Content() const
{
    return FExtra ? FExtra->Content : noText;
}

const std::vector<TEnclosure>& TXMLArticle::Enclosures() const
{
    static const std::vector<TEnclosure> none;
    return FExtra ? FExtra->Enclosures : none;
}

std::int64_t TXMLArticle::SyncId() const
{
    return FExtra ? FExtra->SyncId : 0;
}

TXMLArticle::TExtra& TXMLArticle::extra()
{
    if (!FExtra)
        FExtra = std::make_unique<TExtra>();
    return *FExtra;
}

void TXMLArticle::dropEmptyExtra()
{
    if (FExtra && FExtra->Author.empty() && FExtra->Content.empty() && FExtra->Enclosures.empty()
        && FExtra->SyncId == 0)
        FExtra.reset();
}

void TXMLArticle::SetAuthor(std::string author)
{
    if (author.empty() && !FExtra)
        return;
    extra().Author = std::move(author);
    dropEmptyExtra();
}

void TXMLArticle::SetContent(std::string content)
{
    if (content.empty() && !FExtra)
        return;
    extra().Content = std::move(content);
    dropEmptyExtra();
}

void TXMLArticle::SetEnclosures(std::vector<TEnclosure> enclosures)
{
    if (enclosures.empty() && !FExtra)
        return;
    extra().Enclosures = std::move(enclosures);
    dropEmptyExtra();
}

void TXMLArticle::SetSyncId(std::int64_t id)
{
    if (id == 0 && !FExtra)
        return;
    extra().SyncId = id;
    dropEmptyExtra();
}

TXMLChannel::TXMLChannel(std::string title, std::string link, std::string description,
                         std::string rssLink)
    : FDescription(std::move(description)), FTitle(std::move(title)), FLink(std::move(link)),
      FRssLink(std::move(rssLink))
{
}

std::unique_ptr<TXMLChannel> TXMLChannel::Clone() const
{
    auto copy = std::make_unique<TXMLChannel>(FTitle, FLink, FDescription, FRssLink);
    copy->FUserTitle = FUserTitle;
    copy->FId = FId;
    copy->FAutoLoad = FAutoLoad;
    copy->FLastRefresh = FLastRefresh;
    copy->FSyncFeedId = FSyncFeedId;
    copy->FETag = FETag;
    copy->FLastModified = FLastModified;
    copy->FFolderPath = FFolderPath;
    copy->FArticleView = FArticleView;
    copy->FArticles.reserve(FArticles.size());
    for (const auto& article : FArticles)
        copy->FArticles.push_back(std::make_unique<TXMLArticle>(*article));
    return copy;
}

TXMLArticle* TXMLChannel::AddArticle(std::string title, std::string link, std::string description,
                                     TArticleStatus status)
{
    return InsertArticle(ArticleCount(), std::move(title), std::move(link), std::move(description),
                         status);
}

TXMLArticle* TXMLChannel::InsertArticle(int index, std::string title, std::string link,
                                        std::string description, TArticleStatus status)
{
    if (index < 0 || index > ArticleCount())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    auto article = std::make_unique<TXMLArticle>(std::move(title), std::move(link),
                                                 std::move(description), status);
    TXMLArticle* result = article.get();
    FArticles.insert(FArticles.begin() + index, std::move(article));
    return result;
}

TXMLArticle* TXMLChannel::Article(int index) const
{
    if (index < 0 || index >= ArticleCount())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return FArticles[static_cast<size_t>(index)].get();
}

void TXMLChannel::KeepFirstArticles(int kept)
{
    if (kept < 0 || kept >= ArticleCount())
        return;
    const auto dropped = std::remove_if(FArticles.begin() + kept, FArticles.end(),
                                        [](const auto& article) { return !article->Starred(); });
    FArticles.erase(dropped, FArticles.end());
}

TXMLArticle* TXMLChannel::FindArticleByLink(const std::string& link) const
{
    for (const auto& article : FArticles)
        if (article->Link() == link)
            return article.get();
    return nullptr;
}
