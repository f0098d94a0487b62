/*
 * Converts between Windows-1252 bytes and UTF-8 one character at a time, with the code point as
 * the middle form. Decoding goes through NextCodePoint and then Win1252Byte, encoding through
 * Win1252CodePoint and then AppendUtf8, and the table of bytes 80..9F serves both directions. The
 * three ways from UTF-8 differ in what they do with a text that does not fit: Win1252FromUtf8
 * reports it, Win1252Word keeps the bytes, and Win1252FromUtf8Lossy puts in question marks.
 */
#include "platform/Utf8.h"

#include <array>
#include <cstdio>
#include <utility>

namespace kt {

namespace {

// Characters of bytes 80..9F; 0 where Windows-1252 leaves the byte undefined.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

// The lead byte tells the length and each later byte carries six bits: U+20AC becomes E2 82 AC.
// The value is not checked, so the caller must pass a valid character.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// at must lie inside the text. It moves only when a character is returned, so after a failure the
// caller still stands on the bad sequence and must stop or step on itself, or its loop would not
// end.
std::optional<char32_t> NextCodePoint(std::string_view utf8, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    std::size_t length = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
        least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (utf8.size() - at < length) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(utf8[at + i]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // least refuses forms longer than needed: C0 AF would decode to 2F, which is below 0x80.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return std::nullopt;
    }
    at += length;
    return c;
}

char32_t Win1252CodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F && kHigh[byte - 0x80] != 0) {
        return kHigh[byte - 0x80];
    }
    return byte;  // ASCII, the Latin-1 range, and the undefined bytes as C1 controls
}

std::optional<char> Win1252Byte(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<char>(codePoint);
    }
    // An undefined entry cannot match here: its 0 is below 0x80, and such characters were answered
    // above.
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == codePoint) {
            return static_cast<char>(0x80 + i);
        }
    }
    // 81 has no character in the table and stands for itself; 80 has one, the euro sign, so the
    // control U+0080 has no byte.
    if (codePoint >= 0x80 && codePoint <= 0x9F && kHigh[codePoint - 0x80] == 0) {
        return static_cast<char>(codePoint);
    }
    return std::nullopt;
}

std::string Utf8FromWin1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        // A run of ASCII is the same bytes in UTF-8: copied at once.
        std::size_t end = at;
        while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80) {
            ++end;
        }
        out.append(text.substr(at, end - at));
        if (end < text.size()) {
            AppendUtf8(out, Win1252CodePoint(static_cast<unsigned char>(text[end])));
            ++end;
        }
        at = end;
    }
    return out;
}

Win1252FromUtf8Result Win1252FromUtf8(std::string_view utf8) {
    Win1252FromUtf8Result result;
    std::size_t at = 0;
    while (at < utf8.size()) {
        const std::optional<char32_t> c = NextCodePoint(utf8, at);
        if (!c) {
            return Win1252FromUtf8Result{false, {}, {}};
        }
        const std::optional<char> b = Win1252Byte(*c);
        if (b) {
            result.Converted.push_back(*b);
        } else if (result.Refused.find(*c) == std::u32string::npos) {
            result.Refused.push_back(*c);
        }
    }
    // Decoding goes on after a refusal to collect the other refused characters; the partial text
    // is then dropped so that it cannot be taken for the whole.
    if (!result.Refused.empty()) {
        result.Converted.clear();
    }
    return result;
}

Text Win1252Word(std::string_view word) {
    Win1252FromUtf8Result converted = Win1252FromUtf8(word);
    return converted.Complete() ? std::move(converted.Converted) : Text(word);
}

Text Win1252FromUtf8Lossy(std::string_view utf8) {
    Text out;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::optional<char32_t> c = NextCodePoint(utf8, at);
        if (!c) {
            ++at;
        }
        const std::optional<char> b = c ? Win1252Byte(*c) : std::nullopt;
        out.push_back(b ? *b : '?');
    }
    return out;
}

std::string CharacterName(char32_t codePoint) {
    // Room for "U+", the eight hex digits a 32-bit value can need, and the closing null.
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(codePoint));
    if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F)) {
        return code;
    }
    std::string out;
    AppendUtf8(out, codePoint);
    return out + " (" + code + ")";
}

}  // namespace kt
