#include "net/uHttpPost.h"

#include "net/thHttp.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <mutex>
#include <stdexcept>

namespace {

template <typename T>
void SetOption(CURL* handle, CURLoption option, T value)
{
    if (curl_easy_setopt(handle, option, value) != CURLE_OK)
        throw std::runtime_error("libcurl rejected option " + std::to_string(option));
}

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* target)
{
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

void UseProxy(CURL* h, const TProxyValues& proxy)
{
    if (!proxy.UseProxy || proxy.ProxyHost.empty()) {
        SetOption(h, CURLOPT_PROXY, "");  // also keeps http_proxy of the environment out
        return;
    }
    SetOption(h, CURLOPT_PROXY, proxy.ProxyHost.c_str());
    SetOption(h, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
    SetOption(h, CURLOPT_NOPROXY, "");
    long port = 0;  // a port that is not a number leaves the port to the host text, as for every request
    const char* const end = proxy.ProxyPort.data() + proxy.ProxyPort.size();
    if (auto [at, error] = std::from_chars(proxy.ProxyPort.data(), end, port);
        error == std::errc() && at == end && port >= 1 && port <= 65535)
        SetOption(h, CURLOPT_PROXYPORT, port);
    if (!proxy.ProxyUser.empty()) {
        SetOption(h, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
        SetOption(h, CURLOPT_PROXYUSERNAME, proxy.ProxyUser.c_str());
        SetOption(h, CURLOPT_PROXYPASSWORD, proxy.ProxyPwd.c_str());
    }
}

TDownloadFailure FailureOf(CURLcode result)
{
    switch (result) {
    case CURLE_OK:
        return TDownloadFailure::None;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return TDownloadFailure::NoConnection;
    case CURLE_OPERATION_TIMEDOUT:
        return TDownloadFailure::TimedOut;
    default:
        return TDownloadFailure::Broken;
    }
}

} // namespace

THttpPostResponse HttpPost(const THttpPostRequest& request)
{
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    TCurlEasy handle(curl_easy_init());
    if (!handle)
        throw std::runtime_error("libcurl could not create a transfer");
    CURL* h = handle.get();
    THttpPostResponse response;
    TCurlSlist headers(curl_slist_append(nullptr, ("Content-Type: " + request.ContentType).c_str()));
    SetOption(h, CURLOPT_NOSIGNAL, 1L);
    SetOption(h, CURLOPT_URL, request.Url.c_str());
    SetOption(h, CURLOPT_PROTOCOLS_STR, "http,https");
    SetOption(h, CURLOPT_FOLLOWLOCATION, 1L);
    SetOption(h, CURLOPT_MAXREDIRS, 5L);
    SetOption(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    SetOption(h, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL));
    SetOption(h, CURLOPT_ACCEPT_ENCODING, "");
    SetOption(h, CURLOPT_SSL_VERIFYPEER, 1L);
    SetOption(h, CURLOPT_SSL_VERIFYHOST, 2L);
    SetOption(h, CURLOPT_HTTPHEADER, headers.get());
    SetOption(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
    SetOption(h, CURLOPT_POSTFIELDS, request.Body.c_str());
    if (!request.UserAgent.empty())
        SetOption(h, CURLOPT_USERAGENT, request.UserAgent.c_str());
    SetOption(h, CURLOPT_TIMEOUT_MS, static_cast<long>(request.Timeout.count()));
    SetOption(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::min(request.Timeout, THttpClient::ConnectTimeout).count()));
    SetOption(h, CURLOPT_WRITEFUNCTION, &AppendBody);
    SetOption(h, CURLOPT_WRITEDATA, &response.Body);
    UseProxy(h, GetProxyValues());

    const CURLcode result = curl_easy_perform(h);
    response.Outcome.Failure = FailureOf(result);
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.Outcome.StatusCode);
    if (result != CURLE_OK)
        response.Body.clear();
    return response;
}
