#include "store/uAddressLogin.h"

#include "store/tpChannel.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size()
        && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// Where the authority (what follows "://") begins; npos for other than http and https.
std::size_t AuthorityStart(std::string_view address)
{
    for (std::string_view scheme : {"http://", "https://"})
        if (StartsWithNoCase(address, scheme))
            return scheme.size();
    return std::string_view::npos;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string PercentDecoded(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

} // namespace

TSplitAddress SplitAddressLogin(const std::string& address)
{
    const std::size_t start = AuthorityStart(address);
    if (start == std::string::npos)
        return {address, std::nullopt};
    const std::size_t end = std::min(address.find_first_of("/?#", start), address.size());
    // The last '@' ends the user information: a password may hold an unencoded one.
    const std::size_t at = std::string_view(address).substr(0, end).rfind('@');
    if (at == std::string::npos || at < start)
        return {address, std::nullopt};
    const std::string_view userInfo = std::string_view(address).substr(start, at - start);
    const std::size_t colon = userInfo.find(':');
    TAddressLogin login{PercentDecoded(userInfo.substr(0, colon)),
                        colon == std::string_view::npos ? std::string() : PercentDecoded(userInfo.substr(colon + 1))};
    return {address.substr(0, start) + address.substr(at + 1), std::move(login)};
}

std::string AddressWithoutLogin(const std::string& address)
{
    return SplitAddressLogin(address).Address;
}

std::optional<TAddressLogin> TakeLoginOutOfChannel(TXMLChannel& channel)
{
    TSplitAddress feed = SplitAddressLogin(channel.RssLink());
    if (feed.Login)
        channel.SetRssLink(feed.Address);
    const auto clean = [](const std::string& text, void (TXMLChannel::*set)(std::string), TXMLChannel& owner) {
        TSplitAddress split = SplitAddressLogin(text);
        if (split.Login)
            (owner.*set)(std::move(split.Address));
    };
    clean(channel.Link(), &TXMLChannel::SetLink, channel);
    clean(channel.Title(), &TXMLChannel::SetTitle, channel);
    clean(channel.UserTitle(), &TXMLChannel::SetUserTitle, channel);
    return feed.Login;
}
