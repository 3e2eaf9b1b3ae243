#include "net/uTransferSlots.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace {

struct TCurlUrlCleanup {
    void operator()(CURLU* url) const noexcept { curl_url_cleanup(url); }
};
struct TCurlFree {
    void operator()(char* text) const noexcept { curl_free(text); }
};

std::string UrlPart(CURLU* url, CURLUPart part, unsigned flags)
{
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK)
        return {};
    std::unique_ptr<char, TCurlFree> owned(text);
    return owned.get();
}

} // namespace

std::string TransferHostKey(const std::string& url)
{
    std::unique_ptr<CURLU, TCurlUrlCleanup> parsed(curl_url());
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return url;
    std::string host = UrlPart(parsed.get(), CURLUPART_HOST, 0);
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return UrlPart(parsed.get(), CURLUPART_SCHEME, 0) + "://" + host + ":" +
           UrlPart(parsed.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
}

bool TTransferSlots::Acquire(const std::string& host, const std::atomic<bool>& abandoned)
{
    std::unique_lock lock(FMutex);
    FChanged.wait(lock, [&] {
        return FCancelled || abandoned.load() || (FInUse < FTotal && FByHost[host] < FPerHost);
    });
    if (FCancelled || abandoned.load()) {
        if (FByHost[host] == 0)
            FByHost.erase(host);
        return false;
    }
    ++FInUse;
    ++FByHost[host];
    return true;
}

void TTransferSlots::Release(const std::string& host)
{
    {
        std::lock_guard lock(FMutex);
        --FInUse;
        if (--FByHost[host] <= 0)
            FByHost.erase(host);
    }
    // Waiters wait for different hosts: each must look again.
    FChanged.notify_all();
}

void TTransferSlots::Cancel()
{
    {
        std::lock_guard lock(FMutex);
        FCancelled = true;
    }
    FChanged.notify_all();
}

int TTransferSlots::InUse() const
{
    std::lock_guard lock(FMutex);
    return FInUse;
}
