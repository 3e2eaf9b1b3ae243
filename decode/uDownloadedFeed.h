#pragma once
// What a finished download of a channel's address holds: a feed of any format, a web page
// announcing the feed to download instead, or neither.

#include "decode/dmDecoder.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

enum class TFeedProblem : std::uint8_t {
    None,
    NoFeedFound,       // neither a feed nor a page announcing one
    AnnouncedNotAFeed, // the address a page announced gave no feed either
};

struct TDownloadedFeed {
    std::unique_ptr<TXMLChannel> Channel; // the decoded channel, or null
    std::string AnnouncedAddress;         // no channel: the feed the page announces, to download next
    TFeedProblem Problem = TFeedProblem::None;
};

// Reads text downloaded from address. A page is followed only when address was not itself
// announced by a page (addressWasAnnounced), so that pages never lead from one to another.
// An article without a date of its own is dated `seenAt` (seconds since 1970-01-01 UTC;
// none: now), the time it was first seen if the channel did not hold it yet.
TDownloadedFeed ReadDownloadedFeed(TXMLDecoder& decoder, std::string_view text, std::string_view address,
                                   bool addressWasAnnounced, std::optional<std::int64_t> seenAt = std::nullopt);
