#pragma once
// The in-memory model of subscribed channels and their articles.
// Texts are UTF-8; data.xml and the channel page convert at their edges.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum TArticleStatus : std::uint8_t {
    asNew = 0,    // arrived with the latest merge of its channel
    asUnread = 1, // was new before the latest merge and has not been opened
    asRead = 2,   // opened by the user; final
};

class TXMLArticle {
public:
    TXMLArticle(std::string title, std::string link, std::string description, TArticleStatus status);

    const std::string& Description() const { return FDescription; }
    const std::string& Title() const { return FTitle; }
    const std::string& Link() const { return FLink; }
    TArticleStatus Status() const { return FStatus; }
    // The channel tree's row that shows the article; never owned, never stored.
    void* Node() const { return FNode; }

    void SetStatus(TArticleStatus status) { FStatus = status; }
    void SetNode(void* node) { FNode = node; }

private:
    std::string FDescription;
    std::string FTitle;
    std::string FLink;
    TArticleStatus FStatus;
    void* FNode = nullptr;
};

class TXMLChannel {
public:
    TXMLChannel(std::string title, std::string link, std::string description, std::string rssLink);

    TXMLChannel(const TXMLChannel&) = delete;
    TXMLChannel& operator=(const TXMLChannel&) = delete;
    TXMLChannel(TXMLChannel&&) = default;
    TXMLChannel& operator=(TXMLChannel&&) = default;

    // A copy with every article and stored value, for writing while this channel goes on
    // changing; the copy's articles have no tree rows.
    std::unique_ptr<TXMLChannel> Clone() const;

    // Appends at the end; no duplicate check, no limit.
    TXMLArticle* AddArticle(std::string title, std::string link, std::string description,
                            TArticleStatus status);
    // Inserts before position index (0 = top); index lies in 0..ArticleCount().
    TXMLArticle* InsertArticle(int index, std::string title, std::string link,
                               std::string description, TArticleStatus status);
    int ArticleCount() const { return static_cast<int>(FArticles.size()); }
    // Throws std::out_of_range outside 0..ArticleCount()-1.
    TXMLArticle* Article(int index) const;
    // The article nearest the top whose link equals `link` byte for byte, or nullptr.
    TXMLArticle* FindArticleByLink(const std::string& link) const;
    void ClearArticles() { FArticles.clear(); }

    const std::string& Description() const { return FDescription; }
    const std::string& Title() const { return FTitle; }
    // The name the user gave the channel; empty: none, the feed's title is shown.
    const std::string& UserTitle() const { return FUserTitle; }
    // The name the channel is shown by: the user's, else the feed's.
    const std::string& ShownTitle() const { return FUserTitle.empty() ? FTitle : FUserTitle; }
    const std::string& Link() const { return FLink; }
    const std::string& RssLink() const { return FRssLink; }
    std::int32_t Id() const { return FId; }
    std::int32_t AutoLoad() const { return FAutoLoad; }
    // When the channel's feed was last downloaded, in seconds since 1970-01-01 UTC; 0: never.
    std::int64_t LastRefresh() const { return FLastRefresh; }
    // Validators of the last feed document received, to ask for it only when it changed.
    const std::string& ETag() const { return FETag; }
    const std::string& LastModified() const { return FLastModified; }

    void SetTitle(std::string title) { FTitle = std::move(title); }
    void SetUserTitle(std::string title) { FUserTitle = std::move(title); }
    void SetDescription(std::string description) { FDescription = std::move(description); }
    void SetLink(std::string link) { FLink = std::move(link); }
    void SetRssLink(std::string rssLink) { FRssLink = std::move(rssLink); }
    void SetId(std::int32_t id) { FId = id; }
    void SetAutoLoad(std::int32_t autoLoad) { FAutoLoad = autoLoad; }
    void SetLastRefresh(std::int64_t secondsSinceEpoch) { FLastRefresh = secondsSinceEpoch; }
    void SetValidators(std::string etag, std::string lastModified)
    {
        FETag = std::move(etag);
        FLastModified = std::move(lastModified);
    }
    const std::vector<std::string>& FolderPath() const { return FFolderPath; }
    void SetFolderPath(std::vector<std::string> path) { FFolderPath = std::move(path); }

private:
    std::vector<std::unique_ptr<TXMLArticle>> FArticles; // index 0 is the top
    std::string FDescription;
    std::string FTitle;
    std::string FUserTitle;
    std::string FLink;
    std::string FRssLink;
    std::int32_t FId = 0;
    std::int32_t FAutoLoad = 0;
    std::int64_t FLastRefresh = 0;
    std::string FETag;
    std::string FLastModified;
    std::vector<std::string> FFolderPath; // the folders from the top down; empty: at the top
};

// Captions of the update-interval codes 0..9.
extern const char* const AutoLoadLabels[10];
