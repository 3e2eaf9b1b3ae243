#pragma once
// What the decoders of every format read the same way from an item beside its title, link
// and description: namespaced children, dates, authors and enclosure sizes.

#include "store/tpChannel.h"
#include "store/uXml.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace itemdetails {

inline constexpr const char* DublinCoreNamespace = "http://purl.org/dc/elements/1.1/";
inline constexpr const char* ContentNamespace = "http://purl.org/rss/1.0/modules/content/";
inline constexpr const char* PodcastNamespace = "http://www.itunes.com/dtds/podcast-1.0.dtd";

// The direct child elements in the namespace `href` named `localName`, in order.
std::vector<xmlNode*> NamespacedChildren(xmlNode* parent, const char* href, const char* localName);
// The text and CDATA of an element (as GetElementText reads a child); empty for none.
std::string ElementText(xmlNode* element);

// The first of the texts that reads as a date (see ParseFeedDate); 0 when none does.
std::int64_t FirstDate(const std::vector<std::string>& texts);

// An author's name as a feed writes it: blanks around it dropped, and the name alone
// where RSS gives an address with the name in brackets ("joe@example.com (Joe Doe)").
std::string AuthorName(std::string_view text);
// The names joined by ", ", empty ones left out.
std::string JoinedNames(const std::vector<std::string>& names);

// A size in bytes as written; -1 when it is not a whole number of bytes.
std::int64_t ByteCount(std::string_view text);

} // namespace itemdetails
