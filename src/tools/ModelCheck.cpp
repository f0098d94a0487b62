#include "tools/ModelCheck.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "platform/Errors.h"
#include "platform/NameNumbers.h"
#include "platform/Ttunit.h"
#include "tools/ModelRows.h"

namespace kt {

namespace {

const char* ReaderKindName(ReaderMessageKind kind) {
    switch (kind) {
        case ReaderMessageKind::Tag:
            return "tag";
        case ReaderMessageKind::Nesting:
            return "nesting";
        case ReaderMessageKind::Unclosed:
            return "unclosed";
        case ReaderMessageKind::Other:
            break;
    }
    return "reader";
}

// Elements that a file holds more than once by design: the colour and texture runs.
bool RepeatsByDesign(std::string_view lowerName) {
    return lowerName == "colorshape" || lowerName == "color" || lowerName == "textureshape" ||
           lowerName == "texture";
}

bool InFaceBlock(const FileRow& row) {
    if (EqualsIgnoringAsciiCase(row.Name, "face")) {
        return true;
    }
    return std::any_of(row.Ancestors.begin(), row.Ancestors.end(),
                       [](const Text& name) { return EqualsIgnoringAsciiCase(name, "face"); });
}

class Findings {
  public:
    explicit Findings(bool germanUi) : german_(germanUi) {}
    void Add(std::uint32_t line, Severity level, Text message, const char* kind) {
        list_.push_back(Finding{line, level, std::move(message), kind});
    }
    // German or English.
    Text Say(const Text& german, const Text& english) const { return german_ ? german : english; }
    bool German() const { return german_; }
    std::vector<Finding> Sorted() {
        std::stable_sort(list_.begin(), list_.end(),
                         [](const Finding& a, const Finding& b) { return a.Line < b.Line; });
        return std::move(list_);
    }

  private:
    bool german_;
    std::vector<Finding> list_;
};

void ReaderFindings(const ModelRows& model, Findings& out) {
    for (const ReaderMessage& m : model.Messages) {
        out.Add(m.Line, Severity::Error, out.German() ? m.German : m.English,
                ReaderKindName(m.Kind));
    }
    for (const ClosingTagMismatch& m : model.Mismatches) {
        out.Add(m.Line, Severity::Error,
                out.Say("Das schlie\xDF"
                        "ende Tag " +
                            m.Closing +
                            " passt nicht zum \xF6"
                            "ffnenden Tag " +
                            m.Opening,
                        "The closing tag " + m.Closing + " does not match the opening tag " +
                            m.Opening),
                "closing-tag");
    }
}

void FormatFindings(const ModelRows& model, const FormatHints& hints, Findings& out) {
    for (std::size_t i = 0; i < model.File.size(); ++i) {
        const FileRow& row = model.File[i];
        if (row.Name.empty()) {
            continue;
        }
        const Text& hint = hints.HintFor(row.Name);
        const std::optional<Text> value = ElementValue(model.Rows.GetRowSource(i));
        if (hint.empty() || !value) {
            continue;
        }
        if (const std::optional<ValueMisfit> misfit = FindValueMisfit(hint, *value)) {
            out.Add(row.Line, Severity::Error,
                    row.Name + ": " + MisfitText(*misfit, hint, *value, out.German()),
                    MisfitKindName(misfit->Kind));
        }
    }
}

void ElementFindings(const ModelRows& model, const FormatHints& hints, Findings& out) {
    // The first line of each name among the children of each element, by the element's number
    // and the name's number.
    NameNumbers names(model.File.size());
    std::unordered_map<std::uint64_t, std::uint32_t> seen;
    seen.reserve(model.File.size());
    for (const FileRow& row : model.File) {
        // The declaration and the root are no documented elements.
        if (row.Name.empty() || row.Ancestors.empty()) {
            continue;
        }
        if (!hints.Documents(row.Name)) {
            out.Add(row.Line, Severity::Warning,
                    out.Say("Das Element " + row.Name + " ist nicht dokumentiert",
                            "The element " + row.Name + " is not documented"),
                    "unknown-element");
        }
        const int name = names.Number(row.Name);
        if (RepeatsByDesign(names.Name(name)) || InFaceBlock(row)) {
            continue;
        }
        const std::uint64_t key =
            (static_cast<std::uint64_t>(row.Parent) << 32) | static_cast<std::uint32_t>(name);
        const auto [first, isNew] = seen.try_emplace(key, row.Line);
        if (!isNew) {
            const Text parent = row.Ancestors.back();
            out.Add(row.Line, Severity::Warning,
                    out.Say("Das Element " + row.Name + " steht mehrfach in " + parent +
                                " (zuerst in Zeile " + DecimalText(first->second) + ")",
                            "The element " + row.Name + " occurs again in " + parent +
                                " (first in line " + DecimalText(first->second) + ")"),
                    "duplicate-element");
        }
    }
}

void MissingFindings(const ModelRows& model, Findings& out) {
    std::uint32_t line = 1;
    for (const ShownRow& shown : model.Shown) {
        if (shown.File) {
            line = model.File[*shown.File].Line;
        } else if (shown.New) {
            out.Add(line, Severity::Warning,
                    out.Say("Das dokumentierte Element " + shown.Caption +
                                " fehlt (der Editor f\xFCgt es rot ein)",
                            "The documented element " + shown.Caption +
                                " is missing (the editor adds it in red)"),
                    "missing-element");
        }
    }
}

}  // namespace

std::vector<Finding> CheckModelLines(const std::vector<Text>& lines, const Catalogue& catalogue,
                                     const FormatHints& hints, bool germanUi) {
    Findings out(germanUi);
    std::uint32_t refusedAt = 0;
    try {
        const ModelRows model = ReadModelRows(lines, catalogue, germanUi, &refusedAt);
        ReaderFindings(model, out);
        if (!hints.Empty()) {
            FormatFindings(model, hints, out);
            ElementFindings(model, hints, out);
            MissingFindings(model, out);
        }
    } catch (const RangeError& e) {  // also TableFullError
        out.Add(std::max<std::uint32_t>(refusedAt, 1), Severity::Error,
                out.Say(e.what(), "The editor does not open this file: " + Text(e.what())),
                "not-opened");
    } catch (const OverflowError& e) {
        out.Add(std::max<std::uint32_t>(refusedAt, 1), Severity::Error,
                out.Say(e.what(), "The editor does not open this file: " + Text(e.what())),
                "not-opened");
    }
    return out.Sorted();
}

}  // namespace kt
