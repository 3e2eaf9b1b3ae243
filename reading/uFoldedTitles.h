#pragma once
// The titles of one channel's articles folded for the title filter (FoldedForSearch), kept
// from one search to the next: typing into the filter bar compares the folded text with
// every shown title at each key, and folding them anew each time blocked the window. A
// title is folded again only when the one at its place changed (its hash differs).

#include "store/tpChannel.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class TFoldedTitles {
public:
    // The folded title of the channel's article at index, as UTF-8.
    std::string_view Of(const TXMLChannel& channel, int index);

private:
    struct TEntry {
        std::size_t Hash = 0;
        bool Folded = false;
        std::string Text;
    };
    std::vector<TEntry> FEntries;
};
