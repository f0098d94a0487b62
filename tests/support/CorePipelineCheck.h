#pragma once
// One run of arbitrary bytes through the whole core, as the window would drive it, with the
// checks that must hold for every input. Shared by the libFuzzer target (fuzz/) and the core
// test that replays the fuzzer's findings (tests/data/fuzz/).
//
// Input layout: DOC SEP PARAM SEP EDIT, SEP being kPartSeparator. Without a separator the
// whole input serves as documentation and as parameter file, so that plain sample files make
// useful seeds. EDIT: byte 0 flags (EditFlags), bytes 1 and 2 the edited row (little-endian,
// modulo the rows of its view), byte 3 the FilterBox entry (modulo the entries), the rest
// "values|new group|search term|second values", values separated by ",".
//
// Checks: no exception other than the program's own error types (RangeError, OverflowError,
// InOutError, TableFullError) leaves any step; tables never exceed kMaxRows; every FilterView
// row copies the ListView1 row at its source position; an edit changes only its own row;
// without documentation an unedited file is written back as its lines joined by CR LF (in
// another order only when a colour run was gathered), and with documentation as the same lines
// in any order; both unless the file holds what the writer changes by design (a "filter"
// element, a faces list, a revision stamp).

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "catalogue/Catalogue.h"
#include "document/WriteBack.h"
#include "paramfile/RowRef.h"
#include "paramfile/Writer.h"
#include "platform/Errors.h"
#include "platform/LineReader.h"
#include "platform/Ttunit.h"
#include "table/EditorRules.h"
#include "table/FilterRules.h"
#include "table/LoadDocument.h"

namespace kt::check {

inline constexpr std::string_view kPartSeparator{"\0\0", 2};

enum EditFlags : std::uint8_t {
    kPlainDocumentation = 1,  // the catalogue from plain mode instead of LaTeX
    kEnglish = 2,
    kEditInFilterView = 4,  // edit the row through the group filter's FilterView
    kGroupChanged = 8,
    kSecondEdit = 16,  // a second exit of the same panel with other values
};

struct PipelineOutcome {
    Text Finding;                   // "" when every check held
    bool RoundTripChecked = false;  // the write-back comparison applied to this input
    Text ProgramError;              // what() of one of our errors that ended the run, if any
};

// Counts and otherwise forgets what the core shows; answers every question with No.
class SilentSink : public MessageSink {
  public:
    void ShowMessage(const Text&) override { ++Messages; }
    bool AskQuestion(const Text&) override {
        ++Questions;
        return false;
    }
    std::size_t Messages = 0;
    std::size_t Questions = 0;
};

// The parts of an input; see the layout above.
struct PipelineInput {
    std::string_view Documentation;
    std::string_view Parameters;
    std::uint8_t Flags = 0;
    std::uint16_t RowPick = 0;
    std::uint8_t FilterPick = 0;
    std::vector<Text> Values;
    Text NewGroup;
    Text SearchTerm;
    std::vector<Text> SecondValues;
};

namespace detail {

inline std::vector<Text> SplitAt(std::string_view text, char separator, std::size_t maxParts = 0) {
    std::vector<Text> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos || (maxParts != 0 && parts.size() + 1 == maxParts)) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

inline Text JoinedLines(const std::vector<Text>& lines) {
    Text joined;
    for (const Text& line : lines) {
        joined += line;
        joined += "\r\n";
    }
    return joined;
}

inline bool ConvertsToFloat(const Text& text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

inline Text CheckTable(const RowTable& table, const char* which) {
    if (table.Count() > kMaxRows) {
        return std::string(which) + " holds " + DecimalText(static_cast<long long>(table.Count())) +
               " rows";
    }
    return {};
}

// Every FilterView row shows a row of the list: an element as it is there, a search heading
// as a group header.
inline Text CheckFilterView(const RowTable& list, const ShownRows& filter) {
    if (filter.Count() > kMaxRows) {
        return "FilterView holds more rows than the list";
    }
    for (std::size_t i = 0; i < filter.Count(); ++i) {
        const ShownPosition shown = filter.At(i).Shown;
        if (shown.Position >= list.Count() || list.At(shown.Position).Id != filter.At(i).Id) {
            return "FilterView row " + DecimalText(static_cast<long long>(i)) +
                   " shows no row of the list";
        }
        const Row row = filter.RowAt(list, i);
        if (shown.Heading ? !StartsWith(row.Caption, "- ") || !row.Value().empty()
                          : row.Caption != list.At(shown.Position).Caption ||
                                row.Value() != list.At(shown.Position).Value()) {
            return "FilterView row " + DecimalText(static_cast<long long>(i)) +
                   " does not show the row at its position";
        }
    }
    return {};
}

// The write-back comparison applies unless the file holds what the writer changes by design.
inline bool RoundTripApplies(const std::vector<Text>& lines, const RowTable& table) {
    for (const Text& line : lines) {
        // A line whose first tag opens "filter" is dropped; a revision row may be stamped.
        if (Contains(line, "<filter") || Contains(line, "<KovanRevision")) {
            return false;
        }
    }
    for (std::size_t i = 0; i < table.Count(); ++i) {
        if (Contains(LowerAscii(table.At(i).Caption), "faces")) {
            return false;  // written as Face elements
        }
    }
    return true;
}

// Written bytes against the lines read: the same bytes, or, when rows were moved into order,
// the same lines in another order (nothing lost, nothing doubled).
inline bool WrittenBackAsRead(const Text& written, const std::vector<Text>& lines, bool moved) {
    if (!moved) {
        return written == JoinedLines(lines);
    }
    std::vector<Text> out;
    std::size_t start = 0;
    while (start < written.size()) {
        const std::size_t end = written.find("\r\n", start);
        if (end == Text::npos) {
            return false;  // the last line lacks its CR LF
        }
        out.push_back(written.substr(start, end - start));
        start = end + 2;
    }
    std::vector<Text> in = lines;
    std::sort(out.begin(), out.end());
    std::sort(in.begin(), in.end());
    return out == in;
}

// The whole table as the history must bring it back: every row's texts, check box and source.
inline std::vector<RowState> TableState(const Document& doc) {
    std::vector<RowState> states;
    for (std::size_t i = 0; i < doc.Rows().Count(); ++i) {
        states.push_back(doc.StateOf(i));
    }
    return states;
}

// Fills the editor for ref as Timer1Timer does and leaves the panel with values. An edit may
// change the target row's source and value only: no other row, no row count.
inline Text StoreAndCheck(Document& doc, const ShownRows& filter, EditorState& state,
                          std::size_t target, const std::vector<Text>& values, bool groupChanged,
                          const Text& oldGroup, const Text& newGroup, MessageSink& sink) {
    const Views views{doc.Rows(), filter};
    std::vector<Text> before;
    for (std::size_t i = 0; i < views.List.Count(); ++i) {
        before.emplace_back(views.List.GetRowSource(i));
    }
    const StoreResult result =
        StoreEditedValue(doc, state, values, groupChanged, oldGroup, newGroup, sink);
    if (views.List.Count() != before.size()) {
        return "an edit changed the number of rows";
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (i != target && views.List.GetRowSource(i) != before[i]) {
            return "an edit changed the source of another row";
        }
    }
    const Text joined = JoinValues(values);
    if (result.SourceChanged && !joined.empty()) {
        const std::optional<Row> edited = views.Find(*state.EditedRow);
        if (views.List.At(target).Value() != joined || !edited || edited->Value() != joined ||
            state.EditorValue != joined) {
            return "a stored value is not shown in the edited row";
        }
    }
    return {};
}

inline Text EditRow(Document& doc, const ShownRows& filter, const Catalogue& catalogue,
                    const RowRef& ref, const PipelineInput& in, bool germanUi, MessageSink& sink) {
    const Views views{doc.Rows(), filter};
    const std::optional<std::size_t> position = views.SourcePosition(ref);
    const std::optional<Row> row = views.Find(ref);
    if (!position || !row) {
        return "the row to edit has no source row";
    }
    const EditorPlan plan = PlanEditor(catalogue, *row, Text(views.List.GetRowSource(*position)),
                                       LanguageOf(germanUi), '.', ConvertsToFloat);
    EditorState state;
    state.SelectedRow = ref;
    state.EditedRow = ref;
    state.EditorValue = plan.EditorValue;
    const bool groupChanged = (in.Flags & kGroupChanged) != 0 && in.NewGroup != plan.GroupText;
    const std::vector<RowState> opened = TableState(doc);
    bool faces = false;
    const Text openedBytes = WriteRows(doc.Rows(), faces, sink);
    Text f = StoreAndCheck(doc, filter, state, *position, in.Values, groupChanged, plan.GroupText,
                           in.NewGroup, sink);
    if (f.empty() && (in.Flags & kSecondEdit) != 0) {
        f = StoreAndCheck(doc, filter, state, *position, in.SecondValues, false, in.NewGroup,
                          in.NewGroup, sink);
    }
    if (!f.empty()) {
        return f;
    }
    // A document whose file would change counts as unsaved; every edit can be taken back
    // and made again, byte for byte.
    const std::vector<RowState> edited = TableState(doc);
    if (WriteRows(doc.Rows(), faces, sink) != openedBytes && !doc.Unsaved()) {
        return "an edit that changes the file left the document saved";
    }
    while (doc.CanUndo()) {
        doc.Undo();
    }
    if (TableState(doc) != opened || doc.Unsaved()) {
        return "undo did not bring back the table as opened";
    }
    while (doc.CanRedo()) {
        doc.Redo();
    }
    if (TableState(doc) != edited) {
        return "redo did not make the edits again";
    }
    return {};
}

inline Text RunPipeline(const PipelineInput& in, bool& roundTripChecked) {
    SilentSink sink;
    const bool germanUi = (in.Flags & kEnglish) == 0;

    // The documentation in both modes; the flags choose which catalogue the file meets.
    const std::vector<Text> docLines = SplitTextLines(in.Documentation);
    auto latex = std::make_unique<Catalogue>();
    auto plain = std::make_unique<Catalogue>();
    std::vector<Text> latexItems = DesignedFilterBoxItems();
    std::vector<Text> plainItems = latexItems;
    LoadDocumentationLines(docLines, DocumentationMode::Latex, LanguageOf(germanUi), *latex,
                           latexItems, sink);
    LoadDocumentationLines(docLines, DocumentationMode::Plain, LanguageOf(germanUi), *plain,
                           plainItems, sink);
    const bool usePlain = (in.Flags & kPlainDocumentation) != 0;
    const Catalogue& catalogue = usePlain ? *plain : *latex;
    const std::vector<Text>& filterBoxItems = usePlain ? plainItems : latexItems;

    const std::vector<Text> lines = SplitTextLines(in.Parameters);

    // Without documentation nothing is added, and what was not edited is written back.
    {
        const auto none = std::make_unique<Catalogue>();
        const auto doc = LoadParameterLines(lines, *none, LanguageOf(germanUi), sink);
        if (Text f = CheckTable(doc->Table, "ListView1"); !f.empty()) {
            return f;
        }
        bool facesConverted = false;
        const Text written = WriteRows(doc->Table, facesConverted, sink);
        roundTripChecked = RoundTripApplies(lines, doc->Table);
        if (roundTripChecked && !WrittenBackAsRead(written, lines, doc->OrderChanged)) {
            return "an unedited file was not written back as read";
        }
    }

    // With documentation rows may move and header and new rows come in, none of them written:
    // the file's lines come back, perhaps in another order.
    Document doc(nullptr);
    doc.OpenLines("model.xml", lines, OpenSettings{catalogue, LanguageOf(germanUi), false}, sink);
    const RowTable& list = doc.Rows();
    if (Text f = CheckTable(list, "ListView1"); !f.empty()) {
        return f;
    }
    if (RoundTripApplies(lines, list)) {
        bool facesConverted = false;
        if (!WrittenBackAsRead(WriteRows(list, facesConverted, sink), lines, true)) {
            return "normalised rows were not written back as read";
        }
    }
    auto filter = std::make_unique<ShownRows>();

    // The group filter for one FilterBox entry.
    if (!filterBoxItems.empty()) {
        const int entry = static_cast<int>(in.FilterPick % filterBoxItems.size());
        const FilterMode mode = FilterModeForEntry(entry);
        const Text filterText = FilterTextFor(mode, filterBoxItems[entry], "");
        if (mode.Kind == FilterKind::Group) {
            filter->Assign(list, FilterPositions(list, filterText, false));
        }
        if (Text f = CheckFilterView(list, *filter); !f.empty()) {
            return f;
        }
    }

    // One edit, in ListView1 or through FilterView.
    const bool inFilter = (in.Flags & kEditInFilterView) != 0 && !filter->Empty();
    const std::size_t viewCount = inFilter ? filter->Count() : list.Count();
    if (viewCount > 0) {
        const std::size_t pick = in.RowPick % viewCount;
        const RowRef ref =
            inFilter ? filter->RefAt(pick) : RowRef{ViewKind::List, list.At(pick).Id};
        if (Text f = EditRow(doc, *filter, catalogue, ref, in, germanUi, sink); !f.empty()) {
            return f;
        }
    }

    // A search over the edited table.
    const Text term = FilterTextFor(kSearchFilter, "", in.SearchTerm);
    if (!Trim(term).empty()) {
        filter->Assign(list, FilterPositions(list, term, true));
        if (Text f = CheckFilterView(list, *filter); !f.empty()) {
            return f;
        }
    }

    bool facesConverted = false;
    WriteRows(list, facesConverted, sink);
    return {};
}

}  // namespace detail

inline PipelineInput ParsePipelineInput(std::string_view bytes) {
    PipelineInput in;
    const std::size_t first = bytes.find(kPartSeparator);
    if (first == std::string_view::npos) {
        in.Documentation = bytes;
        in.Parameters = bytes;
        return in;
    }
    in.Documentation = bytes.substr(0, first);
    std::string_view rest = bytes.substr(first + kPartSeparator.size());
    const std::size_t second = rest.find(kPartSeparator);
    in.Parameters = rest.substr(0, second);
    if (second == std::string_view::npos) {
        return in;
    }
    std::string_view edit = rest.substr(second + kPartSeparator.size());
    const auto take = [&edit]() -> std::uint8_t {
        if (edit.empty()) {
            return 0;
        }
        const auto b = static_cast<std::uint8_t>(edit.front());
        edit.remove_prefix(1);
        return b;
    };
    in.Flags = take();
    in.RowPick = take();
    in.RowPick = static_cast<std::uint16_t>(in.RowPick | (take() << 8));
    in.FilterPick = take();
    const std::vector<Text> fields = detail::SplitAt(edit, '|', 4);
    const auto field = [&fields](std::size_t i) { return i < fields.size() ? fields[i] : Text(); };
    in.Values = detail::SplitAt(field(0), ',', 5);
    in.NewGroup = field(1);
    in.SearchTerm = field(2);
    in.SecondValues = detail::SplitAt(field(3), ',', 5);
    return in;
}

// Runs bytes through the core and applies every check. Our own errors end the run normally
// (they abandon the current event in the program, too); any other exception is a finding.
inline PipelineOutcome CheckCorePipeline(std::string_view bytes) {
    PipelineOutcome outcome;
    try {
        const PipelineInput in = ParsePipelineInput(bytes);
        outcome.Finding = detail::RunPipeline(in, outcome.RoundTripChecked);
    } catch (const RangeError& e) {  // also TableFullError
        outcome.ProgramError = e.what();
    } catch (const OverflowError& e) {
        outcome.ProgramError = e.what();
    } catch (const InOutError& e) {
        outcome.ProgramError = e.what();
    } catch (const std::exception& e) {
        outcome.Finding = std::string("unexpected exception ") + typeid(e).name() + ": " + e.what();
    }
    return outcome;
}

}  // namespace kt::check
