#include "store/uAddressLogin.h"

#include "store/tpChannel.h"
#include "store/uOpml.h"

#include <gtest/gtest.h>

TEST(AddressLogin, SplitsTheUserInformationOffWebAddressesOnly)
{
    struct TCase {
        std::string address, bare;
        std::optional<TAddressLogin> login;
    };
    const TCase cases[] = {
        {"http://jana:tajne@example.cz/rss.xml", "http://example.cz/rss.xml", TAddressLogin{"jana", "tajne"}},
        {"HTTPS://jana:tajne@example.cz:8443/a?b=c#d", "HTTPS://example.cz:8443/a?b=c#d", TAddressLogin{"jana", "tajne"}},
        {"http://jana@example.cz/", "http://example.cz/", TAddressLogin{"jana", ""}},
        {"http://jana:@example.cz", "http://example.cz", TAddressLogin{"jana", ""}},
        // Percent-encoded, and an '@' or ':' left unencoded in the password.
        {"http://jan%20nov%C3%A1k:t%40j:n@example.cz/", "http://example.cz/", TAddressLogin{"jan novák", "t@j:n"}},
        {"http://ja@na:p@ss@example.cz/x", "http://example.cz/x", TAddressLogin{"ja@na", "p@ss"}},
        // An '@' past the authority is no login.
        {"http://example.cz/users/@jana", "http://example.cz/users/@jana", std::nullopt},
        {"http://example.cz?mail=a@b.cz", "http://example.cz?mail=a@b.cz", std::nullopt},
        {"http://example.cz/#a:b@c", "http://example.cz/#a:b@c", std::nullopt},
        {"http://example.cz/rss.xml", "http://example.cz/rss.xml", std::nullopt},
        {"ftp://jana:tajne@example.cz/", "ftp://jana:tajne@example.cz/", std::nullopt},
        {"mailto:jana@example.cz", "mailto:jana@example.cz", std::nullopt},
        {"Titulek kanálu", "Titulek kanálu", std::nullopt},
        {"", "", std::nullopt},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.address);
        const TSplitAddress split = SplitAddressLogin(c.address);
        EXPECT_EQ(split.Address, c.bare);
        EXPECT_EQ(AddressWithoutLogin(c.address), c.bare);
        ASSERT_EQ(split.Login.has_value(), c.login.has_value());
        if (split.Login) {
            EXPECT_EQ(split.Login->User, c.login->User);
            EXPECT_EQ(split.Login->Password, c.login->Password);
        }
    }
}

// A channel added by its address holds the address as its title and home address until
// its feed is read; none of them keeps the login, and neither does its OPML outline.
TEST(AddressLogin, ComesOutOfEveryAddressOfAChannelAndItsOutline)
{
    const std::string address = "http://jana:tajne@example.cz/rss.xml";
    TXMLChannel added(address, address, "Neznámý", address);
    added.SetUserTitle("Můj kanál");
    EXPECT_EQ(OutlineFromChannel(added).XmlUrl, "http://example.cz/rss.xml");
    EXPECT_EQ(OutlineFromChannel(added).HtmlUrl, "");

    const std::optional<TAddressLogin> login = TakeLoginOutOfChannel(added);
    ASSERT_TRUE(login);
    EXPECT_EQ(login->User, "jana");
    EXPECT_EQ(login->Password, "tajne");
    EXPECT_EQ(added.RssLink(), "http://example.cz/rss.xml");
    EXPECT_EQ(added.Link(), "http://example.cz/rss.xml");
    EXPECT_EQ(added.Title(), "http://example.cz/rss.xml");
    EXPECT_EQ(added.UserTitle(), "Můj kanál");
    EXPECT_FALSE(TakeLoginOutOfChannel(added));

    TXMLChannel read("Zprávy", "http://a:b@example.cz/", "popis", "http://example.cz/rss.xml");
    EXPECT_EQ(OutlineFromChannel(read).HtmlUrl, "http://example.cz/");
    EXPECT_FALSE(TakeLoginOutOfChannel(read)) << "the feed address held none";
    EXPECT_EQ(read.Link(), "http://example.cz/");
}
