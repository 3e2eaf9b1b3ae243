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

// A file the article carries along (a podcast's audio, a picture): as the feed names it.
struct TEnclosure {
    std::string Url;
    std::string Type;   // the media type; empty when the feed gives none
    std::int64_t Length = -1; // in bytes; -1 when the feed gives none

    bool operator==(const TEnclosure&) const = default;
};

class TXMLArticle {
public:
    TXMLArticle(std::string title, std::string link, std::string description, TArticleStatus status);
    // A copy with everything but the tree row, which stays the original's alone.
    TXMLArticle(const TXMLArticle& other);
    TXMLArticle& operator=(const TXMLArticle&) = delete;

    // What the feed gives as the item's summary: the text the channel page and the hint show.
    const std::string& Description() const { return FDescription; }
    const std::string& Title() const { return FTitle; }
    const std::string& Link() const { return FLink; }
    TArticleStatus Status() const { return FStatus; }
    // The channel tree's row that shows the article; never owned, never stored.
    void* Node() const { return FNode; }

    // The whole text (HTML) where the feed carries it beside the description; empty when
    // the feed gives no more than the description.
    const std::string& Content() const;
    // The article's whole text as best known: its content, else its description.
    const std::string& FullText() const { return Content().empty() ? FDescription : Content(); }
    // Who wrote it, as the feed names them; empty when unknown.
    const std::string& Author() const;
    // When it was published (the feed's own date, else the time it was first seen), in
    // seconds since 1970-01-01 UTC; 0: unknown.
    std::int64_t Date() const { return FDate; }
    const std::vector<TEnclosure>& Enclosures() const;
    // A starred article is kept whatever the limits on a channel's articles.
    bool Starred() const { return FStarred; }
    // The article's id on the sync server its channel comes from; 0: a feed's own article.
    std::int64_t SyncId() const;

    void SetStatus(TArticleStatus status) { FStatus = status; }
    void SetNode(void* node) { FNode = node; }
    void SetContent(std::string content);
    void SetAuthor(std::string author);
    void SetDate(std::int64_t secondsSinceEpoch) { FDate = secondsSinceEpoch; }
    void SetEnclosures(std::vector<TEnclosure> enclosures);
    void SetStarred(bool starred) { FStarred = starred; }
    void SetSyncId(std::int64_t id);
    // A read article becomes unread again; a new or unread one stays as it is.
    void MarkUnread()
    {
        if (FStatus == asRead)
            FStatus = asUnread;
    }

private:
    // What not every article carries, held apart so that the others stay small.
    struct TExtra {
        std::string Author;
        std::string Content;
        std::vector<TEnclosure> Enclosures;
        std::int64_t SyncId = 0;
    };
    TExtra& extra();
    void dropEmptyExtra();

    std::string FDescription;
    std::string FTitle;
    std::string FLink;
    TArticleStatus FStatus;
    bool FStarred = false;
    void* FNode = nullptr;
    std::int64_t FDate = 0;
    std::unique_ptr<TExtra> FExtra;
};

// How a channel's articles open: as the feed's own content in a page of the program, or
// as their web pages.
enum class TArticleView : std::uint8_t {
    Default = 0, // as the program's setting says
    Content = 1,
    WebPage = 2,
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
    // Drops every article after the first `kept` that is not starred (the rule a load of
    // data.xml keeps articles by).
    void KeepFirstArticles(int kept);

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
    // The feed's id on the synced account's server; 0: the channel downloads its own feed.
    std::int64_t SyncFeedId() const { return FSyncFeedId; }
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
    void SetSyncFeedId(std::int64_t id) { FSyncFeedId = id; }
    void SetValidators(std::string etag, std::string lastModified)
    {
        FETag = std::move(etag);
        FLastModified = std::move(lastModified);
    }
    const std::vector<std::string>& FolderPath() const { return FFolderPath; }
    void SetFolderPath(std::vector<std::string> path) { FFolderPath = std::move(path); }
    // The channel's own choice of how its articles open.
    TArticleView ArticleView() const { return FArticleView; }
    void SetArticleView(TArticleView view) { FArticleView = view; }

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
    std::int64_t FSyncFeedId = 0;
    std::string FETag;
    std::string FLastModified;
    std::vector<std::string> FFolderPath; // the folders from the top down; empty: at the top
    TArticleView FArticleView = TArticleView::Default;
};

// Captions of the update-interval codes 0..9: English, translated in the context "AutoLoad".
extern const char* const AutoLoadLabels[10];
