#pragma once
// What a finished download brings beside its body: how it ended (a response with its
// status code, or the kind of failure) and the response's cache validators.

#include <optional>
#include <string>

// Why no complete response arrived.
enum class TDownloadFailure {
    None,          // a complete response arrived, whatever its status code
    NoConnection,  // the host could not be resolved or refused the connection
    TimedOut,      // connecting or receiving took too long
    Broken,        // the transfer broke off: reset, body too large, too many redirects
    Cancelled,     // the pool abandoned the download
};

// Validators of a feed document: sent back so that an unchanged feed answers 304.
struct TValidators {
    std::string ETag;          // the ETag header as the server sent it
    std::string LastModified;  // the Last-Modified header as the server sent it

    bool Empty() const { return ETag.empty() && LastModified.empty(); }
    bool operator==(const TValidators&) const = default;
};

// A login for HTTP authentication (Basic or Digest, as the server asks).
struct THttpLogin {
    std::string User;
    std::string Password;

    bool Empty() const { return User.empty() && Password.empty(); }
    bool operator==(const THttpLogin&) const = default;
};

// A 401 response that asks for a login the client can give.
struct TLoginChallenge {
    std::string Realm;  // as the server names it; may be empty
    bool operator==(const TLoginChallenge&) const = default;
};

struct TDownloadOutcome {
    TDownloadFailure Failure = TDownloadFailure::None;
    long StatusCode = 0;      // of the final response; 0 when none arrived
    TValidators Validators;   // of the final response
    std::string FinalUrl;     // where the final response came from, after redirects
    // With a 401 that offers Basic or Digest authentication.
    std::optional<TLoginChallenge> LoginAsked;

    bool Received() const { return Failure == TDownloadFailure::None; }
    bool NotModified() const { return Received() && StatusCode == 304; }
    bool Succeeded() const { return Received() && ((StatusCode >= 200 && StatusCode < 300) || StatusCode == 304); }
};

// A finished download as the pool hands it over: the body trimmed as text, and its outcome.
struct TDownloadResult {
    std::string Text;
    TDownloadOutcome Outcome;
};
