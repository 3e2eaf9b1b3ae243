#pragma once
// The browser pages that were open when the window closed, kept for the next start:
// the subkey "DataModul.Pages" of the per-user key store, with the values Count, Active,
// and for each page i Url<i>, Title<i> and, for a channel page, Feed<i>.

#include <string>
#include <vector>

namespace platform {
class TKeyStore;
}

inline constexpr char OpenPagesSection[] = "DataModul.Pages";

struct TOpenPage {
    std::string Address; // as the page showed it
    std::string Title;   // the document's title; empty when unknown
    std::string Feed;    // a channel page's channel, by its feed address; empty for others

    bool operator==(const TOpenPage&) const = default;
};

struct TOpenPages {
    std::vector<TOpenPage> Pages; // in tab order
    int Active = 0;               // index into Pages

    bool operator==(const TOpenPages&) const = default;
};

// The kept pages; none when the store holds none. A page without an address is dropped,
// a count beyond the values present is cut, and an active index outside the pages gives
// the first page (the page before it when it was dropped).
TOpenPages ReadOpenPages(const platform::TKeyStore& store);

// Replaces the kept pages; none deletes the subkey.
void WriteOpenPages(platform::TKeyStore& store, const TOpenPages& pages);
