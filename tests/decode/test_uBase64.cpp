// Lenient base64 of Atom 0.3 `mode="base64"` texts: the cases one by one, and random inputs
// decoded exactly as Qt's default decoder did before the decoder had its own.

#include "decode/uBase64.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(Base64, LenientDecoding)
{
    const struct {
        const char* name;
        std::string text;
        std::string bytes;
    } cases[] = {
        {"empty", "", ""},
        {"padded", "aGVsbG8=", "hello"},
        {"unpadded", "aGVsbG8", "hello"},
        {"line breaks and spaces", " aGVs\r\nbG8=\n", "hello"},
        {"padding in the middle is skipped", "YWJj=ZGVm", "abcdef"},
        {"other characters are skipped", "YW*Jj%-_", "abc"},
        {"bits that fill no byte are dropped", "YWJjZ", "abc"},
        {"all byte values", "AAEC/f7/", std::string("\x00\x01\x02\xfd\xfe\xff", 6)},
        {"UTF-8 text", "xb5sdcWlb3XEjWvDvQ==", "žluťoučký"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeBase64Leniently(c.text), c.bytes) << c.name;
}

TEST(Base64, RandomInputsAsQtDecodesThem)
{
    std::mt19937 random(15);
    const std::string alphabet = "ABCXYZabcxyz0189+/=-_ \r\n\t*%.";
    for (int round = 0; round < 20000; ++round) {
        std::string text(random() % 24, ' ');
        for (char& c : text)
            c = round % 4 == 0 ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
        ASSERT_EQ(DecodeBase64Leniently(text), QByteArray::fromBase64(QByteArray::fromStdString(text)).toStdString())
            << text;
    }
}

} // namespace
