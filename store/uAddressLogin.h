#pragma once
// A login written into a web address ("http://user:password@host/…"): taken out, so that
// the address can be stored and shown without it.

#include <optional>
#include <string>

class TXMLChannel;

struct TAddressLogin {
    std::string User;      // percent-decoded
    std::string Password;  // percent-decoded; empty when the address gave only a user
};

struct TSplitAddress {
    std::string Address;                 // without the login
    std::optional<TAddressLogin> Login;  // none when the address held none
};

// Splits an http or https address (any case of the scheme) into the address without its
// user information and the login it held. Any other text comes back as it is.
TSplitAddress SplitAddressLogin(const std::string& address);

// The address without a login in it.
std::string AddressWithoutLogin(const std::string& address);

// Takes the login out of the channel's feed address, and out of its home address and
// titles wherever they hold an address with a login (a channel added by its address
// carries it there until its feed is first read). The login of the feed address is
// returned; none when it had none.
std::optional<TAddressLogin> TakeLoginOutOfChannel(TXMLChannel& channel);
