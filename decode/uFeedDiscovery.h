#pragma once
// Finding the feeds a web page announces in its head: `<link rel="alternate">` elements
// of a feed type, read with libxml2's HTML parser. Only the given bytes are read.

#include <string>
#include <string_view>
#include <vector>

// The absolute addresses of the feeds `page` (an HTML page downloaded from `pageAddress`)
// announces, in document order: links whose rel holds "alternate" and whose type is
// application/rss+xml, application/atom+xml or application/feed+json, or application/json
// with an address ending in ".json". Relative addresses are resolved against the page's
// `<base href>` and its address. Empty for a page without any, or for bytes that are no page.
std::vector<std::string> DiscoverFeedLinks(std::string_view page, std::string_view pageAddress);
