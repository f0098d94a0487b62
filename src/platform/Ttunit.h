#pragma once
// Free text operations on single-byte texts. Positions are 1-based and 16-bit: a search hit
// beyond character 65535 raises RangeError, a sum of positions above 65535 in FieldOf raises
// OverflowError. Searching is byte for byte and case-sensitive; an empty search text is never
// found.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/MessageSink.h"

namespace kt {

constexpr std::size_t kMaxWord = 65535;

// Checks that n fits an unsigned 16-bit number; raises RangeError otherwise.
std::uint16_t CheckWord(std::size_t n);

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
Text Copy(std::string_view s, std::size_t start1, std::size_t count);
inline bool Contains(std::string_view hay, std::string_view needle) {
    return !needle.empty() && hay.find(needle) != std::string_view::npos;
}
inline bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}
// LowerAscii(a) == LowerAscii(b), without building either text.
inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}
Text DecimalText(long long n);

}  // namespace kt
