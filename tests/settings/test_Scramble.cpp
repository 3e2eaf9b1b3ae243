#include "settings/dm.h"
#include "settings/uCp1250.h"

#include <gtest/gtest.h>

namespace {

struct ScrambleCase {
    std::string Text;
    std::string Stored;
};

// Exact stored forms: each windows-1250 byte XORed with "Brisolet", lower-case hex.
const ScrambleCase ScrambleCases[] = {
    {"", ""},
    {"True", "16001c16"},
    {"False", "041305000a"},
    {"1", "73"},
    {"Brisolet", "0000000000000000"},
    {"BrisoletBr", "00000000000000000000"}, // the key starts over after 8 bytes
    {"č", "aa"},                            // windows-1250 0xE8, not the UTF-8 bytes
    {"Ž", "cc"},                            // 0x8E
    {"€", "c2"},                            // 0x80
    {"Příliš", "128a841f06f6"},
};

struct UnscrambleCase {
    std::string Stored;
    std::string Text;
};

const UnscrambleCase UnscrambleCases[] = {
    {"16001C16", "True"},            // upper-case hexadecimal letters
    {"041305000A", "False"},
    {"16001c16a", "True"},           // a last single character is ignored
    {"7", ""},
    {"zz", "b"},                     // a pair that is not hexadecimal counts as 32: 32 ^ 'B'
    {"16zz", "TR"},                  // 32 ^ 'r'
    {"-1", "b"},                     // a sign does not make a hexadecimal number
    {" 1", "b"},
    {"c3", "\xC2\x81"},              // 0x81, undefined in windows-1250, keeps its own number
};

} // namespace

TEST(Scramble, StoredFormIsExact)
{
    for (const auto& c : ScrambleCases) {
        EXPECT_EQ(ScrambleValue(c.Text), c.Stored) << c.Text;
        EXPECT_EQ(UnscrambleValue(c.Stored), c.Text) << c.Stored;
    }
}

TEST(Scramble, UnscramblesLenientStoredForms)
{
    for (const auto& c : UnscrambleCases)
        EXPECT_EQ(UnscrambleValue(c.Stored), c.Text) << c.Stored;
}

TEST(Scramble, EveryWindows1250TextRoundTripsAtTwiceItsLength)
{
    std::string allBytes;
    for (int byte = 0; byte < 256; ++byte)
        allBytes += static_cast<char>(byte);
    const std::string texts[] = {
        cp1250::ToUtf8(allBytes),
        "Příliš žluťoučký kůň úpěl ďábelské ódy",
        "PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY",
        "proxy.example.cz:8080 user@domain \"pwd\" ;,=",
    };
    for (const auto& text : texts) {
        const std::string bytes = cp1250::FromUtf8(text).value();
        const std::string stored = ScrambleValue(text);
        EXPECT_EQ(stored.size(), 2 * bytes.size()) << text;
        EXPECT_EQ(stored.find_first_not_of("0123456789abcdef"), std::string::npos) << text;
        EXPECT_EQ(UnscrambleValue(stored), text) << text;
    }
    EXPECT_EQ(cp1250::FromUtf8(cp1250::ToUtf8(allBytes)), allBytes);
}

TEST(Scramble, TextWindows1250CannotHoldIsKeptWhole)
{
    for (const std::string text : {"Ωmega", "heslo日本", "€ and 😀", "ř\xCE\xA9"}) {
        ASSERT_FALSE(cp1250::FromUtf8(text)) << text;
        const std::string stored = ScrambleValue(text);
        EXPECT_EQ(stored.rfind(ScrambleUtf8Prefix, 0), 0u) << stored;
        EXPECT_EQ(UnscrambleValue(stored), text) << text;
    }
}

TEST(Scramble, StoredBytesThatAreNotUtf8GiveValidText)
{
    // "utf8:" followed by the scrambled byte 0xFF, which no UTF-8 text holds.
    const std::string stored = std::string(ScrambleUtf8Prefix) + "bd"; // 0xFF ^ 'B'
    EXPECT_EQ(UnscrambleValue(stored), "\xEF\xBF\xBD");                 // U+FFFD
}

TEST(Cp1250, RejectsInvalidUtf8)
{
    EXPECT_FALSE(cp1250::FromUtf8("abc\xC3"));     // cut short
    EXPECT_FALSE(cp1250::FromUtf8("\xC0\xAF"));    // overlong
    EXPECT_FALSE(cp1250::FromUtf8("\xED\xA0\x80")); // surrogate
}
