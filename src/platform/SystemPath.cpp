/*
 * Turns the program's path texts into filesystem paths and back. On Windows both directions go
 * through UTF-16, decoding with NextCodePoint and encoding with AppendUtf8; elsewhere the bytes
 * pass through as they are. A text read as Windows-1252 comes back from PathText as UTF-8, so the
 * round trip keeps the name but not always the bytes.
 */
#include "platform/SystemPath.h"

#ifdef _WIN32
#include <optional>

#include "platform/Utf8.h"
#endif

namespace kt {

#ifdef _WIN32

std::wstring WideFromUtf8(std::string_view text) {
    std::wstring wide;
    wide.reserve(text.size());
    const auto append = [&wide](char32_t c) {
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600 here, which makes the pair 0xD83D (0xD800 + 0x3D) and 0xDE00
            // (0xDC00 + 0x200).
            c -= 0x10000;
            wide.push_back(static_cast<wchar_t>(0xD800 + (c >> 10)));
            wide.push_back(static_cast<wchar_t>(0xDC00 + (c & 0x3FF)));
        } else {
            wide.push_back(static_cast<wchar_t>(c));
        }
    };
    for (std::size_t at = 0; at < text.size();) {
        const std::optional<char32_t> c = NextCodePoint(text, at);
        if (!c) {
            // One bad sequence makes the whole text Windows-1252: what was decoded so far is
            // dropped, so that no name mixes two readings.
            wide.clear();
            for (const char b : text) {
                append(Win1252CodePoint(static_cast<unsigned char>(b)));
            }
            return wide;
        }
        append(*c);
    }
    return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
    std::string utf8;
    utf8.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = static_cast<char16_t>(text[i]);
        // 0 past the end sends a high surrogate in last place to the U+FFFD branch.
        const char32_t next = i + 1 < text.size() ? static_cast<char16_t>(text[i + 1]) : 0;
        if (c >= 0xD800 && c <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendUtf8(utf8, c);
    }
    return utf8;
}

std::filesystem::path SystemPath(const std::string& path) {
    return std::filesystem::path(WideFromUtf8(path));
}

std::string PathText(const std::filesystem::path& path) {
    return Utf8FromWide(path.native());
}

#else

std::filesystem::path SystemPath(const std::string& path) {
    return std::filesystem::path(path);
}

std::string PathText(const std::filesystem::path& path) {
    return path.native();
}

#endif

}  // namespace kt
