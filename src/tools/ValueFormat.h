#pragma once
// Whether a value fits the format that the documentation gives its element (the format hint,
// " {f,f,f}"): the one rule behind the model check, the refusals of scripted edits and the
// warning mark of a table row.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "catalogue/Catalogue.h"
#include "paramfile/RowTable.h"
#include "platform/NameNumbers.h"

namespace kt {

enum class MisfitKind {
    PartCount,   // the value has more or fewer comma-separated parts than the hint
    NotDecimal,  // a part of an "f" hint is not a decimal number as the key filter admits it
    NotInteger,  // a part of a hint without "f" or "s" is not an integer
    Empty,       // the value is empty where the hint asks for numbers
};

struct ValueMisfit {
    MisfitKind Kind = MisfitKind::PartCount;
    std::size_t Expected = 0;  // PartCount: the hint's part count
    std::size_t Found = 0;     // PartCount: the value's part count
    std::size_t Part = 0;      // NotDecimal, NotInteger: the part, counted from 1
    bool operator==(const ValueMisfit&) const = default;
};

// A decimal number as the key filter lets one be typed: digits, at most one ".", a "-" only as
// the first character, and at least one digit.
bool IsDecimalAsTyped(std::string_view text);
// An integer as the key filter lets one be typed: digits and a "-" only as the first character,
// at least one digit.
bool IsIntegerAsTyped(std::string_view text);

// Checks value against hint (with or without the blank in front). No hint, no misfit. The part
// count is the hint's FormatFieldCount; it is not asked of a one-part text hint ({s}), whose
// free text may hold commas. A hint with "s" takes any text in its parts; one with "f" asks
// for decimal numbers; any other for integers. A hint of 256 or more parts is not checked.
std::optional<ValueMisfit> FindValueMisfit(const Text& hint, std::string_view value);

// What FindValueMisfit asks of a value for one hint, worked out once for the hint.
struct HintFormat {
    Text Hint;              // as the editor shows it behind the name (" {f,f,f}"); "" for none
    bool Checked = false;   // false: no hint, or one of 256 or more parts
    std::size_t Parts = 0;  // the hint's FormatFieldCount
    bool AnyText = false;   // the hint holds "s"
    bool Decimal = false;   // the hint holds "f"
};
HintFormat ReadHintFormat(const Text& hint);

// FindValueMisfit for a hint worked out before.
std::optional<ValueMisfit> FindValueMisfit(const HintFormat& format, std::string_view value);

// The finding in the interface language (Windows-1252), with the value and the hint named.
Text MisfitText(const ValueMisfit& misfit, const Text& hint, const Text& value, Language language);

// The kind's name in check reports: "format-parts", "format-number", "format-integer",
// "format-empty".
const char* MisfitKindName(MisfitKind kind);

// The value of an element as the editor takes it from its row source (InnerValue); none when
// the closing tag is not within its reach, so that the element has no value to check (a group
// element, an empty element).
std::optional<Text> ElementValue(std::string_view source);
// The same as a view into source.
std::optional<std::string_view> ElementValueView(std::string_view source);

// The catalogue's elements and format hints, looked up by name as the editor looks up a row's
// description (the first entry of the name, ignoring ASCII case), once instead of per row.
class FormatHints {
  public:
    FormatHints() = default;
    explicit FormatHints(const Catalogue& catalogue);
    // The hint as the editor shows it behind the name (" {f,f,f}"); "" when none.
    const Text& HintFor(std::string_view name) const;
    // The hint of the name worked out for FindValueMisfit; none when the name has no entry
    // (a name with an entry is documented).
    const HintFormat* FormatFor(std::string_view name) const;
    // True when the documentation describes the element; an empty element matches its
    // documented form with or without the "/" ("Contacts/" and "<Contacts/>", "Hitch" and
    // "<Hitch />").
    bool Documents(std::string_view name) const;
    bool Empty() const { return names_.Count() == 0; }

  private:
    NameNumbers hintNames_;          // the names of the entries, numbered in the order of hints_
    std::vector<HintFormat> hints_;  // the hint of each name
    NameNumbers names_;              // the names without a closing "/"
};

// The warning of a table row whose value does not fit its hint, in the interface language (the
// Key column's mark and tool tip); none for a group header row, a row marked "new" (not part of
// the file yet), or an element without value or hint. source is the row source of the row's
// ListView1 row.
std::optional<Text> RowFormatWarning(const FormatHints& hints, const Row& row,
                                     std::string_view source, Language language);

}  // namespace kt
