#pragma once
// The windows-1250 code page as a table: byte to character and back, and the libxml2
// encoding handler built on it, so that no system converter is needed for data.xml,
// feeds in that code page or the settings store.

#include <cstdint>

namespace cp1250 {

// The character of a byte. The five bytes the code page leaves undefined (0x81, 0x83,
// 0x88, 0x90, 0x98) stand for the control characters of the same number, as in the
// system's own code page conversion, so that every byte reads as some character.
char32_t CharacterOfByte(unsigned char byte);

// The byte of a character, or -1 when the code page lacks it. The control characters
// U+0081 and its kind count as lacking: data.xml holds them as character references,
// which every reader of the file understands.
int ByteOfCharacter(char32_t character);

// libxml2's conversion callbacks, with its conventions: they return the bytes written,
// -2 at a character the code page lacks (the counts stop just before it; libxml2 writes
// a character reference for it), -3 at a UTF-8 sequence cut by the end of the input.
int ToUtf8Chunk(unsigned char* out, int* outlen, const unsigned char* in, int* inlen);
int FromUtf8Chunk(unsigned char* out, int* outlen, const unsigned char* in, int* inlen);

// Registers the table as libxml2's handler for "windows-1250" and its aliases, for
// reading and writing. Idempotent and safe to call from any thread; call it before
// the first parse or save.
void RegisterXmlEncoding();

} // namespace cp1250
