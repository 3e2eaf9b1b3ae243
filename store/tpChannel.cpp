#include "store/tpChannel.h"

#include <stdexcept>

const char* const AutoLoadLabels[10] = {
    "Vypnuto", "5 minut", "10 minut", "20 minut", "30 minut",
    "1 hodinu", "2 hodiny", "5 hodin", "12 hodin", "1 denně",
};

TXMLArticle::TXMLArticle(std::string title, std::string link, std::string description,
                         TArticleStatus status)
    : FDescription(std::move(description)), FTitle(std::move(title)), FLink(std::move(link)),
      FStatus(status)
{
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
    copy->FETag = FETag;
    copy->FLastModified = FLastModified;
    copy->FFolderPath = FFolderPath;
    copy->FArticles.reserve(FArticles.size());
    for (const auto& article : FArticles)
        copy->FArticles.push_back(
            std::make_unique<TXMLArticle>(article->Title(), article->Link(), article->Description(), article->Status()));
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

TXMLArticle* TXMLChannel::FindArticleByLink(const std::string& link) const
{
    for (const auto& article : FArticles)
        if (article->Link() == link)
            return article.get();
    return nullptr;
}
