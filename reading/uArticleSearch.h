#pragma once
// Search over the articles of every channel: the words of titles and descriptions (the
// text a description shows, see DescriptionText), compared without regard to case or
// diacritics. Every word of a query must occur in an article, the last one as the start of
// a word unless the query ends after it ("praha poč" finds "Praha: počasí na víkend").
// Results come newest first by the dates the caller gives, articles without a date last,
// equal dates in the order of the channel tree and then of the channel's articles.
//
// The index keeps one immutable part per channel, so a refresh that merges one channel
// replaces that channel's part only, and removing a channel drops its part. A part can be
// built on any thread (TChannelSearchIndex::Build) and handed to the index afterwards.

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

class TXMLArticle;
class TXMLChannel;

// An article as the index takes it: its title (text), its description (HTML) and when it
// was published (seconds since 1970-01-01 UTC), if known.
struct TSearchArticle {
    std::string_view Title;
    std::string_view Description;
    std::optional<std::int64_t> Published;
};

// The words of one channel's articles, each with the articles it occurs in.
class TChannelSearchIndex {
public:
    static std::shared_ptr<const TChannelSearchIndex> Build(const std::vector<TSearchArticle>& articles);

    int ArticleCount() const { return static_cast<int>(FPublished.size()); }
    int WordCount() const { return static_cast<int>(FWordEnds.size()); }
    // Sorted article positions (their index in the list built from) whose words include
    // this word (folded, UTF-8), or all those with a word starting with it.
    std::vector<std::uint32_t> ArticlesWithWord(std::string_view word) const;
    std::vector<std::uint32_t> ArticlesWithWordStarting(std::string_view prefix) const;
    // Seconds since 1970-01-01 UTC; NoDate when the article has none.
    static constexpr std::int64_t NoDate = INT64_MIN;
    std::int64_t Published(std::uint32_t article) const { return FPublished[article]; }
    // The memory the part holds, in bytes.
    std::size_t Bytes() const;

private:
    friend class TArticleSearch;
    struct TWords;
    // Lays the sorted words out; gives each word's first place in the article lists.
    std::vector<std::uint32_t> placeWords(const TWords& words);
    void fillPostings(const TWords& words, std::vector<std::uint32_t> fillAt);
    std::string_view WordAt(std::uint32_t index) const;
    // The words [first, last) of the sorted list that equal the word, or start with it.
    std::pair<std::uint32_t, std::uint32_t> WordRange(std::string_view word, bool asPrefix) const;
    // Postings of the words [first, last) merged into one sorted list.
    std::vector<std::uint32_t> ArticlesOfWords(std::pair<std::uint32_t, std::uint32_t> range) const;

    std::string FWords;                     // the sorted distinct words, one after another
    std::vector<std::uint32_t> FWordEnds;   // where word i ends in FWords
    std::vector<std::uint32_t> FPostingEnds; // where word i's articles end in FPostings
    // Ascending article positions per word: two bytes each while the channel holds at most
    // 65,536 articles, else four.
    std::variant<std::vector<std::uint16_t>, std::vector<std::uint32_t>> FPostings;
    std::vector<std::int64_t> FPublished;
};

// One article found: its channel and position there, and its date.
struct TSearchHit {
    std::int32_t ChannelId = 0;
    std::uint32_t Article = 0;
    std::int64_t Published = TChannelSearchIndex::NoDate;
    bool operator==(const TSearchHit&) const = default;
};

struct TSearchResult {
    std::vector<TSearchHit> Hits; // newest first, at most the limit asked for
    std::size_t Total = 0;        // every article found
};

// A query as the index compares it: its folded words, the last one maybe a prefix.
class TSearchQuery {
public:
    explicit TSearchQuery(const QString& text);
    bool IsEmpty() const { return FWords.empty() && FPrefix.empty(); }
    // Distinct whole words, and the last word as typed so far (empty when the text ends
    // after a word).
    const std::vector<std::string>& Words() const { return FWords; }
    const std::string& Prefix() const { return FPrefix; }

private:
    std::vector<std::string> FWords;
    std::string FPrefix;
};

class TArticleSearch {
public:
    // A channel's position in the channel tree (smaller first); it orders articles of
    // equal date.
    using TTreeOrder = std::function<int(std::int32_t channelId)>;
    using TArticleDate = std::function<std::optional<std::int64_t>(const TXMLArticle&)>;

    // Indexes a channel's articles in place of what the index held for it.
    void SetChannel(std::int32_t channelId, const std::vector<TSearchArticle>& articles);
    void SetChannel(std::int32_t channelId, const TXMLChannel& channel, const TArticleDate& dateOf);
    void SetChannel(std::int32_t channelId, std::shared_ptr<const TChannelSearchIndex> part);
    void RemoveChannel(std::int32_t channelId);
    void Clear() { FChannels.clear(); }
    bool HasChannel(std::int32_t channelId) const { return FChannels.count(channelId) != 0; }
    std::size_t Bytes() const;

    // The articles that hold every word of the query, newest first; an empty query finds
    // nothing. Without a tree order, channels are ordered by their ids. Only the hits up to
    // the limit are sorted: a list that shows the first thousand stays quick even when a
    // query of one letter finds nearly every article.
    TSearchResult Find(const TSearchQuery& query, std::size_t limit = SIZE_MAX,
                       const TTreeOrder& treeOrder = {}) const;
    TSearchResult Find(const QString& query, std::size_t limit = SIZE_MAX, const TTreeOrder& treeOrder = {}) const
    {
        return Find(TSearchQuery(query), limit, treeOrder);
    }

private:
    std::unordered_map<std::int32_t, std::shared_ptr<const TChannelSearchIndex>> FChannels;
};
