// The command-line tool's JSON string literals: the escaping cases one by one, and every
// code point and every one- and two-byte input written exactly as Qt's JSON serializer
// writes them (the tool's output before it had an escaper of its own).

#include "CliJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string qtLiteral(const std::string& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{QString::fromUtf8(text)}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2).toStdString();
}

std::string utf8(char32_t code)
{
    std::string bytes;
    if (code < 0x80) {
        bytes += static_cast<char>(code);
    } else if (code < 0x800) {
        bytes += static_cast<char>(0xC0 | (code >> 6));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        bytes += static_cast<char>(0xE0 | (code >> 12));
        bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | (code >> 18));
        bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    }
    return bytes;
}

TEST(CliJson, EscapesAndReplacements)
{
    const std::string fffd = "\xEF\xBF\xBD";
    const struct {
        const char* name;
        std::string text;
        std::string literal;
    } cases[] = {
        {"empty", "", R"("")"},
        {"quotes and backslashes", R"(a "b" \c\)", R"("a \"b\" \\c\\")"},
        {"slash stays", "a/b", R"("a/b")"},
        {"short escapes", "\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {"other controls in lower-case hex", std::string("\0\x01\x1b\x1f", 4), R"("\u0000\u0001\u001b\u001f")"},
        {"DEL stays", "\x7f", "\"\x7f\""},
        {"Czech", "Žluťoučký kůň", "\"Žluťoučký kůň\""},
        {"non-BMP", "\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},
        {"line separators stay", "\xE2\x80\xA8\xC2\x85", "\"\xE2\x80\xA8\xC2\x85\""},
        {"noncharacters stay", "\xEF\xBF\xBE", "\"\xEF\xBF\xBE\""},
        {"leading byte order mark dropped once", "\xEF\xBB\xBF\xEF\xBB\xBFx", "\"\xEF\xBB\xBFx\""},
        {"inner byte order mark stays", "x\xEF\xBB\xBF", "\"x\xEF\xBB\xBF\""},
        {"stray continuation bytes", "\x80\xBF", '"' + fffd + fffd + '"'},
        {"overlong forms", "\xC0\xAF\xE0\x80\xAF", '"' + fffd + fffd + fffd + fffd + fffd + '"'},
        {"surrogate", "\xED\xA0\x80", '"' + fffd + fffd + fffd + '"'},
        {"past U+10FFFF", "\xF4\x90\x80\x80", '"' + fffd + fffd + fffd + fffd + '"'},
        {"cut sequence before ASCII", "\xE2\x82" "A", '"' + fffd + fffd + "A\""},
        {"cut sequence at the end", "x\xF0\x9F\x98", "\"x" + fffd + fffd + fffd + '"'},
        {"bytes that start nothing", "\xF8\xFF", '"' + fffd + fffd + '"'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cli::JsonString(c.text), c.literal) << c.name;
        EXPECT_EQ(cli::JsonString(c.text), qtLiteral(c.text)) << c.name;
    }
}

TEST(CliJson, AppendsAfterWhatIsThere)
{
    std::string out = "{\"a\": ";
    cli::AppendJsonString(out, "\"x\"");
    EXPECT_EQ(out, R"({"a": "\"x\"")");
}

TEST(CliJson, EveryCodePointAndEveryShortInputAsQtWritesThem)
{
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF)
            continue;
        const std::string text = "a" + utf8(code) + utf8(code);
        ASSERT_EQ(cli::JsonString(text), qtLiteral(text)) << "U+" << std::hex << static_cast<unsigned>(code);
    }
    for (int first = 0; first < 256; ++first) {
        for (int second = -1; second < 256; ++second) {
            std::string text(1, static_cast<char>(first));
            if (second >= 0)
                text += static_cast<char>(second);
            ASSERT_EQ(cli::JsonString(text), qtLiteral(text)) << "bytes " << first << ' ' << second;
        }
    }
}

} // namespace
