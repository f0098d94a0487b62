/*
 * Searches, splits, replaces and folds texts. Pos is the base: FieldOf, ReplaceFirst and
 * ReplaceAll find their places through it, so its 16-bit limit and its 0 for an empty search text
 * reach them too. The replacing functions build the new text apart and assign it last, so an error
 * raised on the way leaves the caller's text as it was.
 */
#include "platform/Ttunit.h"

#include "platform/Errors.h"

namespace kt {

void ThrowWordRangeError() {
    throw RangeError();
}

std::uint16_t Pos(std::string_view needle, std::string_view hay) {
    if (needle.empty() || hay.empty()) {
        return 0;
    }
    const std::size_t at = hay.find(needle);
    if (at == std::string_view::npos) {
        return 0;
    }
    return CheckWord(at + 1);
}

Text RepeatText(const Text& text, std::uint16_t count) {
    Text result;
    result.reserve(text.size() * count);
    for (std::uint16_t i = 0; i < count; ++i) {
        result += text;
    }
    return result;
}

bool AskYesNo(MessageSink& sink, const Text& question) {
    return sink.AskQuestion(question + "?");
}

Text FieldOf(std::string_view text, std::string_view separator, std::uint16_t n) {
    if (n == 0) {
        return {};
    }
    // s: 1-based position in text of the first character of the last separator found.
    std::size_t s = 0;
    for (std::uint16_t i = 1; i < n; ++i) {
        // The search resumes one character after the last separator's start, not after its end, so
        // separators may overlap: in "a:::b" split at "::" they are found at 2 and 3.
        const std::uint16_t p = Pos(separator, text.substr(s));
        if (p == 0) {
            return {};
        }
        if (s + p > kMaxWord) {
            throw OverflowError();
        }
        s += p;
    }
    const std::uint16_t q = Pos(separator, text.substr(s));
    const std::size_t len = separator.size();
    if (s == 0) {
        return q == 0 ? Text(text) : Text(text.substr(0, q - 1));
    }
    const std::size_t start = s + len - 1;  // 0-based first character after the separator
    if (start >= text.size()) {
        return {};
    }
    if (q == 0) {
        return Text(text.substr(start));
    }
    // q counts from the separator's second character, so here the next separator overlaps this one
    // or follows it directly.
    if (q <= len) {
        return {};
    }
    // For "a, b, c", separator ", " and n = 2: s = 2, q = 3, start = 3, and q - len = 1 character
    // gives "b".
    return Text(text.substr(start, q - len));
}

void ReplaceSpan(Text& text, std::size_t first, std::size_t last, std::string_view newText) {
    CheckWord(first);
    CheckWord(last);
    // With last = first - 1 no character is dropped: newText is inserted before first.
    Text result = Copy(text, 1, first == 0 ? 0 : first - 1);
    result += newText;
    if (last < text.size()) {
        result.append(text, last, Text::npos);
    }
    text = std::move(result);
}

void ReplaceFirst(Text& text, std::string_view oldText, std::string_view newText) {
    const std::uint16_t p = Pos(oldText, text);
    if (p == 0) {
        return;
    }
    ReplaceSpan(text, p, p + oldText.size() - 1, newText);
}

void ReplaceAll(Text& text, std::string_view oldText, std::string_view newText) {
    if (oldText.empty()) {
        return;
    }
    std::uint16_t p = Pos(oldText, text);
    if (p == 0) {
        return;  // most calls find nothing: the text is left as it is, without a copy
    }
    Text done;
    // A view into text, which must therefore stay unchanged until the loop ends. Positions count
    // from the start of rest, so the 16-bit limit holds for each search, not for the whole text.
    std::string_view rest = text;
    while (p != 0) {
        done.append(rest.substr(0, p - 1));
        done.append(newText);
        rest = rest.substr(p - 1 + oldText.size());
        p = Pos(oldText, rest);
    }
    done.append(rest);
    text = std::move(done);
}

Text LowerAscii(std::string_view s) {
    Text r(s);
    for (char& c : r) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return r;
}

Text UpperAscii(std::string_view s) {
    Text r(s);
    for (char& c : r) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return r;
}

Text Trim(std::string_view s) {
    return Text(TrimView(s));
}

Text Copy(std::string_view s, std::size_t start1, std::size_t count) {
    if (start1 == 0) {
        start1 = 1;
    }
    if (start1 > s.size()) {
        return {};
    }
    return Text(s.substr(start1 - 1, count));
}

Text DecimalText(long long n) {
    return std::to_string(n);
}

}  // namespace kt
