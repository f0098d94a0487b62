#pragma once
// Windows-1252 texts and UTF-8: the program's texts for terminals, and command-line arguments
// (UTF-8 on a Linux desktop) for the file. The bytes that Windows-1252 leaves undefined (81, 8D,
// 8F, 90, 9D) stand for the C1 controls of the same value, so that they come back as they went.

#include <optional>
#include <string>
#include <string_view>

#include "platform/Text.h"

namespace kt {

// The character of a Windows-1252 byte.
char32_t Win1252CodePoint(unsigned char byte);

// The Windows-1252 byte of a character; none when the character has no such byte.
std::optional<char> Win1252Byte(char32_t codePoint);

// Appends the UTF-8 form of a character.
void AppendUtf8(std::string& out, char32_t codePoint);

// The next character of utf8 from at (moved past it); none for a malformed sequence, an
// overlong form, a surrogate or a value beyond U+10FFFF.
std::optional<char32_t> NextCodePoint(std::string_view utf8, std::size_t& at);

// Windows-1252 text as UTF-8.
std::string Utf8FromWin1252(std::string_view text);

// UTF-8 text as Windows-1252.
struct Win1252FromUtf8Result {
    bool ValidUtf8 = true;   // false: the bytes are no UTF-8 (nothing else is set)
    Text Converted;          // the text, when every character has a Windows-1252 byte
    std::u32string Refused;  // the characters without one, each once, in order
    bool Complete() const { return ValidUtf8 && Refused.empty(); }
};
Win1252FromUtf8Result Win1252FromUtf8(std::string_view utf8);

// A command-line word for a Windows-1252 text: converted when it is UTF-8 whose every
// character has a byte, else its bytes as they are.
Text Win1252Word(std::string_view word);
// UTF-8 text as Windows-1252 for a message: a character without a Windows-1252 byte, and a
// byte that is no UTF-8, becomes "?".
Text Win1252FromUtf8Lossy(std::string_view utf8);

// A character for a message, in UTF-8: the character followed by its code, "€ (U+20AC)"; a
// control character by its code alone.
std::string CharacterName(char32_t codePoint);

}  // namespace kt
