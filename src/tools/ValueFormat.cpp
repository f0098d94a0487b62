#include "tools/ValueFormat.h"

#include <algorithm>
#include <vector>
#include "platform/Messages.h"

#include "platform/Errors.h"
#include "platform/Ttunit.h"
#include "table/EditorRules.h"

namespace kt {

namespace {

constexpr std::size_t kValueReach = 1000;  // InnerValue looks this far behind the first ">"
constexpr std::size_t kShownValue = 40;    // longer values are cut in a finding's text

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The parts are views into value, which must outlive them. Empty parts are kept, so n commas give
// n + 1 parts: "1,,2" gives "1", "" and "2", and an empty value gives one empty part.
std::vector<std::string_view> SplitParts(std::string_view value) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = value.find(',', start);
        if (comma == std::string_view::npos) {
            parts.push_back(value.substr(start));
            return parts;
        }
        parts.push_back(value.substr(start, comma - start));
        start = comma + 1;
    }
}

// The hint's braced part: " {f,f}" -> "{f,f}".
Text Braced(const Text& hint) {
    return Trim(hint);
}

// A value for a message: on one line, cut when long.
Text Shown(const Text& value) {
    Text shown;
    for (char c : value) {
        // Dropping the line feed while the carriage return becomes a blank turns a CR LF pair into
        // one blank, not two.
        if (c == '\n') {
            continue;
        }
        shown.push_back(c == '\r' || c == '\t' ? ' ' : c);
    }
    if (shown.size() > kShownValue) {
        shown = shown.substr(0, kShownValue) + "...";
    }
    return "\"" + shown + "\"";
}

// The documented name of an element entry: between "<" and the first ">", lower case, without
// a closing "/" and blanks ("<Floats />" -> "floats").
Text EntryName(std::string_view key) {
    Text name = LowerAscii(key);
    // The cast matters where char is signed: without it, Windows-1252 letters from 128 up would be
    // negative and be stripped like blanks.
    while (!name.empty() && (name.back() == '/' || static_cast<unsigned char>(name.back()) <= 32)) {
        name.pop_back();
    }
    return name;
}

}  // namespace

// The digit flag is what refuses "", "-", "." and "-.", which pass the character tests. "-.5" and
// "5." are accepted; "1-2" fails because its "-" is not at index 0, and "1.2.3" fails at the
// second point.
bool IsDecimalAsTyped(std::string_view text) {
    bool digit = false;
    bool point = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else if (!(c == '-' && i == 0)) {
            return false;
        }
    }
    return digit;
}

bool IsIntegerAsTyped(std::string_view text) {
    bool digit = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            digit = true;
        } else if (!(c == '-' && i == 0)) {
            return false;
        }
    }
    return digit;
}

HintFormat ReadHintFormat(const Text& hint) {
    HintFormat format;
    format.Hint = hint;
    const Text h = Braced(hint);
    if (h.empty()) {
        return format;
    }
    try {
        format.Parts = static_cast<std::size_t>(FormatFieldCount(h));
    } catch (const OverflowError&) {
        return format;
    }
    format.Checked = true;
    format.AnyText = Contains(h, "s");
    format.Decimal = Contains(h, "f");
    return format;
}

std::optional<ValueMisfit> FindValueMisfit(const Text& hint, std::string_view value) {
    return FindValueMisfit(ReadHintFormat(hint), value);
}

std::optional<ValueMisfit> FindValueMisfit(const HintFormat& format, std::string_view value) {
    if (!format.Checked) {
        return std::nullopt;
    }
    const std::size_t expected = format.Parts;
    const bool text = format.AnyText;
    const bool decimal = format.Decimal;
    if (value.empty()) {
        return text ? std::nullopt : std::optional<ValueMisfit>(ValueMisfit{MisfitKind::Empty});
    }
    const std::size_t partCount =
        static_cast<std::size_t>(std::count(value.begin(), value.end(), ',')) + 1;
    if ((!text || expected > 1) && partCount != expected) {
        return ValueMisfit{MisfitKind::PartCount, expected, partCount};
    }
    if (text) {
        return std::nullopt;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < partCount; ++i) {
        const std::size_t comma = std::min(value.find(',', start), value.size());
        const std::string_view part = value.substr(start, comma - start);
        if (decimal ? !IsDecimalAsTyped(part) : !IsIntegerAsTyped(part)) {
            return ValueMisfit{decimal ? MisfitKind::NotDecimal : MisfitKind::NotInteger, 0, 0,
                               i + 1};
        }
        start = comma + 1;
    }
    return std::nullopt;
}

Text MisfitText(const ValueMisfit& misfit, const Text& hint, const Text& value, Language language) {
    const Text h = Braced(hint);
    const std::vector<std::string_view> parts = SplitParts(value);
    Text what;
    // Part is 0 for PartCount and Empty; what then stays empty, and their messages do not use it.
    if (misfit.Part >= 1 && misfit.Part <= parts.size()) {
        const Text part = Shown(Text(parts[misfit.Part - 1]));
        what = parts.size() == 1 ? Say(language, Msg::MisfitWholeValue, {part})
                                 : Say(language, Msg::MisfitPartOf,
                                       {DecimalText(misfit.Part), part, Shown(value)});
    }
    switch (misfit.Kind) {
        case MisfitKind::PartCount:
            return Say(language, misfit.Found == 1 ? Msg::MisfitOnePart : Msg::MisfitParts,
                       {Shown(value), DecimalText(misfit.Found), h, DecimalText(misfit.Expected)});
        case MisfitKind::NotDecimal:
            return Say(language, Msg::MisfitNotDecimal, {what, h});
        case MisfitKind::NotInteger:
            return Say(language, Msg::MisfitNotInteger, {what, h});
        case MisfitKind::Empty:
            return Say(language, Msg::MisfitEmpty, {h});
    }
    return {};
}

const char* MisfitKindName(MisfitKind kind) {
    switch (kind) {
        case MisfitKind::PartCount:
            return "format-parts";
        case MisfitKind::NotDecimal:
            return "format-number";
        case MisfitKind::NotInteger:
            return "format-integer";
        case MisfitKind::Empty:
            return "format-empty";
    }
    return "format";
}

std::optional<std::string_view> ElementValueView(std::string_view source) {
    const std::size_t open = source.find('>');
    if (open == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view behind = source.substr(open + 1, kValueReach);
    const std::size_t close = behind.find("</");
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return behind.substr(0, close);
}

std::optional<Text> ElementValue(std::string_view source) {
    const std::optional<std::string_view> value = ElementValueView(source);
    if (!value) {
        return std::nullopt;
    }
    return Text(*value);
}

FormatHints::FormatHints(const Catalogue& catalogue) {
    for (std::size_t i = 0; i < catalogue.DescriptionCount && i < catalogue.DescriptionTable.size();
         ++i) {
        const Text& entry = catalogue.DescriptionTable[i];
        const std::size_t close = entry.find('>');
        if (!StartsWith(entry, "<") || close == Text::npos) {
            continue;
        }
        const std::string_view key = std::string_view(entry).substr(0, close + 1);
        // The first entry of a name gives its hint.
        const std::string_view name = key.substr(1, key.size() - 2);
        if (static_cast<std::size_t>(hintNames_.Number(name)) == hints_.size()) {
            hints_.push_back(
                ReadHintFormat(SplitHelp(Copy(entry, key.size() + 1, kValueReach)).FormatHint));
        }
        names_.Number(EntryName(name));
    }
}

const Text& FormatHints::HintFor(std::string_view name) const {
    static const Text none;
    const HintFormat* format = FormatFor(name);
    return format == nullptr ? none : format->Hint;
}

const HintFormat* FormatHints::FormatFor(std::string_view name) const {
    const int number = hintNames_.Find(name);
    return number < 0 ? nullptr : &hints_[static_cast<std::size_t>(number)];
}

bool FormatHints::Documents(std::string_view name) const {
    // EntryName without the lower-case copy: the names are looked up ignoring case.
    while (!name.empty() && (name.back() == '/' || static_cast<unsigned char>(name.back()) <= 32)) {
        name.remove_suffix(1);
    }
    return names_.Has(name);
}

std::optional<Text> RowFormatWarning(const FormatHints& hints, const Row& row,
                                     std::string_view source, Language language) {
    if (StartsWith(row.Caption, "- ") || row.HasMark("new")) {
        return std::nullopt;
    }
    const HintFormat* format = hints.FormatFor(row.Caption);
    if (format == nullptr || format->Hint.empty()) {
        return std::nullopt;
    }
    const std::optional<std::string_view> value = ElementValueView(source);
    if (!value) {
        return std::nullopt;
    }
    const std::optional<ValueMisfit> misfit = FindValueMisfit(*format, *value);
    if (!misfit) {
        return std::nullopt;
    }
    return MisfitText(*misfit, format->Hint, Text(*value), language);
}

}  // namespace kt
