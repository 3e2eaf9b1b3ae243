#pragma once
// The address box's history of typed addresses, kept in the per-user key store: the
// section "TypedURLs" with the values "Url1" to "Url25", Url1 the newest.

#include <QStringList>

namespace platform {
class TKeyStore;
}

inline constexpr char TypedUrlsSection[] = "TypedURLs";
inline constexpr int MaxTypedUrls = 25;

// Url1..Url25 in that order, skipping values that are missing or empty.
QStringList ReadTypedUrls(const platform::TKeyStore& store);

// The first (at most 25) entries as Url1, Url2, ...; values with higher numbers that
// were there before are left as they are.
void WriteTypedUrls(platform::TKeyStore& store, const QStringList& urls);
