#pragma once
// The windows-1250 code page as a table: byte to character and back, and the libxml2
// encoding handler built on it, so that no system converter is needed for data.xml,
// feeds in that code page or the settings store.

#include <cstdint>

namespace cp1250 {

// The character of a byte; 0 for the five bytes the code page leaves undefined
// (0x81, 0x83, 0x88, 0x90, 0x98). Byte 0 is character 0.
char32_t CharacterOfByte(unsigned char byte);

// The byte of a character, or -1 when the code page lacks it.
int ByteOfCharacter(char32_t character);

// libxml2's conversion callbacks, with its conventions: they return the bytes written,
// -2 at an undefined byte or a character the code page lacks (the counts stop just
// before it; libxml2 writes a character reference for the latter), -3 at a UTF-8
// sequence cut by the end of the input.
int ToUtf8Chunk(unsigned char* out, int* outlen, const unsigned char* in, int* inlen);
int FromUtf8Chunk(unsigned char* out, int* outlen, const unsigned char* in, int* inlen);

// Registers the table as libxml2's handler for "windows-1250" and its aliases, for
// reading and writing. Idempotent and safe to call from any thread; call it before
// the first parse or save.
void RegisterXmlEncoding();

} // namespace cp1250
