#pragma once
// Free text operations on single-byte texts. Positions are 1-based and 16-bit: a search hit
// beyond character 65535 raises RangeError, a sum of positions above 65535 in FieldOf raises
// OverflowError. Searching is byte for byte and case-sensitive; an empty search text is never
// found.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/MessageSink.h"

namespace kt {

constexpr std::size_t kMaxWord = 65535;

// Raises the RangeError of a number past 16 bits.
[[noreturn]] void ThrowWordRangeError();

// Checks that n fits an unsigned 16-bit number; raises RangeError otherwise.
inline std::uint16_t CheckWord(std::size_t n) {
    if (n > kMaxWord) {
        ThrowWordRangeError();
    }
    return static_cast<std::uint16_t>(n);
}

// 1-based position of the first occurrence of needle in hay, 0 when absent or needle is empty.
// Raises RangeError when the occurrence begins beyond character 65535.
std::uint16_t Pos(std::string_view needle, std::string_view hay);

// The text repeated count times ("" for 0).
Text RepeatText(const Text& text, std::uint16_t count);

// Asks question + "?"; true only when the user answers Yes.
bool AskYesNo(MessageSink& sink, const Text& question);

// The n-th field (from 1) of text split at separator; "" for n = 0 or a missing field.
Text FieldOf(std::string_view text, std::string_view separator, std::uint16_t n);

// Replaces the first occurrence of oldText by newText; no change when absent or oldText empty.
void ReplaceFirst(Text& text, std::string_view oldText, std::string_view newText);

// text := chars 1..first-1 + newText + chars last+1..end. first >= 1, last >= first - 1.
void ReplaceSpan(Text& text, std::size_t first, std::size_t last, std::string_view newText);

// Replaces every occurrence left to right; inserted text is never searched again.
void ReplaceAll(Text& text, std::string_view oldText, std::string_view newText);

// Small helpers used throughout: ASCII-only case folding, trimming of codes <= 32,
// 1-based Copy (a start beyond the end gives "").
Text LowerAscii(std::string_view s);
Text UpperAscii(std::string_view s);
Text Trim(std::string_view s);
// Trim without the copy: the part of s that Trim would give.
inline std::string_view TrimView(std::string_view s) {
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && blank(s[b])) {
        ++b;
    }
    while (e > b && blank(s[e - 1])) {
        --e;
    }
    return s.substr(b, e - b);
}
Text Copy(std::string_view s, std::size_t start1, std::size_t count);
inline bool Contains(std::string_view hay, std::string_view needle) {
    return !needle.empty() && hay.find(needle) != std::string_view::npos;
}
inline bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}
// The ASCII capitals of eight bytes made small: a byte below 0x80 from "A" to "Z" gets 0x20
// added; no carry crosses a byte.
inline std::uint64_t LowerAsciiEight(std::uint64_t w) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    const std::uint64_t low7 = w & (0x7F * kOnes);
    const std::uint64_t atLeastA = low7 + (0x80 - 'A') * kOnes;    // high bit: byte >= "A"
    const std::uint64_t aboveZ = low7 + (0x80 - 'Z' - 1) * kOnes;  // high bit: byte > "Z"
    const std::uint64_t capitals = atLeastA & ~aboveZ & ~w & (0x80 * kOnes);
    return w | (capitals >> 2);
}

// The bytes of a text of 0 to 7 bytes as one number, without a loop over them where there are
// four or more: two four-byte reads that overlap. Two texts of the same size give the same
// number only when they are the same.
inline std::uint64_t ShortTextWord(const char* p, std::size_t n) {
    if (n >= 4) {
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        std::memcpy(&first, p, 4);
        std::memcpy(&last, p + n - 4, 4);
        return (static_cast<std::uint64_t>(first) << 32) | last;
    }
    std::uint64_t w = 0;
    for (std::size_t i = 0; i < n; ++i) {
        w |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    }
    return w;
}

// LowerAscii(a) == LowerAscii(b), without building either text; eight bytes at a time.
inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) {
        return false;
    }
    const auto eight = [](const char* p) {
        std::uint64_t w = 0;
        std::memcpy(&w, p, 8);
        return w;
    };
    const auto same = [](std::uint64_t x, std::uint64_t y) {
        return x == y || LowerAsciiEight(x) == LowerAsciiEight(y);
    };
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8) {
            if (!same(eight(a.data() + i), eight(b.data() + i))) {
                return false;
            }
        }
        // The last eight bytes, overlapping the ones compared before.
        return same(eight(a.data() + n - 8), eight(b.data() + n - 8));
    }
    return same(ShortTextWord(a.data(), n), ShortTextWord(b.data(), n));
}
Text DecimalText(long long n);

}  // namespace kt
