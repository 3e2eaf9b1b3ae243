#pragma once
// Resolution of relative addresses (RFC 3986) with libxml2's URI functions.

#include <string>
#include <string_view>

// `reference` (surrounding blanks removed) resolved against `base`. An absolute reference
// comes back as written; with an empty base, or when neither can be read as an address
// even after escaping, the trimmed reference comes back unchanged.
std::string ResolveUrl(std::string_view reference, std::string_view base);

// True for an absolute http: or https: address (scheme compared without case).
bool IsHttpUrl(std::string_view url);
