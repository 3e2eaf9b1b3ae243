#include "store/uCp1250Codec.h"
#include "store/uXml.h"

#include <libxml/encoding.h>
#include <libxml/xmlsave.h>

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

// One conversion by the system's iconv: the output, or nothing where iconv refuses it.
std::optional<std::string> iconvConvert(const char* to, const char* from, std::string in)
{
    iconv_t handle = iconv_open(to, from);
    if (handle == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string out(16, '\0');
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    const size_t result = iconv(handle, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(handle);
    if (result != 0)
        return std::nullopt; // refused, or replaced by an approximation
    out.resize(out.size() - outLeft);
    return out;
}

std::string ucs4(char32_t character)
{
    return {static_cast<char>(character >> 24), static_cast<char>(character >> 16),
            static_cast<char>(character >> 8), static_cast<char>(character)};
}

char32_t fromUcs4(const std::string& bytes)
{
    char32_t character = 0;
    for (const char byte : bytes)
        character = (character << 8) | static_cast<unsigned char>(byte);
    return character;
}

std::string utf8(char32_t character)
{
    return *iconvConvert("UTF-8", "UCS-4BE", ucs4(character));
}

} // namespace

TEST(Cp1250Codec, EveryByteDecodesAsIconvDecodesIt)
{
    for (int byte = 0; byte < 256; ++byte) {
        const auto expected = iconvConvert("UCS-4BE", "WINDOWS-1250", std::string(1, static_cast<char>(byte)));
        const auto character = static_cast<std::uint32_t>(cp1250::CharacterOfByte(static_cast<unsigned char>(byte)));
        if (expected)
            EXPECT_EQ(character, static_cast<std::uint32_t>(fromUcs4(*expected))) << "byte " << byte;
        else // undefined in the code page: the control character of the same number
            EXPECT_EQ(character, static_cast<std::uint32_t>(byte)) << "undefined byte " << byte;
    }
}

TEST(Cp1250Codec, EveryBmpCharacterEncodesAsIconvEncodesIt)
{
    for (char32_t character = 0; character <= 0xFFFF; ++character) {
        const auto expected = iconvConvert("WINDOWS-1250", "UCS-4BE", ucs4(character));
        const int byte = cp1250::ByteOfCharacter(character);
        if (expected && expected->size() == 1)
            ASSERT_EQ(byte, static_cast<unsigned char>((*expected)[0])) << "U+" << std::hex << static_cast<std::uint32_t>(character);
        else
            ASSERT_EQ(byte, -1) << "U+" << std::hex << static_cast<std::uint32_t>(character);
    }
}

TEST(Cp1250Codec, ChunkConvertersFollowLibxmlConventions)
{
    // Text that fits: every byte converted, the count returned.
    const std::string text = "a\xC5\xA1" "b\xE2\x82\xAC"; // a š b €
    unsigned char out[16];
    int outLength = sizeof out;
    int inLength = static_cast<int>(text.size());
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    EXPECT_EQ(cp1250::FromUtf8Chunk(out, &outLength, in, &inLength), 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 4), "a\x9A" "b\x80");

    // A character the code page lacks stops the conversion just before it.
    const std::string lacking = "ab\xE4\xB8\x80z";
    outLength = sizeof out;
    inLength = static_cast<int>(lacking.size());
    EXPECT_EQ(cp1250::FromUtf8Chunk(out, &outLength, reinterpret_cast<const unsigned char*>(lacking.data()), &inLength), -2);
    EXPECT_EQ(outLength, 2);
    EXPECT_EQ(inLength, 2);

    // A sequence cut by the end of the input is left for the next call.
    const std::string cut = "a\xC5";
    outLength = sizeof out;
    inLength = 2;
    EXPECT_EQ(cp1250::FromUtf8Chunk(out, &outLength, reinterpret_cast<const unsigned char*>(cut.data()), &inLength), -3);
    EXPECT_EQ(inLength, 1);

    // Every byte decodes, an undefined one as the control character of its number.
    const unsigned char bytes[] = {'x', 0x8A, 0x81, 0x83, 0x88, 0x90, 0x98, 'y'};
    outLength = sizeof out;
    inLength = sizeof bytes;
    EXPECT_EQ(cp1250::ToUtf8Chunk(out, &outLength, bytes, &inLength), 14);
    EXPECT_EQ(inLength, 8);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), static_cast<size_t>(outLength)),
              "x\xC5\xA0\xC2\x81\xC2\x83\xC2\x88\xC2\x90\xC2\x98y");
}

TEST(Cp1250Codec, LibxmlReadsAndWritesThroughTheTable)
{
    xml::InitializeLibrary();
    for (const char* name : {"windows-1250", "WINDOWS-1250", "cp1250", "Windows-1250"}) {
        xmlCharEncodingHandler* handler = xmlFindCharEncodingHandler(name);
        ASSERT_NE(handler, nullptr) << name;
        EXPECT_EQ(handler->input, cp1250::ToUtf8Chunk) << name;
        EXPECT_EQ(handler->output, cp1250::FromUtf8Chunk) << name;
    }

    // Every defined byte parses into the character iconv gives it, an undefined one into
    // the control character of its number.
    std::string document = "<?xml version=\"1.0\" encoding=\"windows-1250\"?><a>";
    std::string expected;
    for (int byte = 0x80; byte < 0x100; ++byte) {
        document += static_cast<char>(byte);
        const auto defined = iconvConvert("UTF-8", "WINDOWS-1250", std::string(1, static_cast<char>(byte)));
        expected += defined ? *defined : utf8(static_cast<char32_t>(byte));
    }
    const xml::DocPtr doc = xml::ParseMemory(document + "</a>");
    xmlChar* content = xmlNodeGetContent(xmlDocGetRootElement(doc.get()));
    EXPECT_EQ(reinterpret_cast<const char*>(content), expected);
    xmlFree(content);

    // Writing: what the code page lacks becomes a character reference.
    xmlNodeSetContent(xmlDocGetRootElement(doc.get()),
                      reinterpret_cast<const xmlChar*>((utf8(0x10D) + utf8(0x4E00) + utf8(0x81) + utf8(0x1F600)).c_str()));
    xmlBuffer* buffer = xmlBufferCreate();
    xmlSaveCtxt* save = xmlSaveToBuffer(buffer, "windows-1250", XML_SAVE_NO_DECL);
    ASSERT_NE(save, nullptr);
    xmlSaveTree(save, xmlDocGetRootElement(doc.get()));
    ASSERT_GE(xmlSaveClose(save), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer))),
              "<a>\xE8&#19968;&#129;&#128512;</a>");
    xmlBufferFree(buffer);
}
