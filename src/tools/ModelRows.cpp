#include "tools/ModelRows.h"

#include <algorithm>
#include <utility>

#include "paramfile/Reader.h"
#include "platform/Messages.h"
#include "platform/Ttunit.h"
#include "table/LoadDocument.h"

namespace kt {

namespace {

bool IsElementName(std::string_view name) {
    return !name.empty() && name[0] != '/' && name[0] != '?' && name[0] != '!';
}

std::vector<Text> PathNames(const Text& elementPath) {
    std::vector<Text> names;
    names.reserve(
        static_cast<std::size_t>(std::count(elementPath.begin(), elementPath.end(), '\\')));
    std::size_t start = 0;
    while (start <= elementPath.size()) {
        std::size_t cut = elementPath.find('\\', start);
        if (cut == Text::npos) {
            cut = elementPath.size();
        }
        if (cut > start) {
            names.push_back(elementPath.substr(start, cut - start));
        }
        start = cut + 1;
    }
    return names;
}

// "\project\Rotor" as "project/Rotor", the way element paths are written elsewhere.
Text SlashPath(const Text& elementPath) {
    Text path;
    for (const Text& name : PathNames(elementPath)) {
        path += (path.empty() ? "" : "/") + name;
    }
    return path;
}

// Follows the reading line by line: which row each line begins, which element it lies in, and
// the reader's messages with their lines. The reader's state is looked at while it reads.
class ReadingRecorder : public ReadObserver, public MessageSink {
  public:
    explicit ReadingRecorder(ModelRows& out) : out_(out) {}

    void LineStarting(const ReaderState& state) override {
        state_ = &state;
        line_ = state.LineNumber;
        depthBefore_ = state.Depth;
        // The reader changes the element path only with the depth.
        if (pathChanged_) {
            pathBefore_ = state.ElementPath;
            pathChanged_ = false;
            ancestorsStale_ = true;
        }
    }

    void LineRead(const ReaderState& state, const RowTable& table) override {
        bool madeRow = false;
        const std::string_view first = state.FirstName;
        if (table.Count() > rowsBefore_) {
            FileRow& row = out_.File.emplace_back();
            row.Line = state.LineNumber;
            if (IsElementName(first)) {
                row.Name = first;
            }
            // Rows in a row mostly lie in the same element: its names are split once, and the
            // rows share the lists. open_ changes only below, so it is still the line's start.
            if (ancestorsStale_) {
                ancestors_ = SharedList<Text>(PathNames(pathBefore_));
                ancestorsStale_ = false;
            }
            if (openChanged_) {
                within_ = SharedList<std::size_t>(open_);
                openChanged_ = false;
            }
            row.Ancestors = ancestors_;
            row.Parent = open_.empty() ? 0 : open_.back();
            row.Within = within_;
            rowsBefore_ = table.Count();
            madeRow = true;
        }
        pathChanged_ = state.Depth != depthBefore_;
        if (state.Depth > depthBefore_) {
            open_.push_back(++elements_);
            openChanged_ = true;
            if (madeRow) {
                out_.File.back().Opens = elements_;
            }
        } else if (state.Depth < depthBefore_ && !open_.empty()) {
            open_.pop_back();
            openChanged_ = true;
        }
        NoteMismatch(state, first);
    }

    void ShowMessage(const Text& message) override {
        ReaderMessage m;
        m.Line = line_;
        m.German = message;
        m.English = message;
        const auto say = [&m](Msg id, std::initializer_list<std::string_view> args) {
            m.German = Say(Language::German, id, args);
            m.English = Say(Language::English, id, args);
        };
        if (state_ != nullptr && StartsWith(message, "TAG Error in Line ")) {
            m.Kind = ReaderMessageKind::Tag;
            say(Msg::CheckTag, {state_->Rest});
        } else if (state_ != nullptr && StartsWith(message, "Gruppenkennzeichen Aufl")) {
            m.Kind = ReaderMessageKind::Nesting;
            say(Msg::CheckNesting, {Trim(state_->FirstTag), SlashPath(state_->ElementPath)});
        } else if (state_ != nullptr && StartsWith(message, "Gruppenende fehlt")) {
            m.Kind = ReaderMessageKind::Unclosed;
            say(Msg::CheckUnclosed, {SlashPath(state_->ElementPath)});
        }
        out_.Messages.push_back(std::move(m));
    }
    bool AskQuestion(const Text&) override { return false; }

    // The line read last; also after the reading has ended with an error.
    std::uint32_t Line() const { return line_; }

  private:
    // A one-line element (opening tag, value, closing tag) whose closing tag names another
    // element; the reader takes such a line as a value and says nothing.
    // opening is the first tag's name.
    void NoteMismatch(const ReaderState& state, std::string_view opening) {
        if (!IsElementName(opening) || Contains(state.FirstTag, "/>") ||
            !StartsWith(state.SecondTag, "</")) {
            return;
        }
        const std::string_view closing = TagNameView(state.SecondTag);
        if (!ClosesElement(closing, opening)) {
            out_.Mismatches.push_back(ClosingTagMismatch{
                state.LineNumber, "<" + Text(opening) + ">", Trim(state.SecondTag)});
        }
    }

    ModelRows& out_;
    const ReaderState* state_ = nullptr;  // valid while ReadRows runs
    std::uint32_t line_ = 0;
    std::size_t rowsBefore_ = 0;
    int depthBefore_ = 0;
    Text pathBefore_;
    std::vector<std::size_t> open_;   // the open elements' numbers, outermost first
    SharedList<std::size_t> within_;  // open_ as the rows hold it
    bool openChanged_ = true;         // open_ has changed since within_ was made
    bool pathChanged_ = true;         // the element path may differ from pathBefore_
    bool ancestorsStale_ = true;      // ancestors_ is not yet split from pathBefore_
    SharedList<Text> ancestors_;
    std::size_t elements_ = 0;
};

// Where the rows go in the editor's table. The steps that shape the table keep every row's
// first line with it, and each file row begins on a line of its own; rows they make have none.
void PlaceShownRows(ModelRows& model, const ShapePlan& plan) {
    LoadedDocument shaped;
    shaped.Table = model.Rows.RowsWithoutSources();  // the steps read the captions only
    QuietSink quiet;
    ShapeReadRows(shaped, plan, quiet);
    model.Shown.reserve(shaped.Table.Count());
    // The file rows stand in the order of their lines, one line each: a row's line finds its
    // file row by halving.
    const auto lineBefore = [](const FileRow& row, std::uint32_t line) { return row.Line < line; };
    for (std::size_t j = 0; j < shaped.Table.Count(); ++j) {
        Row& row = shaped.Table.At(j);  // the copy is not needed afterwards
        ShownRow shown;
        shown.Caption = std::move(row.Caption);
        const auto file = row.Line == 0 ? model.File.end()
                                        : std::lower_bound(model.File.begin(), model.File.end(),
                                                           std::uint32_t{row.Line}, lineBefore);
        if (file != model.File.end() && file->Line == row.Line) {
            const auto at = static_cast<std::size_t>(file - model.File.begin());
            shown.File = at;
            file->Shown = j;
        } else {
            shown.New = row.HasMark("new");
            shown.Header = !shown.New;
        }
        model.Shown.push_back(std::move(shown));
    }
}

template <class Lines>
ModelRows ReadLines(const Lines& lines, const ShapePlan& plan, std::uint32_t* refusedAtLine) {
    ModelRows model;
    model.File.reserve(std::min(lines.size(), kMaxRows));
    const std::size_t lineCount = lines.size();
    ReadingRecorder recorder(model);
    try {
        ReadParameterRows(lines, model.Rows, recorder, &recorder);
    } catch (...) {
        if (refusedAtLine != nullptr) {
            *refusedAtLine = recorder.Line();
        }
        throw;
    }
    model.LineCount = static_cast<std::uint32_t>(lineCount);
    PlaceShownRows(model, plan);
    return model;
}

}  // namespace

ModelRows ReadModelRows(const std::vector<Text>& lines, const Catalogue& catalogue,
                        Language language, std::uint32_t* refusedAtLine) {
    return ReadLines(lines, ShapePlan(catalogue, language), refusedAtLine);
}

ModelRows ReadModelRows(const TextLines& lines, const Catalogue& catalogue, Language language,
                        std::uint32_t* refusedAtLine) {
    return ReadLines(lines, ShapePlan(catalogue, language), refusedAtLine);
}

ModelRows ReadModelRows(const TextLines& lines, const ShapePlan& plan,
                        std::uint32_t* refusedAtLine) {
    return ReadLines(lines, plan, refusedAtLine);
}

ModelRows ReadModelRows(const std::vector<Text>& lines, const ShapePlan& plan,
                        std::uint32_t* refusedAtLine) {
    return ReadLines(lines, plan, refusedAtLine);
}

Text ElementPath(const FileRow& row) {
    Text path;
    for (const Text& name : row.Ancestors) {
        path += name + "/";
    }
    return path + row.Name;
}

}  // namespace kt
