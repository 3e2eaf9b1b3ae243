#pragma once
// Base64 as feeds send it: leniently, the way mail readers and browsers read it.

#include <string>
#include <string_view>

// The bytes `text` encodes in the standard base64 alphabet. Characters outside the
// alphabet (line breaks, spaces, '=' wherever it stands, anything else) are skipped, and
// bits left over at the end that do not fill a byte are dropped: never an error.
std::string DecodeBase64Leniently(std::string_view text);
