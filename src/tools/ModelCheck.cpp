#include "tools/ModelCheck.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/Errors.h"
#include "platform/LineReader.h"
#include "platform/NameNumbers.h"
#include "platform/Ttunit.h"
#include "table/LoadDocument.h"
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
    explicit Findings(Language language) : language_(language) {}
    void Add(std::uint32_t line, Severity level, Text message, const char* kind) {
        list_.push_back(Finding{line, level, std::move(message), kind});
    }
    Text Say(Msg id, std::initializer_list<std::string_view> args = {}) const {
        return kt::Say(language_, id, args);
    }
    Language Lang() const { return language_; }
    std::vector<Finding> Sorted() {
        std::stable_sort(list_.begin(), list_.end(),
                         [](const Finding& a, const Finding& b) { return a.Line < b.Line; });
        return std::move(list_);
    }

  private:
    Language language_;
    std::vector<Finding> list_;
};

void ReaderFindings(const ModelRows& model, Findings& out) {
    for (const ReaderMessage& m : model.Messages) {
        out.Add(m.Line, Severity::Error, out.Lang() == Language::German ? m.German : m.English,
                ReaderKindName(m.Kind));
    }
    for (const ClosingTagMismatch& m : model.Mismatches) {
        out.Add(m.Line, Severity::Error, out.Say(Msg::CheckClosingTag, {m.Closing, m.Opening}),
                "closing-tag");
    }
}

// The first line of each key: a flat table with open addressing, filled without an allocation
// per key.
class FirstLines {
  public:
    explicit FirstLines(std::size_t expected) : slots_(std::bit_ceil(2 * expected + 2)) {}

    // The line already kept for key, or none after keeping line for it.
    std::optional<std::uint32_t> Keep(std::uint64_t key, std::uint32_t line) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t s = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 17) & mask;
        for (; slots_[s].Used; s = (s + 1) & mask) {
            if (slots_[s].Key == key) {
                return slots_[s].Line;
            }
        }
        slots_[s] = Slot{key, line, true};
        return std::nullopt;
    }

  private:
    struct Slot {
        std::uint64_t Key = 0;
        std::uint32_t Line = 0;
        bool Used = false;
    };
    std::vector<Slot> slots_;  // size a power of two, at least twice the keys
};

// The names of the file's elements below the root, numbered ignoring ASCII case in the order
// they first occur, and the number of each file row's name (-1 for a row without element name
// or for the root).
struct ElementNames {
    NameNumbers Names;
    std::vector<int> OfRow;
};

ElementNames NumberElementNames(const ModelRows& model) {
    ElementNames numbered;
    numbered.Names.Reset(model.File.size());
    numbered.OfRow.assign(model.File.size(), -1);
    for (std::size_t r = 0; r < model.File.size(); ++r) {
        const FileRow& row = model.File[r];
        if (!row.Name.empty() && !row.Ancestors.empty()) {
            numbered.OfRow[r] = numbered.Names.Number(row.Name);
        }
    }
    return numbered;
}

// What each element's row says of itself: a value that does not fit its format, an element that
// the documentation does not describe, an element that occurs again among the children of its
// parent. A row begins a line of its own, so its findings stay together in this order.
void RowFindings(const ModelRows& model, const ElementNames& names, const FormatHints& hints,
                 Findings& out) {
    // The first line of each name among the children of each element, by the element's number
    // and the name's number.
    FirstLines seen(model.File.size());
    for (std::size_t i = 0; i < model.File.size(); ++i) {
        const FileRow& row = model.File[i];
        if (row.Name.empty()) {
            continue;
        }
        const HintFormat* format = hints.FormatFor(row.Name);
        if (format != nullptr && !format->Hint.empty()) {
            if (const std::optional<std::string_view> value =
                    ElementValueView(model.Rows.GetRowSource(i))) {
                if (const std::optional<ValueMisfit> misfit = FindValueMisfit(*format, *value)) {
                    out.Add(row.Line, Severity::Error,
                            row.Name + ": " +
                                MisfitText(*misfit, format->Hint, Text(*value), out.Lang()),
                            MisfitKindName(misfit->Kind));
                }
            }
        }
        // The declaration and the root are no documented elements.
        if (row.Ancestors.empty()) {
            continue;
        }
        // A name with a format entry is documented.
        if (format == nullptr && !hints.Documents(row.Name)) {
            out.Add(row.Line, Severity::Warning, out.Say(Msg::CheckUnknownElement, {row.Name}),
                    "unknown-element");
        }
        const int name = names.OfRow[i];
        if (RepeatsByDesign(names.Names.Name(name)) || InFaceBlock(row)) {
            continue;
        }
        const std::uint64_t key =
            (static_cast<std::uint64_t>(row.Parent) << 32) | static_cast<std::uint32_t>(name);
        if (const std::optional<std::uint32_t> first = seen.Keep(key, row.Line)) {
            const Text parent = row.Ancestors.back();
            out.Add(row.Line, Severity::Warning,
                    out.Say(Msg::CheckDuplicateElement, {row.Name, parent, DecimalText(*first)}),
                    "duplicate-element");
        }
    }
}

// The documented element names in documentation order, as they stand in the catalogue (names
// are compared ignoring ASCII case).
std::vector<std::string_view> DocumentedNames(const Catalogue& catalogue) {
    std::vector<std::string_view> names;
    names.reserve(catalogue.DescriptionCount);
    for (std::size_t i = 0; i < catalogue.DescriptionCount; ++i) {
        const std::string_view entry = catalogue.DescriptionTable[i];
        const std::size_t close = entry.find('>');
        if (!entry.empty() && entry[0] == '<' && close != std::string_view::npos) {
            names.push_back(entry.substr(1, close - 1));
        }
    }
    return names;
}

// A missing element is reported where it belongs: on the line of the element that it would
// follow, the one just before the first element after it in the documentation that the file
// has; with no such element, on the line of the nearest element before it in the
// documentation that the file has (its last occurrence).
void MissingFindings(const ModelRows& model, const ElementNames& names,
                     const std::vector<std::string_view>& documented, Findings& out) {
    // Most files lack nothing: they pay nothing for finding the places.
    if (std::none_of(model.Shown.begin(), model.Shown.end(),
                     [](const ShownRow& shown) { return !shown.File && shown.New; })) {
        return;
    }
    // By the number of each element name of the file (ignoring ASCII case): its first row and
    // the line of its last one.
    const NameNumbers& fileNames = names.Names;
    std::vector<std::size_t> firstRow(fileNames.Count(), model.File.size());
    std::vector<std::uint32_t> lastLine(fileNames.Count(), 0);
    for (std::size_t r = 0; r < model.File.size(); ++r) {
        if (const int name = names.OfRow[r]; name >= 0) {
            const auto n = static_cast<std::size_t>(name);
            if (firstRow[n] == model.File.size()) {
                firstRow[n] = r;
            }
            lastLine[n] = model.File[r].Line;
        }
    }
    for (const ShownRow& shown : model.Shown) {
        if (shown.File || !shown.New) {
            continue;
        }
        const auto at =
            std::find_if(documented.begin(), documented.end(), [&shown](std::string_view name) {
                return EqualsIgnoringAsciiCase(name, shown.Caption);
            });
        std::optional<std::uint32_t> line;
        for (auto after = at == documented.end() ? at : at + 1; !line && after != documented.end();
             ++after) {
            if (const int found = fileNames.Find(*after); found >= 0) {
                std::size_t r = firstRow[static_cast<std::size_t>(found)];
                while (r > 0 && model.File[r - 1].Name.empty()) {
                    --r;
                }
                line = model.File[r > 0 ? r - 1 : r].Line;
            }
        }
        for (auto before = at; !line && before != documented.begin();) {
            --before;
            if (const int found = fileNames.Find(*before); found >= 0) {
                line = lastLine[static_cast<std::size_t>(found)];
            }
        }
        out.Add(line.value_or(1), Severity::Warning,
                out.Say(Msg::CheckMissingElement, {shown.Caption}), "missing-element");
    }
}

// True when the file has an element around all others (the declaration and comments aside).
bool HasRootElement(const ModelRows& model) {
    return std::any_of(model.File.begin(), model.File.end(), [](const FileRow& row) {
        return !row.Name.empty() && row.Ancestors.empty();
    });
}

template <class Lines>
std::vector<Finding> CheckLines(const Lines& lines, const CheckPlan& plan,
                                const FormatHints& hints) {
    const Language language = plan.Lang;
    Findings out(language);
    std::uint32_t refusedAt = 0;
    try {
        const ModelRows model = ReadModelRows(lines, plan.Shape, &refusedAt);
        ReaderFindings(model, out);
        if (!HasRootElement(model)) {
            out.Add(1, Severity::Error, out.Say(Msg::NoRootElement), "no-root");
        } else if (!hints.Empty()) {
            const ElementNames names = NumberElementNames(model);
            RowFindings(model, names, hints, out);
            MissingFindings(model, names, plan.Documented, out);
        }
    } catch (const RangeError& e) {  // also TableFullError
        out.Add(std::max<std::uint32_t>(refusedAt, 1), Severity::Error,
                out.Say(Msg::NotOpened, {ErrorText(e, language)}), "not-opened");
    } catch (const OverflowError& e) {
        out.Add(std::max<std::uint32_t>(refusedAt, 1), Severity::Error,
                out.Say(Msg::NotOpened, {ErrorText(e, language)}), "not-opened");
    }
    return out.Sorted();
}

}  // namespace

CheckPlan::CheckPlan(const Catalogue& catalogue, Language language)
    : Lang(language), Shape(catalogue, language), Documented(DocumentedNames(catalogue)) {}

std::vector<Finding> CheckModelLines(const std::vector<Text>& lines, const Catalogue& catalogue,
                                     const FormatHints& hints, Language language) {
    return CheckLines(lines, CheckPlan(catalogue, language), hints);
}

std::vector<Finding> CheckModelLines(const TextLines& lines, const Catalogue& catalogue,
                                     const FormatHints& hints, Language language) {
    return CheckLines(lines, CheckPlan(catalogue, language), hints);
}

std::vector<Finding> CheckModelBytes(std::string_view bytes, const Catalogue& catalogue,
                                     const FormatHints& hints, Language language) {
    return CheckModelBytes(bytes, CheckPlan(catalogue, language), hints);
}

std::vector<Finding> CheckModelBytes(std::string_view bytes, const CheckPlan& plan,
                                     const FormatHints& hints) {
    if (const std::optional<BytesRefusal> refused = RefusedBytes(bytes, plan.Lang)) {
        return {Finding{refused->Line, Severity::Error,
                        Say(plan.Lang, Msg::NotOpened, {refused->Reason}), "not-opened"}};
    }
    return CheckLines(TextLines(bytes), plan, hints);
}

}  // namespace kt
