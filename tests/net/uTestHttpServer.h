#pragma once
// An HTTP/1.1 server and a forwarding proxy on 127.0.0.1 with an ephemeral port, for
// tests and benchmarks. One thread accepts, one thread serves each connection; every
// response closes its connection. Every wait inside is bounded, and destruction ends
// every thread. Header-only so that benchmarks can use it as well as tests.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testnet {

using namespace std::chrono_literals;
using THeaders = std::vector<std::pair<std::string, std::string>>;

struct TRequest {
    std::string Method;
    std::string Target;  // as sent: "/path" to a server, "http://host:port/path" to a proxy
    std::map<std::string, std::string> Headers;  // names in lower case

    std::string Header(const std::string& lowerName) const
    {
        auto it = Headers.find(lowerName);
        return it == Headers.end() ? std::string() : it->second;
    }
    bool HasHeader(const std::string& lowerName) const { return Headers.contains(lowerName); }
};

struct TEndpoint {
    enum class TAction {
        Respond,  // status line, headers, body
        Stall,    // send nothing until ReleaseStalls(), the client leaves, or 30 s pass
        Reset,    // send the headers and half the body, then reset the connection
    };
    int Status = 200;
    THeaders Headers;
    std::string Body;
    TAction Action = TAction::Respond;
    bool ContentLength = true;         // false: the body ends when the connection closes
    std::chrono::milliseconds Delay{0};  // before the response
    std::function<void()> Before;      // runs on the connection's thread before the response
    // Answers 304 without a body when the request's If-None-Match equals the ETag header
    // or its If-Modified-Since equals the Last-Modified header given in Headers.
    bool HonoursValidators = false;
    // Non-empty: a request without exactly this Authorization value gets 401 with the
    // challenge in WWW-Authenticate instead of the response.
    std::string RequiredAuthorization;
    std::string Challenge = "Basic realm=\"test\"";
};

inline TEndpoint Body(std::string body)
{
    TEndpoint e;
    e.Body = std::move(body);
    return e;
}

inline TEndpoint Redirect(const std::string& location)
{
    TEndpoint e;
    e.Status = 302;
    e.Headers = {{"Location", location}};
    e.Body = "moved";
    return e;
}

// The endpoint behind Basic authentication with this user and password.
inline TEndpoint BasicProtected(TEndpoint e, const std::string& user, const std::string& password,
                                const std::string& realm = "test")
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::string plain = user + ":" + password;
    std::string encoded;
    for (std::size_t i = 0; i < plain.size(); i += 3) {
        unsigned n = static_cast<unsigned char>(plain[i]) << 16;
        if (i + 1 < plain.size())
            n |= static_cast<unsigned char>(plain[i + 1]) << 8;
        if (i + 2 < plain.size())
            n |= static_cast<unsigned char>(plain[i + 2]);
        encoded += alphabet[(n >> 18) & 63];
        encoded += alphabet[(n >> 12) & 63];
        encoded += i + 1 < plain.size() ? alphabet[(n >> 6) & 63] : '=';
        encoded += i + 2 < plain.size() ? alphabet[n & 63] : '=';
    }
    e.RequiredAuthorization = "Basic " + encoded;
    e.Challenge = "Basic realm=\"" + realm + "\"";
    return e;
}

inline TEndpoint Stall()
{
    TEndpoint e;
    e.Action = TEndpoint::TAction::Stall;
    return e;
}

inline TEndpoint Reset(std::string body = std::string(4000, 'x'))
{
    TEndpoint e;
    e.Action = TEndpoint::TAction::Reset;
    e.Body = std::move(body);
    return e;
}

namespace detail {

inline bool SendAll(int fd, const std::string& data)
{
    std::size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Waits at most `bound` for fd to become readable; false on time-out or stop.
inline bool WaitReadable(int fd, std::chrono::milliseconds bound, const std::atomic<bool>& stop)
{
    auto deadline = std::chrono::steady_clock::now() + bound;
    while (!stop) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= 0ms)
            return false;
        pollfd p{fd, POLLIN, 0};
        int r = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 50)));
        if (r > 0)
            return true;
        if (r < 0 && errno != EINTR)
            return false;
    }
    return false;
}

// Reads up to the blank line that ends the request head; no request body is expected.
inline std::optional<TRequest> ReadRequest(int fd, const std::atomic<bool>& stop)
{
    std::string head;
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (head.size() > 64 * 1024 || !WaitReadable(fd, 10s, stop))
            return std::nullopt;
        char buf[4096];
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            return std::nullopt;
        head.append(buf, static_cast<std::size_t>(n));
    }
    head.resize(head.find("\r\n\r\n"));
    TRequest request;
    std::size_t lineEnd = head.find("\r\n");
    std::string requestLine = head.substr(0, lineEnd);
    std::size_t sp1 = requestLine.find(' ');
    std::size_t sp2 = requestLine.find(' ', sp1 + 1);
    if (sp1 == std::string::npos || sp2 == std::string::npos)
        return std::nullopt;
    request.Method = requestLine.substr(0, sp1);
    request.Target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    while (lineEnd != std::string::npos) {
        std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos
                                                                          : lineEnd - start);
        std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        std::size_t valueStart = line.find_first_not_of(' ', colon + 1);
        request.Headers[name] = valueStart == std::string::npos ? "" : line.substr(valueStart);
    }
    return request;
}

inline std::string StatusLine(int status)
{
    const char* reason = status == 200   ? "OK"
                         : status == 302 ? "Found"
                         : status == 304 ? "Not Modified"
                         : status == 401 ? "Unauthorized"
                         : status == 404 ? "Not Found"
                         : status == 407 ? "Proxy Authentication Required"
                         : status == 502 ? "Bad Gateway"
                                         : "Status";
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
}

inline std::string ResponseHead(const TEndpoint& e)
{
    std::string head = StatusLine(e.Status);
    for (const auto& [name, value] : e.Headers)
        head += name + ": " + value + "\r\n";
    if (e.ContentLength)
        head += "Content-Length: " + std::to_string(e.Body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    return head;
}

inline std::string HeaderOf(const THeaders& headers, const std::string& name)
{
    auto sameName = [&](const auto& header) {
        return std::equal(header.first.begin(), header.first.end(), name.begin(), name.end(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                      std::tolower(static_cast<unsigned char>(b)); });
    };
    auto it = std::find_if(headers.begin(), headers.end(), sameName);
    return it == headers.end() ? std::string() : it->second;
}

// Whether the request's validators match the endpoint's, so that it answers 304.
inline bool NotModifiedFor(const TEndpoint& e, const TRequest& request)
{
    const std::string etag = HeaderOf(e.Headers, "etag");
    const std::string modified = HeaderOf(e.Headers, "last-modified");
    return (!etag.empty() && request.Header("if-none-match") == etag) ||
           (!modified.empty() && request.Header("if-modified-since") == modified);
}

inline void ResetConnection(int fd)
{
    linger hard{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
}

} // namespace detail

class TTestHttpServer {
public:
    // Serves one request read from a connection; the default serves the endpoints.
    using THandler = std::function<void(int fd, const TRequest& request)>;

    explicit TTestHttpServer(THandler handler = nullptr) : FHandler(std::move(handler))
    {
        FListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (FListener < 0)
            throw std::runtime_error("socket() failed");
        int one = 1;
        ::setsockopt(FListener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (::bind(FListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(FListener, 256) != 0 ||
            ::getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ::close(FListener);
            throw std::runtime_error("cannot listen on 127.0.0.1");
        }
        FPort = ntohs(address.sin_port);
        FAcceptor = std::thread([this] { AcceptLoop(); });
    }

    ~TTestHttpServer() { Stop(); }

    TTestHttpServer(const TTestHttpServer&) = delete;
    TTestHttpServer& operator=(const TTestHttpServer&) = delete;

    int Port() const { return FPort; }
    std::string Url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(FPort) + path;
    }

    // Hit n of path (counting from 0) is served by responses[min(n, size - 1)].
    void Add(const std::string& path, std::vector<TEndpoint> responses)
    {
        std::lock_guard lock(FMutex);
        FEndpoints[path] = std::move(responses);
    }
    void Add(const std::string& path, TEndpoint response) { Add(path, std::vector{std::move(response)}); }

    int Hits(const std::string& path) const
    {
        std::lock_guard lock(FMutex);
        auto it = FHits.find(path);
        return it == FHits.end() ? 0 : it->second;
    }
    int Requests() const { return FRequests.load(); }
    // Requests being served now / at most at one time: from the moment a request has been
    // read until its response starts (or its stall ends).
    int Active() const { return FActive.load(); }
    int PeakActive() const { return FPeakActive.load(); }
    // Stalls that ended because the client closed its connection / because 30 s passed.
    int StallsLeftByClient() const { return FStallsLeftByClient.load(); }
    int StallsTimedOut() const { return FStallsTimedOut.load(); }

    std::optional<TRequest> LastRequest(const std::string& path) const
    {
        std::lock_guard lock(FMutex);
        auto it = FLastRequests.find(path);
        if (it == FLastRequests.end())
            return std::nullopt;
        return it->second;
    }

    void ReleaseStalls()
    {
        std::lock_guard lock(FMutex);
        FStallsReleased = true;
    }

    // Polls cheaply until condition holds or `bound` passes; returns the condition.
    static bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds bound = 20s)
    {
        auto deadline = std::chrono::steady_clock::now() + bound;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return condition();
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    // Set while the server shuts down; long waits of a handler watch it.
    const std::atomic<bool>& Stopping() const { return FStop; }

    // Counts a request for path and returns its hit number, counting from 0.
    int CountRequest(const std::string& path, const TRequest& request)
    {
        ++FRequests;
        std::lock_guard lock(FMutex);
        FLastRequests[path] = request;
        return FHits[path]++;
    }

private:
    void Stop()
    {
        if (FStop.exchange(true))
            return;
        ReleaseStalls();
        ::shutdown(FListener, SHUT_RDWR);
        if (FAcceptor.joinable())
            FAcceptor.join();
        ::close(FListener);
        std::vector<std::thread> connections;
        {
            std::lock_guard lock(FMutex);
            connections.swap(FConnections);
        }
        for (auto& t : connections)
            t.join();
    }

    void BeginActive()
    {
        int now = ++FActive;
        int peak = FPeakActive.load();
        while (now > peak && !FPeakActive.compare_exchange_weak(peak, now)) {
        }
    }
    void EndActive() { --FActive; }

    void AcceptLoop()
    {
        while (!FStop) {
            if (!detail::WaitReadable(FListener, 1h, FStop))
                continue;
            int fd = ::accept4(FListener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            std::lock_guard lock(FMutex);
            FConnections.emplace_back([this, fd] {
                if (auto request = detail::ReadRequest(fd, FStop)) {
                    if (FHandler)
                        FHandler(fd, *request);
                    else
                        ServeEndpoint(fd, *request);
                }
                ::close(fd);
            });
        }
    }

    TEndpoint EndpointFor(const std::string& path, int hit)
    {
        std::lock_guard lock(FMutex);
        auto it = FEndpoints.find(path);
        if (it == FEndpoints.end()) {
            TEndpoint missing;
            missing.Status = 404;
            missing.Body = "no such endpoint";
            return missing;
        }
        return it->second[std::min<std::size_t>(static_cast<std::size_t>(hit), it->second.size() - 1)];
    }

    void ServeEndpoint(int fd, const TRequest& request)
    {
        const std::string& path = request.Target;
        TEndpoint e = EndpointFor(path, CountRequest(path, request));
        if (!e.RequiredAuthorization.empty() && request.Header("authorization") != e.RequiredAuthorization) {
            TEndpoint refusal;
            refusal.Status = 401;
            refusal.Headers = {{"WWW-Authenticate", e.Challenge}};
            refusal.Body = "login required";
            e = refusal;
        }
        if (e.HonoursValidators && detail::NotModifiedFor(e, request)) {
            e.Status = 304;
            e.Body.clear();
        }
        BeginActive();
        if (e.Before)
            e.Before();
        if (e.Delay > 0ms)
            std::this_thread::sleep_for(e.Delay);
        if (e.Action == TEndpoint::TAction::Stall) {
            StallOn(fd);
            EndActive();
            return;
        }
        EndActive();
        if (e.Action == TEndpoint::TAction::Reset) {
            detail::SendAll(fd, detail::ResponseHead(e) + e.Body.substr(0, e.Body.size() / 2));
            std::this_thread::sleep_for(20ms);  // let the client read what was sent
            detail::ResetConnection(fd);
            return;
        }
        detail::SendAll(fd, detail::ResponseHead(e) + e.Body);
    }

    void StallOn(int fd)
    {
        auto deadline = std::chrono::steady_clock::now() + 30s;
        std::unique_lock lock(FMutex);
        while (!FStallsReleased) {
            if (std::chrono::steady_clock::now() >= deadline) {
                ++FStallsTimedOut;
                return;
            }
            lock.unlock();
            pollfd p{fd, POLLIN | POLLRDHUP, 0};
            bool clientLeft = ::poll(&p, 1, 20) > 0;
            lock.lock();
            if (clientLeft) {
                ++FStallsLeftByClient;
                return;
            }
        }
    }

    int FListener = -1;
    int FPort = 0;
    std::thread FAcceptor;
    THandler FHandler;
    std::atomic<bool> FStop{false};
    mutable std::mutex FMutex;
    std::map<std::string, std::vector<TEndpoint>> FEndpoints;
    std::map<std::string, int> FHits;
    std::map<std::string, TRequest> FLastRequests;
    std::vector<std::thread> FConnections;
    bool FStallsReleased = false;
    std::atomic<int> FRequests{0};
    std::atomic<int> FActive{0};
    std::atomic<int> FPeakActive{0};
    std::atomic<int> FStallsLeftByClient{0};
    std::atomic<int> FStallsTimedOut{0};
};

// A forwarding HTTP proxy. Requests in absolute form for 127.0.0.1, or for a name routed
// to a local port, are passed on to that port; any other host is refused with 502, so
// nothing leaves the loopback. With an expected Proxy-Authorization value, a request
// without exactly that value gets 407 with a Basic challenge, before anything else is
// looked at, as a real proxy answers.
class TTestHttpProxy {
public:
    int Port() const { return FServer.Port(); }
    int Requests() const { return FServer.Requests(); }

    void ExpectAuthorization(std::string value)
    {
        std::lock_guard lock(FMutex);
        FExpected = std::move(value);
    }
    // Requests for `host` (a made-up name, e.g. under .invalid, that only this proxy
    // knows) go to 127.0.0.1:port.
    void Route(const std::string& host, int port)
    {
        std::lock_guard lock(FMutex);
        FRoutes[host] = port;
    }
    // Proxy-Authorization values of the requests seen, "" for a request without one; with
    // a target, of the requests for that target (absolute form) only.
    std::vector<std::string> AuthorizationsSeen(const std::optional<std::string>& target = std::nullopt) const
    {
        std::lock_guard lock(FMutex);
        std::vector<std::string> seen;
        for (const auto& [requested, authorization] : FSeen)
            if (!target || requested == *target)
                seen.push_back(authorization);
        return seen;
    }

private:
    void Serve(int fd, const TRequest& request)
    {
        FServer.CountRequest(request.Target, request);
        std::optional<std::string> expected;
        {
            std::lock_guard lock(FMutex);
            FSeen.emplace_back(request.Target, request.Header("proxy-authorization"));
            expected = FExpected;
        }
        TEndpoint refusal;
        if (expected && request.Header("proxy-authorization") != *expected) {
            refusal.Status = 407;
            refusal.Headers = {{"Proxy-Authenticate", "Basic realm=\"test\""}};
            refusal.Body = "proxy authentication required";
            detail::SendAll(fd, detail::ResponseHead(refusal) + refusal.Body);
            return;
        }
        const std::optional<std::pair<int, std::string>> route = RouteOf(request.Target);
        if (!route) {
            refusal.Status = 502;
            refusal.Body = "this proxy forwards to 127.0.0.1 only";
            detail::SendAll(fd, detail::ResponseHead(refusal) + refusal.Body);
            return;
        }
        detail::SendAll(fd, Forward(route->first, route->second, request));
    }

    // The local port and the path a target in absolute form goes to; none for a host
    // that is neither 127.0.0.1 with a port nor routed.
    std::optional<std::pair<int, std::string>> RouteOf(const std::string& target) const
    {
        const std::string scheme = "http://";
        if (target.rfind(scheme, 0) != 0)
            return std::nullopt;
        const std::size_t pathStart = target.find('/', scheme.size());
        const std::string authority = target.substr(scheme.size(), pathStart - scheme.size());
        const std::string path = pathStart == std::string::npos ? "/" : target.substr(pathStart);
        const std::size_t colon = authority.find(':');
        const std::string host = authority.substr(0, colon);
        if (host == "127.0.0.1" && colon != std::string::npos)
            return std::make_pair(std::stoi(authority.substr(colon + 1)), path);
        std::lock_guard lock(FMutex);
        const auto it = FRoutes.find(host);
        if (it == FRoutes.end())
            return std::nullopt;
        return std::make_pair(it->second, path);
    }

    std::string Forward(int port, const std::string& path, const TRequest& request)
    {
        int origin = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        std::string response;
        if (origin >= 0 &&
            ::connect(origin, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            std::string head = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" +
                               std::to_string(port) + "\r\n";
            for (const char* name : {"user-agent", "accept-encoding"})
                if (request.HasHeader(name))
                    head += std::string(name) + ": " + request.Header(name) + "\r\n";
            detail::SendAll(origin, head + "Connection: close\r\n\r\n");
            char buf[16384];
            while (detail::WaitReadable(origin, 20s, FServer.Stopping())) {
                ssize_t n = ::recv(origin, buf, sizeof buf, 0);
                if (n <= 0)
                    break;
                response.append(buf, static_cast<std::size_t>(n));
            }
        }
        if (origin >= 0)
            ::close(origin);
        return response;
    }

    mutable std::mutex FMutex;
    std::optional<std::string> FExpected;
    std::vector<std::pair<std::string, std::string>> FSeen;  // target, Proxy-Authorization
    std::map<std::string, int> FRoutes;
    // Last, so that its threads end before the members above go.
    TTestHttpServer FServer{[this](int fd, const TRequest& request) { Serve(fd, request); }};
};

// A port on 127.0.0.1 that refuses connections: bound, never listening.
class TRefusedPort {
public:
    TRefusedPort()
    {
        FSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (FSocket < 0 || ::bind(FSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot bind on 127.0.0.1");
        FPort = ntohs(address.sin_port);
    }
    ~TRefusedPort() { ::close(FSocket); }
    TRefusedPort(const TRefusedPort&) = delete;
    TRefusedPort& operator=(const TRefusedPort&) = delete;

    std::string Url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(FPort) + path;
    }

private:
    int FSocket = -1;
    int FPort = 0;
};

} // namespace testnet
