#pragma once
// The WWW-Authenticate header of a 401 response read for what the HTTP client can answer:
// a Basic or Digest challenge and its realm.

#include "net/tpDownload.h"

#include <optional>
#include <string>
#include <vector>

// The first Basic or Digest challenge among the header values (each may hold several
// challenges separated by commas); none when the server offers only other schemes.
std::optional<TLoginChallenge> ParseLoginChallenge(const std::vector<std::string>& headerValues);
