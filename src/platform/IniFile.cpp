/*
 * Keeps settings as [section] and key=value lines of a text file and finds or replaces single
 * values in them. Reads go through Lines(), which holds the split file in memory and loads it
 * again when size or modification time differ. Writes change a copy of those lines, hand the whole
 * content to the file store in one piece and make the copy the new cache only after that
 * succeeded. Comments, blank lines and unknown keys therefore survive a write.
 */
#include "platform/IniFile.h"

#include <charconv>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Errors.h"
#include "platform/LineReader.h"
#include "platform/SystemPath.h"
#include "platform/Ttunit.h"

namespace kt {

namespace {

// The file's lines without their line ends (LF, CR LF or a lone CR), or none when the file
// cannot be read.
std::optional<std::vector<Text>> LoadLines(const std::string& path) {
    std::error_code ec;
    // With the error code a missing file gives false instead of an exception; folders and pipes
    // are turned away here too.
    if (!std::filesystem::is_regular_file(SystemPath(path), ec)) {
        return std::nullopt;
    }
    std::string bytes;
    try {
        bytes = ReadFileBytes(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    std::vector<Text> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            // A last line without a line end counts, but a line end at the end of the file opens
            // no further line: "a LF b" and "a LF b LF" both give two lines.
            if (start < bytes.size()) {
                lines.emplace_back(bytes, start);
            }
            break;
        }
        lines.emplace_back(bytes, start, end - start);
        // CR LF is one line end: in "a CR LF b" the CR is at 1, so the next line starts at 3 and
        // no empty line arises between them.
        start =
            end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

// The text without leading and trailing characters of code 32 or below, without a copy.
std::string_view TrimView(std::string_view t) {
    std::size_t from = 0;
    // Without the cast, bytes above 127 would be negative where char is signed and would be
    // trimmed as blanks.
    while (from < t.size() && static_cast<unsigned char>(t[from]) <= 32) {
        ++from;
    }
    std::size_t to = t.size();
    while (to > from && static_cast<unsigned char>(t[to - 1]) <= 32) {
        --to;
    }
    return t.substr(from, to - from);
}

// Ignores case for A to Z only, whatever the locale; all other bytes must be equal.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// The section name when the line opens a section.
std::optional<std::string_view> SectionOf(std::string_view line) {
    const std::string_view t = TrimView(line);
    if (t.empty() || t.front() != '[') {
        return std::nullopt;
    }
    // For "[ab]" the bracket is at 3, so 2 characters are taken from position 1. Text after the
    // bracket is ignored, and without a bracket the rest of the line is the name.
    const std::size_t close = t.find(']');
    return TrimView(
        t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

// Both views point into the line they were cut from, so they must not be used after that line is
// changed or freed.
struct KeyLine {
    std::string_view Key;
    std::string_view Value;
};

// Key and value when the line holds "key=value" (comment lines starting with ";" hold none).
std::optional<KeyLine> KeyOf(std::string_view line) {
    const std::string_view t = TrimView(line);
    const std::size_t eq = t.find('=');
    // Finding "=" first proves that t is not empty, which front() needs. Only the first "="
    // separates: "a=b=c" gives key "a" and value "b=c".
    if (eq == std::string_view::npos || t.front() == ';' || t.front() == '[') {
        return std::nullopt;
    }
    return KeyLine{TrimView(t.substr(0, eq)), TrimView(t.substr(eq + 1))};
}

// A CR or LF written into the file would start a line of its own and could forge keys or
// sections; the settings hold single-line texts only.
Text SingleLine(Text text) {
    for (char& c : text) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return text;
}

// The first matching key wins, and "key=" yields an empty text rather than none, so the caller's
// default does not replace it.
std::optional<Text> FindValue(const std::vector<Text>& lines, const Text& section,
                              const Text& key) {
    bool inSection = false;
    bool seen = false;
    for (const Text& line : lines) {
        if (const std::optional<std::string_view> name = SectionOf(line)) {
            if (seen) {
                return std::nullopt;  // only the first matching section counts
            }
            inSection = SameName(*name, section);
            seen = inSection;
            continue;
        }
        if (!inSection) {
            continue;
        }
        if (const std::optional<KeyLine> kv = KeyOf(line); kv && SameName(kv->Key, key)) {
            return Text(kv->Value);
        }
    }
    return std::nullopt;
}

// The whole text must be a number with at most one sign: "+7" gives 7, while "7a", "+-7" and an
// empty text give none.
std::optional<int> WholeNumber(const Text& text) {
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') {
        return std::nullopt;
    }
    unsigned long long magnitude = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (ec != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    // The negative range reaches one further: with a 32-bit int, 2147483648 passes only after a
    // minus sign. The sum is made in the wider unsigned type because it would overflow an int.
    const unsigned long long limit =
        negative ? static_cast<unsigned long long>(std::numeric_limits<int>::max()) + 1
                 : static_cast<unsigned long long>(std::numeric_limits<int>::max());
    if (magnitude > limit) {
        return std::nullopt;
    }
    const long long n =
        negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    return static_cast<int>(n);
}

// Sets key in the lines: an existing key's line is replaced, a new key goes to the end of its
// section, a new section is appended.
void SetKey(std::vector<Text>& lines, const Text& name, const Text& keyName, const Text& value) {
    Text keyLine = keyName + "=" + value;
    std::optional<std::size_t> sectionLine;
    // Takes the first section of that name and below the first matching key, the same choice as
    // FindValue, so a value written here is the one read back.
    for (std::size_t i = 0; i < lines.size() && !sectionLine; ++i) {
        if (const std::optional<std::string_view> s = SectionOf(lines[i]);
            s && SameName(*s, name)) {
            sectionLine = i;
        }
    }
    if (!sectionLine) {
        lines.push_back("[" + name + "]");
        lines.push_back(std::move(keyLine));
        return;
    }
    // Blank lines that end a section stay below a new key: with "[A]", "x=1", "", "[B]" the last
    // filled line is 1 and the key is inserted at 2.
    std::size_t lastFilled = *sectionLine;
    for (std::size_t i = *sectionLine + 1; i < lines.size() && !SectionOf(lines[i]); ++i) {
        if (const std::optional<KeyLine> kv = KeyOf(lines[i]); kv && SameName(kv->Key, keyName)) {
            lines[i] = std::move(keyLine);
            return;
        }
        if (!TrimView(lines[i]).empty()) {
            lastFilled = i;
        }
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastFilled + 1), std::move(keyLine));
}

// Two missing files count as equal. The hash is left out because StatIdentity does not fill it.
bool SameFile(const std::optional<FileIdentity>& a, const std::optional<FileIdentity>& b) {
    return a.has_value() == b.has_value() &&
           (!a || (a->Size == b->Size && a->ModifiedNs == b->ModifiedNs));
}

}  // namespace

// The pointer leads into the cache and holds only until the next reload or write. The identity is
// taken before loading, so a change made during the load causes another load next time; after a
// failed load it is cleared and the next call tries again.
const std::vector<Text>* IniFile::Lines() const {
    const std::optional<FileIdentity> now = StatIdentity(path_);
    if (!lines_ || !linesFrom_ || !SameFile(now, linesFrom_)) {
        lines_ = LoadLines(path_);
        linesFrom_ = lines_ ? now : std::nullopt;
    }
    return lines_ ? &*lines_ : nullptr;
}

Text IniFile::ReadString(const Text& section, const Text& key, const Text& def) const {
    const std::vector<Text>* lines = Lines();
    if (!lines) {
        return def;
    }
    return FindValue(*lines, section, key).value_or(def);
}

int IniFile::ReadInteger(const Text& section, const Text& key, int def) const {
    const std::vector<Text>* lines = Lines();
    if (!lines) {
        return def;
    }
    const std::optional<Text> value = FindValue(*lines, section, key);
    if (!value) {
        return def;
    }
    return WholeNumber(*value).value_or(def);
}

// Any number but 0 is true; a word such as "yes" is no number and gives the default.
bool IniFile::ReadBool(const Text& section, const Text& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::WriteString(const Text& section, const Text& key, const Text& value) {
    WriteStrings(section, {{key, value}});
}

// All pairs go into the file with a single write, so either every one of them is stored or none
// is.
void IniFile::WriteStrings(const Text& section,
                           const std::vector<std::pair<Text, Text>>& keysAndValues) {
    // Throws, except when a failure was already told while oneReports_ is above 0; then it
    // returns, so each caller must leave the method itself after calling it.
    const auto fail = [this] {
        if (oneReports_ > 0 && failureTold_) {
            return;  // told once already in this piece of work
        }
        failureTold_ = true;
        throw InOutError(Said{Msg::IniCannotWrite, {path_}}, LanguageOf(germanUi_));
    };
    std::error_code ec;
    std::vector<Text> lines;
    // A file that does not exist yet starts from no lines and is created by the write.
    if (std::filesystem::exists(SystemPath(path_), ec)) {
        // Writing without the old lines would lose every other setting.
        const std::vector<Text>* old = Lines();
        if (!old) {
            fail();
            return;
        }
        lines = *old;
    }
    for (const auto& [key, value] : keysAndValues) {
        SetKey(lines, SingleLine(section), SingleLine(key), SingleLine(value));
    }

    std::size_t size = 0;
    for (const Text& line : lines) {
        // The 2 is for the CR LF that follows each line.
        size += line.size() + 2;
    }
    std::string bytes;
    bytes.reserve(size);
    for (const Text& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    // Only the local copy was edited, so after a failure the cache still matches the old file.
    try {
        files_.WriteAllAtomically(path_, bytes);
    } catch (const std::exception&) {
        fail();
        return;
    }
    lines_ = std::move(lines);
    // Taken after the write, so that the next read recognises the program's own change and does
    // not load the file again.
    linesFrom_ = StatIdentity(path_);
}

void IniFile::WriteInteger(const Text& section, const Text& key, int value) {
    WriteString(section, key, DecimalText(value));
}

void IniFile::WriteBool(const Text& section, const Text& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

}  // namespace kt
