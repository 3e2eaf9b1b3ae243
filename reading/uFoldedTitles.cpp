/*
 * Caches each article's folded title by index, refolding only when the slot is new or the current
 * title's hash differs from the stored one; the cache grows with the channel and never shrinks.
 */
#include "reading/uFoldedTitles.h"

#include "reading/uReadingFilter.h"

#include <functional>

std::string_view TFoldedTitles::Of(const TXMLChannel& channel, int index)
{
    const auto at = static_cast<std::size_t>(index);
    if (FEntries.size() < static_cast<std::size_t>(channel.ArticleCount()))
        FEntries.resize(static_cast<std::size_t>(channel.ArticleCount()));
    const std::string& title = channel.Article(index)->Title();
    const std::size_t hash = std::hash<std::string>{}(title);
    TEntry& entry = FEntries[at];
    if (!entry.Folded || entry.Hash != hash) {
        entry.Text = FoldedForSearch(QString::fromStdString(title)).toStdString();
        entry.Hash = hash;
        entry.Folded = true;
    }
    return entry.Text;
}
