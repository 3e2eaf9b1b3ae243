#pragma once
// JSON string literals for the command-line tool's output.

#include <string>
#include <string_view>

namespace cli {

// Appends `text` (UTF-8) to `out` as a JSON string literal, quotes included. Quote,
// backslash and control characters are escaped (\b \f \n \r \t, the others as \u00xx);
// everything else stays as it is. One leading byte order mark is dropped, and every byte
// that does not start a valid UTF-8 sequence (stray continuation bytes, overlong forms,
// surrogates, code points past U+10FFFF, a cut sequence) becomes U+FFFD.
void AppendJsonString(std::string& out, std::string_view text);

// `text` as a JSON string literal, quotes included (as AppendJsonString).
std::string JsonString(std::string_view text);

} // namespace cli
