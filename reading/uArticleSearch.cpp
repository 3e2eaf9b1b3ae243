/*
 * Builds an inverted index per channel and answers queries over all of them. Build records each
 * article's date, then TWords numbers every distinct word in the order it is first seen and lists
 * each article's distinct word numbers. placeWords sorts the words, concatenates them into FWords
 * and reserves each word's slice of the postings, and fillPostings writes article positions into
 * those slices. A lookup binary-searches the sorted words for a word or prefix range and reads its
 * postings. TArticleSearch::Find intersects the lists of every query word in each channel, then
 * selects and sorts the first hits across all channels.
 */
#include "reading/uArticleSearch.h"

#include "reading/uArticleText.h"
#include "store/tpChannel.h"

#include <QByteArrayView>
#include <QHash>

#include <algorithm>
#include <iterator>

namespace {

// The width of one block of the bitmap in ArticlesOfWords: article n is bit n % 64 of block n /
// 64.
constexpr std::uint32_t BitsPerWord = 64;

// The words an article is found by: those of its title and of its description's text.
TSearchWords wordsOfArticle(const TSearchArticle& article)
{
    TSearchWords words(article.Title);
    words.Add(DescriptionText(article.Description));
    return words;
}

} // namespace

// The distinct words of a channel's articles, numbered as they first occur, and for each
// article the numbers of its distinct words.
struct TChannelSearchIndex::TWords {
    // The keys of Numbers and the views in Words point into the folded text of these entries,
    // which is why the constructor reserves Texts before adding any article.
    std::vector<TSearchWords> Texts; // the keys of Numbers look into these
    QHash<QByteArrayView, std::uint32_t> Numbers; // open addressing: few cache misses
    std::vector<std::string_view> Words;
    std::vector<std::uint32_t> ArticleCount;  // per word: the articles holding it
    // UINT32_MAX stands for no article yet, so article 0 still counts as new.
    std::vector<std::uint32_t> LastArticle;   // per word: the last article holding it
    // Article a's numbers are ArticleWords[ArticleEnds[a - 1], ArticleEnds[a]), starting at 0 for
    // a = 0.
    std::vector<std::uint32_t> ArticleWords;  // the word numbers of every article in turn
    std::vector<std::uint32_t> ArticleEnds;   // where each article's numbers end

    explicit TWords(const std::vector<TSearchArticle>& articles)
    {
        // With the capacity fixed up front, emplace_back never relocates the earlier entries whose
        // text the hash keys view.
        Texts.reserve(articles.size());
        ArticleEnds.reserve(articles.size());
        for (std::uint32_t position = 0; position < articles.size(); ++position) {
            const TSearchWords& words = Texts.emplace_back(wordsOfArticle(articles[position]));
            for (int w = 0; w < words.Count(); ++w)
                addOccurrence(words.Word(w), position);
            ArticleEnds.push_back(static_cast<std::uint32_t>(ArticleWords.size()));
        }
    }

    // Counts the word for the article once, however often it occurs there.
    void addOccurrence(std::string_view word, std::uint32_t article)
    {
        const QByteArrayView key(word.data(), static_cast<qsizetype>(word.size()));
        auto found = Numbers.constFind(key);
        if (found == Numbers.constEnd()) {
            found = Numbers.emplace(key, static_cast<std::uint32_t>(Words.size()));
            Words.push_back(word);
            ArticleCount.push_back(0);
            LastArticle.push_back(UINT32_MAX);
        }
        const std::uint32_t number = *found;
        // Articles are added in ascending order, so comparing with the last article is enough:
        // "praha praha" in article 3 adds 3 to the word's count once.
        if (LastArticle[number] == article)
            return;
        LastArticle[number] = article;
        ++ArticleCount[number];
        ArticleWords.push_back(number);
    }
};

std::shared_ptr<const TChannelSearchIndex> TChannelSearchIndex::Build(const std::vector<TSearchArticle>& articles)
{
    // FPublished is filled first because fillPostings picks the width of the postings from its
    // size; TWords is temporary and only the sorted layout is kept.
    auto index = std::make_shared<TChannelSearchIndex>();
    index->FPublished.reserve(articles.size());
    for (const TSearchArticle& article : articles)
        index->FPublished.push_back(article.Published.value_or(NoDate));
    const TWords words(articles);
    index->fillPostings(words, index->placeWords(words));
    return index;
}

std::vector<std::uint32_t> TChannelSearchIndex::placeWords(const TWords& words)
{
    std::vector<std::uint32_t> order(words.Words.size());
    for (std::uint32_t n = 0; n < order.size(); ++n)
        order[n] = n;
    // Ordering by the bytes of the folded UTF-8 puts every word that shares a prefix into one
    // contiguous run, which WordRange relies on.
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return words.Words[a] < words.Words[b]; });
    // Each word's list of articles follows those of the words before it.
    std::vector<std::uint32_t> fillAt(words.Words.size());
    FWordEnds.reserve(order.size());
    FPostingEnds.reserve(order.size());
    std::uint32_t postings = 0;
    for (const std::uint32_t n : order) {
        FWords += words.Words[n];
        FWordEnds.push_back(static_cast<std::uint32_t>(FWords.size()));
        // For example, sorted words "a" in 2 articles and "b" in 3 give fillAt 0 and 2, and
        // FPostingEnds {2, 5}.
        fillAt[n] = postings;
        postings += words.ArticleCount[n];
        FPostingEnds.push_back(postings);
    }
    FWords.shrink_to_fit();
    return fillAt;
}

void TChannelSearchIndex::fillPostings(const TWords& words, std::vector<std::uint32_t> fillAt)
{
    // The variant starts with its first alternative, the 16-bit list, whose positions 0 to 65535
    // cover 65,536 articles; any larger channel switches to 32 bits.
    if (FPublished.size() > 65536)
        FPostings = std::vector<std::uint32_t>();
    std::visit(
        [&](auto& list) {
            using TPosition = typename std::decay_t<decltype(list)>::value_type;
            list.resize(FPostingEnds.empty() ? 0 : FPostingEnds.back());
            // Article by article: every word's list comes out in ascending order.
            std::uint32_t from = 0;
            for (std::uint32_t article = 0; article < words.ArticleEnds.size(); ++article) {
                for (std::uint32_t i = from; i < words.ArticleEnds[article]; ++i)
                    list[fillAt[words.ArticleWords[i]]++] = static_cast<TPosition>(article);
                from = words.ArticleEnds[article];
            }
        },
        FPostings);
}

std::string_view TChannelSearchIndex::WordAt(std::uint32_t index) const
{
    // FWordEnds holds only end offsets, so word i starts where word i - 1 ends, or at 0 for the
    // first word.
    const std::uint32_t start = index == 0 ? 0 : FWordEnds[index - 1];
    return std::string_view(FWords).substr(start, FWordEnds[index] - start);
}

std::pair<std::uint32_t, std::uint32_t> TChannelSearchIndex::WordRange(std::string_view word, bool asPrefix) const
{
    // Binary searches over the word numbers, comparing the words they stand for.
    std::uint32_t low = 0;
    std::uint32_t high = static_cast<std::uint32_t>(FWordEnds.size());
    // A lower bound: low ends at the first word not less than the one sought.
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        if (WordAt(middle) < word)
            low = middle + 1;
        else
            high = middle;
    }
    const std::uint32_t first = low;
    if (!asPrefix)
        return {first, first < FWordEnds.size() && WordAt(first) == word ? first + 1 : first};
    high = static_cast<std::uint32_t>(FWordEnds.size());
    // Every word starting with the prefix sorts at or after first and before any later word that
    // does not, so a second search for where the prefix stops matching ends the run: "pocasi",
    // "pocet", "pod" with "poc" give [0, 2).
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        if (WordAt(middle).substr(0, word.size()) == word)
            low = middle + 1;
        else
            high = middle;
    }
    return {first, low};
}

std::vector<std::uint32_t> TChannelSearchIndex::ArticlesOfWords(std::pair<std::uint32_t, std::uint32_t> range) const
{
    const auto [first, last] = range;
    // An empty range means no word matched, so there is nothing to read.
    if (first == last)
        return {};
    return std::visit(
        [&](const auto& list) {
            const auto postingsOf = [&](std::uint32_t word) {
                const std::uint32_t start = word == 0 ? 0 : FPostingEnds[word - 1];
                return std::pair(list.begin() + start, list.begin() + FPostingEnds[word]);
            };
            // One word's postings are already sorted and distinct and are copied as they are,
            // widened to 32 bits when stored in 16.
            if (last - first == 1) {
                const auto [begin, end] = postingsOf(first);
                return std::vector<std::uint32_t>(begin, end);
            }
            // Several words: their articles marked in one bit per article, read out in order.
            std::vector<std::uint64_t> marks((FPublished.size() + BitsPerWord - 1) / BitsPerWord);
            for (std::uint32_t word = first; word < last; ++word) {
                const auto [begin, end] = postingsOf(word);
                for (auto it = begin; it != end; ++it)
                    marks[*it / BitsPerWord] |= std::uint64_t{1} << (*it % BitsPerWord);
            }
            std::vector<std::uint32_t> articles;
            for (std::uint32_t block = 0; block < marks.size(); ++block)
                for (std::uint64_t bits = marks[block]; bits != 0; bits &= bits - 1)
                    articles.push_back(block * BitsPerWord + static_cast<std::uint32_t>(__builtin_ctzll(bits)));
            return articles;
        },
        FPostings);
}

std::vector<std::uint32_t> TChannelSearchIndex::ArticlesWithWord(std::string_view word) const
{
    return ArticlesOfWords(WordRange(word, false));
}

std::vector<std::uint32_t> TChannelSearchIndex::ArticlesWithWordStarting(std::string_view prefix) const
{
    return ArticlesOfWords(WordRange(prefix, true));
}

std::size_t TChannelSearchIndex::Bytes() const
{
    const std::size_t postings =
        std::visit([](const auto& list) { return sizeof(list.front()) * list.capacity(); }, FPostings);
    return sizeof(*this) + FWords.capacity() + sizeof(std::uint32_t) * (FWordEnds.capacity() + FPostingEnds.capacity())
           + postings + sizeof(std::int64_t) * FPublished.capacity();
}

TSearchQuery::TSearchQuery(const QString& text)
{
    const TSearchWords words(text);
    // A text that ends inside a word is still being typed, and its last word becomes the prefix:
    // "praha poč" gives the whole word "praha" plus a prefix, while "praha " gives no prefix.
    const int whole = EndsWithinWord(text) ? words.Count() - 1 : words.Count();
    for (int w = 0; w < whole; ++w) {
        const std::string word(words.Word(w));
        // Repeated whole words are kept once, so "a a" looks up one list.
        if (std::find(FWords.begin(), FWords.end(), word) == FWords.end())
            FWords.push_back(word);
    }
    if (whole < words.Count())
        FPrefix = std::string(words.Word(whole));
}

void TArticleSearch::SetChannel(std::int32_t channelId, const std::vector<TSearchArticle>& articles)
{
    SetChannel(channelId, TChannelSearchIndex::Build(articles));
}

void TArticleSearch::SetChannel(std::int32_t channelId, const TXMLChannel& channel, const TArticleDate& dateOf)
{
    std::vector<TSearchArticle> articles;
    articles.reserve(static_cast<size_t>(channel.ArticleCount()));
    for (int i = 0; i < channel.ArticleCount(); ++i) {
        const TXMLArticle& article = *channel.Article(i);
        // Without dateOf every article is undated and sorts after dated ones.
        articles.push_back({article.Title(), article.Description(), dateOf ? dateOf(article) : std::nullopt});
    }
    SetChannel(channelId, articles);
}

void TArticleSearch::SetChannel(std::int32_t channelId, std::shared_ptr<const TChannelSearchIndex> part)
{
    // Any earlier part for the id is replaced; shared_ptr frees it once no other owner holds it.
    FChannels[channelId] = std::move(part);
}

void TArticleSearch::RemoveChannel(std::int32_t channelId)
{
    FChannels.erase(channelId);
}

std::size_t TArticleSearch::Bytes() const
{
    std::size_t bytes = 0;
    for (const auto& [id, part] : FChannels)
        bytes += part->Bytes();
    return bytes;
}

namespace {

struct TRankedHit {
    TSearchHit Hit;
    int TreeRank = 0;
};

// Newest first; no date after every date; then the tree's order, then the channel's.
bool comesBefore(const TRankedHit& a, const TRankedHit& b)
{
    if (a.Hit.Published != b.Hit.Published)
        return a.Hit.Published > b.Hit.Published;
    if (a.TreeRank != b.TreeRank)
        return a.TreeRank < b.TreeRank;
    if (a.Hit.ChannelId != b.Hit.ChannelId)
        return a.Hit.ChannelId < b.Hit.ChannelId;
    return a.Hit.Article < b.Hit.Article;
}

std::vector<std::uint32_t> intersected(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    std::vector<std::uint32_t> both;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
    return both;
}

// The articles of one channel's part that hold every word of the query.
std::vector<std::uint32_t> matchesIn(const TChannelSearchIndex& part, const TSearchQuery& query)
{
    std::vector<std::vector<std::uint32_t>> lists;
    lists.reserve(query.Words().size() + 1);
    for (const std::string& word : query.Words()) {
        lists.push_back(part.ArticlesWithWord(word));
        // A word the channel lacks rules out every article, so the remaining lookups are skipped.
        if (lists.back().empty())
            return {};
    }
    if (!query.Prefix().empty()) {
        lists.push_back(part.ArticlesWithWordStarting(query.Prefix()));
        if (lists.back().empty())
            return {};
    }
    // The shortest list first keeps every intersection small.
    std::sort(lists.begin(), lists.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
    std::vector<std::uint32_t> matches = std::move(lists.front());
    // The loop stops as soon as the intersection is empty, since nothing can come back.
    for (size_t i = 1; i < lists.size() && !matches.empty(); ++i)
        matches = intersected(matches, lists[i]);
    return matches;
}

} // namespace

TSearchResult TArticleSearch::Find(const TSearchQuery& query, std::size_t limit, const TTreeOrder& treeOrder) const
{
    TSearchResult result;
    if (query.IsEmpty())
        return result;
    std::vector<TRankedHit> hits;
    // unordered_map visits channels in no fixed order; comesBefore breaks every tie down to
    // channel id and article, so the sorted result does not depend on that order.
    for (const auto& [channelId, part] : FChannels) {
        const std::vector<std::uint32_t> matches = matchesIn(*part, query);
        if (matches.empty())
            continue;
        // treeOrder is asked once per channel that has matches, and every hit of that channel
        // shares the rank.
        const int rank = treeOrder ? treeOrder(channelId) : 0;
        for (const std::uint32_t article : matches)
            hits.push_back({{channelId, article, part->Published(article)}, rank});
    }
    // Total counts every match, before the limit cuts the list.
    result.Total = hits.size();
    // With the default SIZE_MAX, shown is the end, nth_element is skipped and everything is
    // sorted; with 50,000 hits and a limit of 1,000, nth_element partitions them and only 1,000
    // are sorted; a limit of 0 returns only the total.
    const auto shown = hits.begin() + static_cast<std::ptrdiff_t>(std::min(limit, hits.size()));
    // The first ones picked out in linear time, then only those sorted.
    if (shown != hits.end())
        std::nth_element(hits.begin(), shown, hits.end(), comesBefore);
    std::sort(hits.begin(), shown, comesBefore);
    result.Hits.reserve(static_cast<size_t>(shown - hits.begin()));
    for (auto it = hits.begin(); it != shown; ++it)
        result.Hits.push_back(it->Hit);
    return result;
}
