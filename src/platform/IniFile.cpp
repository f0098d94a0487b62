#include "platform/IniFile.h"

#include <charconv>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <vector>

#include "platform/Errors.h"
#include "platform/SystemPath.h"
#include "platform/Ttunit.h"

namespace kt {

namespace {

// The file's lines without their line ends (LF, CR LF or a lone CR), or none when the file
// cannot be read.
std::optional<std::vector<Text>> LoadLines(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(SystemPath(path), ec)) {
        return std::nullopt;
    }
    std::string bytes;
    try {
        std::ifstream in(SystemPath(path), std::ios::binary);
        if (!in) {
            return std::nullopt;
        }
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) {
            return std::nullopt;
        }
    } catch (const std::ios_base::failure&) {
        return std::nullopt;
    }
    std::vector<Text> lines;
    Text line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty()) {
        lines.push_back(std::move(line));
    }
    return lines;
}

bool SameName(const Text& a, const Text& b) {
    return LowerAscii(a) == LowerAscii(b);
}

// The section name when the line opens a section.
std::optional<Text> SectionOf(const Text& line) {
    const Text t = Trim(line);
    if (!StartsWith(t, "[")) {
        return std::nullopt;
    }
    const std::size_t close = t.find(']');
    return Trim(t.substr(1, close == Text::npos ? Text::npos : close - 1));
}

struct KeyLine {
    Text Key;
    Text Value;
};

// Key and value when the line holds "key=value" (comment lines starting with ";" hold none).
std::optional<KeyLine> KeyOf(const Text& line) {
    const Text t = Trim(line);
    const std::size_t eq = t.find('=');
    if (eq == Text::npos || StartsWith(t, ";") || StartsWith(t, "[")) {
        return std::nullopt;
    }
    return KeyLine{Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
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

std::optional<Text> FindValue(const std::vector<Text>& lines, const Text& section,
                              const Text& key) {
    bool inSection = false;
    bool seen = false;
    for (const Text& line : lines) {
        if (const std::optional<Text> name = SectionOf(line)) {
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
            return kv->Value;
        }
    }
    return std::nullopt;
}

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
    const Text keyLine = keyName + "=" + value;
    std::optional<std::size_t> sectionLine;
    for (std::size_t i = 0; i < lines.size() && !sectionLine; ++i) {
        if (const std::optional<Text> s = SectionOf(lines[i]); s && SameName(*s, name)) {
            sectionLine = i;
        }
    }
    if (!sectionLine) {
        lines.push_back("[" + name + "]");
        lines.push_back(keyLine);
    } else {
        std::size_t lastFilled = *sectionLine;
        bool replaced = false;
        for (std::size_t i = *sectionLine + 1; i < lines.size() && !SectionOf(lines[i]); ++i) {
            if (const std::optional<KeyLine> kv = KeyOf(lines[i]);
                kv && SameName(kv->Key, keyName)) {
                lines[i] = keyLine;
                replaced = true;
                break;
            }
            if (!Trim(lines[i]).empty()) {
                lastFilled = i;
            }
        }
        if (!replaced) {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastFilled + 1), keyLine);
        }
    }
}

}  // namespace

Text IniFile::ReadString(const Text& section, const Text& key, const Text& def) const {
    const std::optional<std::vector<Text>> lines = LoadLines(path_);
    if (!lines) {
        return def;
    }
    return FindValue(*lines, section, key).value_or(def);
}

int IniFile::ReadInteger(const Text& section, const Text& key, int def) const {
    const std::optional<std::vector<Text>> lines = LoadLines(path_);
    if (!lines) {
        return def;
    }
    const std::optional<Text> value = FindValue(*lines, section, key);
    if (!value) {
        return def;
    }
    return WholeNumber(*value).value_or(def);
}

bool IniFile::ReadBool(const Text& section, const Text& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::WriteString(const Text& section, const Text& key, const Text& value) {
    WriteStrings(section, {{key, value}});
}

void IniFile::WriteStrings(const Text& section,
                           const std::vector<std::pair<Text, Text>>& keysAndValues) {
    const Text cannotWrite = "In " + path_ + " kann nicht geschrieben werden";
    std::error_code ec;
    std::vector<Text> lines;
    if (std::filesystem::exists(SystemPath(path_), ec)) {
        // Writing without the old lines would lose every other setting.
        std::optional<std::vector<Text>> old = LoadLines(path_);
        if (!old) {
            throw InOutError(cannotWrite);
        }
        lines = std::move(*old);
    }
    for (const auto& [key, value] : keysAndValues) {
        SetKey(lines, SingleLine(section), SingleLine(key), SingleLine(value));
    }

    std::string bytes;
    for (const Text& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    try {
        files_.WriteAllAtomically(path_, bytes);
    } catch (const std::exception&) {
        throw InOutError(cannotWrite);
    }
}

void IniFile::WriteInteger(const Text& section, const Text& key, int value) {
    WriteString(section, key, DecimalText(value));
}

void IniFile::WriteBool(const Text& section, const Text& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

}  // namespace kt
