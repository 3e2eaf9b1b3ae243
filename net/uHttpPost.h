#pragma once
// One synchronous POST over libcurl for services that answer requests with a body (the
// sync account's JSON API). Goes through the module's proxy values as every request does,
// follows redirects with the body kept, and tells a missing server from a slow one.

#include "net/tpDownload.h"

#include <chrono>
#include <string>

struct THttpPostRequest {
    std::string Url;
    std::string Body;
    std::string ContentType = "application/json";
    std::string UserAgent;  // empty: libcurl sends none
    std::chrono::milliseconds Timeout{30000};  // the whole exchange, connection included
};

struct THttpPostResponse {
    TDownloadOutcome Outcome;  // Received() when a complete response arrived
    std::string Body;
};

// Sends the request on the calling thread and waits for the whole answer.
THttpPostResponse HttpPost(const THttpPostRequest& request);
