#pragma once
// The model check: what is wrong or doubtful in a parameter file, line by line, measured
// against the reader and the documentation.

#include <cstdint>
#include <string_view>
#include <vector>

#include "catalogue/Catalogue.h"
#include "platform/LineReader.h"
#include "platform/Messages.h"
#include "table/LoadDocument.h"
#include "tools/ValueFormat.h"

namespace kt {

enum class Severity { Warning, Error };

struct Finding {
    std::uint32_t Line = 0;  // from 1
    Severity Level = Severity::Error;
    Text Message;           // in the interface language, Windows-1252
    const char* Kind = "";  // "tag", "nesting", "unclosed", "closing-tag", "format-parts", ...
};

// The findings for the lines of one file, in line order (findings of one line in the order
// below):
// - errors: the reader's messages ("tag", "nesting", "unclosed", other messages "reader"), a
//   one-line element whose closing tag names another element ("closing-tag"), a value that
//   does not fit its documented format ("format-parts", "format-number", "format-integer",
//   "format-empty"), a file that the editor refuses to open ("not-opened", the last finding),
//   a file without a root element ("no-root", line 1; then no element findings follow);
// - warnings: an element that the documentation does not describe ("unknown-element"), an
//   element that occurs again among the children of one element ("duplicate-element"; not in
//   face blocks and not for the colour and texture elements, which repeat by design), a
//   documented element that the file lacks ("missing-element", on the line of the element it
//   would follow: the one before the first element after it in the documentation that the
//   file has; else after the nearest element before it in the documentation; else line 1).
// Without documentation (hints empty) only the reader's and the closing-tag findings are made.
std::vector<Finding> CheckModelLines(const std::vector<Text>& lines, const Catalogue& catalogue,
                                     const FormatHints& hints, Language language);
std::vector<Finding> CheckModelLines(const TextLines& lines, const Catalogue& catalogue,
                                     const FormatHints& hints, Language language);

// The same for a file's bytes: a file that the open command refuses for its bytes (UTF-16,
// text after a byte 26) is one "not-opened" error with the open command's reason.
std::vector<Finding> CheckModelBytes(std::string_view bytes, const Catalogue& catalogue,
                                     const FormatHints& hints, Language language);

// What the check takes from a catalogue in one language, worked out once for all the files of
// a run. Holds a reference to the catalogue, which must outlive it and stay unchanged.
struct CheckPlan {
    CheckPlan(const Catalogue& catalogue, Language language);

    Language Lang;
    ShapePlan Shape;
    std::vector<std::string_view> Documented;  // the documented element names, in order
};

// CheckModelBytes with the plan of its catalogue and language.
std::vector<Finding> CheckModelBytes(std::string_view bytes, const CheckPlan& plan,
                                     const FormatHints& hints);

}  // namespace kt
