#pragma once
// The dates feeds give their items, in the forms feeds really use: the mail date of RSS
// ("Tue, 10 Jun 2003 04:00:00 GMT", with or without the weekday, two- or four-digit
// years, numeric or named zones, weekdays and months in a few other languages) and the
// ISO 8601 dates of Atom, Dublin Core and JSON Feed ("2003-12-13T18:30:02Z", with or
// without a zone, or a date alone).

#include "store/uDateText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The instant the text names, in seconds since 1970-01-01 UTC; none when the text is no
// date of those forms, names a day or time that does not exist, or a zone that is not
// known. A date without a zone is taken as UTC; a date without a time as its midnight.
std::optional<std::int64_t> ParseFeedDate(std::string_view text);
