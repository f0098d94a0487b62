#include "cli/ValueCommands.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

#include "cli/CheckCommand.h"
#include "cli/JsonWriter.h"
#include "document/Document.h"
#include "paramfile/Reader.h"
#include "paramfile/Writer.h"
#include "platform/Errors.h"
#include "platform/LineReader.h"
#include "platform/Messages.h"
#include "platform/Ttunit.h"
#include "platform/Utf8.h"
#include "table/LoadDocument.h"
#include "tools/ElementAddress.h"
#include "tools/ModelRows.h"
#include "tools/ValueFormat.h"

namespace kt {

namespace {

// A NAME that cannot be served, and why.
struct Problem {
    std::string Name;    // as given on the command line
    Text Reason;         // Windows-1252; its later lines are indented candidates
    std::string Detail;  // UTF-8, behind the reason (characters that cannot be stored)
};

void PrintProblems(const std::vector<Problem>& problems, std::ostream& err) {
    for (const Problem& p : problems) {
        err << "kovan-tavi: " << p.Name << ": " << Utf8FromWin1252(p.Reason) << p.Detail << '\n';
    }
}

// The file as the batch reads it, with the documentation beside the program: its bytes, and
// its rows and elements; none (after a message) when it cannot be read or the editor would
// refuse it.
struct ReadFile {
    Catalogue Documentation;
    std::string Bytes;
    FileIdentity Identity;  // what the file was when it was read
    ModelRows Model;
};
std::unique_ptr<ReadFile> ReadForValues(const std::string& file, Language language,
                                        const BatchEnvironment& env, MessageSink& sink) {
    auto read = std::make_unique<ReadFile>();
    LoadCatalogue(env.ProgramFolder, language, read->Documentation, sink);
    try {
        read->Identity = ReadWithIdentity(file, read->Bytes);
        // What the open command refuses is refused here for the same reason.
        CheckParameterBytes(read->Bytes, language);
        read->Model = ReadModelRows(SplitTextLines(read->Bytes), read->Documentation, language);
    } catch (const std::exception& e) {
        sink.ShowMessage(ErrorText(e, language));
        return nullptr;
    }
    return read;
}

// The element that name addresses, or the problem why there is none.
std::optional<std::size_t> Address(const ModelRows& model, const std::string& name,
                                   Language language, std::vector<Problem>& problems) {
    const Text asText = Win1252Word(name);
    const AddressResult found = FindElement(model, asText);
    if (found.Outcome == AddressOutcome::Found) {
        return found.Row;
    }
    problems.push_back(Problem{name, AddressProblem(model, asText, found, language), {}});
    return std::nullopt;
}

// The rows as the writer writes them when no row has to be rewritten: every row source that
// is written, followed by CR LF.
Text PlainRows(const RowTable& rows) {
    Text out;
    for (std::size_t i = 0; i < rows.Count(); ++i) {
        const Row& row = rows.At(i);
        if (RowIsWritten(row.Caption, row.SubItems)) {
            out += rows.GetRowSource(i);
            out += "\r\n";
        }
    }
    return out;
}

// Counts the messages of a reading.
class CountingSink : public MessageSink {
  public:
    void ShowMessage(const Text&) override { ++Count; }
    bool AskQuestion(const Text&) override { return false; }
    std::size_t Count = 0;
};

// Why the document, written as its row sources are (no row rewritten), would not read back into
// the same rows, values and elements with no more reader messages than the file gave; "" when
// it reads back so. This is the read-back before the file is replaced: whatever the reader
// would take differently is refused rather than stored.
Text ReadBackProblem(const RowTable& rows, std::size_t messagesBefore, Language language) {
    Text changesReading = Say(language, Msg::ValueChangesReading);
    QuietSink quiet;
    bool facesConverted = false;
    const Text written = WriteRows(rows, facesConverted, quiet);
    if (facesConverted || written != PlainRows(rows)) {
        return changesReading;
    }
    RowTable again;
    CountingSink counted;
    try {
        ReadRows(SplitTextLines(written), again, counted);
    } catch (const std::exception&) {
        return changesReading;
    }
    if (again.Count() != rows.Count() || counted.Count > messagesBefore) {
        return changesReading;
    }
    for (std::size_t i = 0; i < rows.Count(); ++i) {
        if (again.At(i).Caption != rows.At(i).Caption ||
            again.At(i).Checked != rows.At(i).Checked ||
            again.At(i).Value() != rows.At(i).Value() ||
            again.GetRowSource(i) != rows.GetRowSource(i)) {
            return changesReading;
        }
    }
    return {};
}

// The number of messages the reader gives for bytes.
std::size_t ReaderMessageCount(const std::string& bytes) {
    CountingSink counted;
    RowTable rows;
    try {
        ReadRows(SplitTextLines(bytes), rows, counted);
    } catch (const std::exception&) {
        // The file was read once already: it does not raise here.
    }
    return counted.Count;
}

struct Assignment {
    std::string Given;  // NAME as given
    std::size_t Row = 0;
    Text Value;
};

// Checks one NAME=VALUE against the file; the assignment to make, or none after the problem.
std::optional<Assignment> Validate(const ModelRows& model, const FormatHints& hints,
                                   const std::string& argument, const SetOptions& options,
                                   Language language, std::vector<Problem>& problems) {
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const std::string given = argument.substr(equals + 1);
    const std::optional<std::size_t> row = Address(model, name, language, problems);
    if (!row) {
        return std::nullopt;
    }
    auto refuse = [&](Msg id, std::initializer_list<std::string_view> args = {},
                      std::string detail = {}) {
        problems.push_back(Problem{name, Say(language, id, args), std::move(detail)});
        return std::nullopt;
    };
    const Row& target = model.Rows.At(*row);
    const FileRow& element = model.File[*row];
    if (element.Name.empty()) {
        return refuse(Msg::ValueNoElement, {target.Caption});
    }
    const Win1252FromUtf8Result value = Win1252FromUtf8(given);
    if (!value.ValidUtf8) {
        return refuse(Msg::ValueNotUtf8);
    }
    if (!value.Refused.empty()) {
        std::string names;
        for (char32_t c : value.Refused) {
            names += (names.empty() ? " " : ", ") + CharacterName(c);
        }
        return refuse(Msg::ValueNotStorable, {}, names);
    }
    const Text& v = value.Converted;
    if (v.empty()) {
        return refuse(Msg::ValueEmpty);
    }
    if (v.find_first_of("\r\n") != Text::npos) {
        return refuse(Msg::ValueLineBreak);
    }
    if (v.find_first_of("<>") != Text::npos) {
        return refuse(Msg::ValueAngleBrackets);
    }
    if (!target.Checked && !options.Expert) {
        return refuse(Msg::ValueWriteProtected, {element.Name});
    }
    const std::optional<Text> old = ElementValue(model.Rows.GetRowSource(*row));
    if (!old || old->empty()) {
        return refuse(Msg::ValueNoValue, {element.Name});
    }
    const Text& hint = hints.HintFor(element.Name);
    if (const std::optional<ValueMisfit> misfit = FindValueMisfit(hint, v);
        misfit && !options.Force) {
        return refuse(Msg::ValueMisfitForce, {MisfitText(*misfit, hint, v, language)});
    }
    return Assignment{name, *row, v};
}

// Stores the value into the row with the edit that leaving the editor's field makes.
bool StoreValue(Document& doc, const Assignment& a, MessageSink& sink, Language language) {
    const Text old = ElementValue(doc.Rows().GetRowSource(a.Row)).value_or(Text());
    if (old == a.Value) {
        return true;
    }
    return doc.EditValue(a.Row, old, {a.Value}, std::nullopt, sink, language).Changed;
}

}  // namespace

Text PlainWriteProblem(const std::string& bytes, const RowTable& rows, Language language) {
    QuietSink quiet;
    bool facesConverted = false;
    if (WriteRows(rows, facesConverted, quiet) == bytes) {
        return {};
    }
    Msg why = Msg::WriteRewrites;
    bool lfAlone = false;
    bool crAlone = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        lfAlone = lfAlone || (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'));
        crAlone = crAlone || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'));
    }
    if (bytes.find('\x1a') != std::string::npos) {
        why = Msg::WriteByte26;
    } else if (crAlone) {
        why = Msg::WriteLoneCr;
    } else if (lfAlone) {
        why = Msg::WriteLfAlone;
    } else if (!bytes.empty() && bytes.back() != '\n') {
        why = Msg::WriteNoLastLineEnd;
    }
    return Say(language, Msg::WriteKeepsFile, {Say(language, why)});
}

namespace {

// A value for one line of --get: as it is when it is one line, so that it can go back into
// --set; a value of several lines as --dump shows it.
std::string ValueLine(const Text& value) {
    const bool oneLine = value.find_first_of("\r\n") == Text::npos;
    return Utf8FromWin1252(oneLine ? value : EscapeField(value));
}

}  // namespace

int GetCommand(const std::string& file, const std::vector<std::string>& names, Language language,
               OutputFormat format, const BatchEnvironment& env, std::ostream& out,
               std::ostream& err) {
    BatchSink sink(err);
    const std::unique_ptr<ReadFile> read = ReadForValues(file, language, env, sink);
    if (!read) {
        return 1;
    }
    std::vector<Problem> problems;
    std::vector<std::size_t> rows;
    for (const std::string& name : names) {
        if (const std::optional<std::size_t> row = Address(read->Model, name, language, problems)) {
            rows.push_back(*row);
        }
    }
    if (!problems.empty()) {
        PrintProblems(problems, err);
        return 3;
    }
    const ModelRows& model = read->Model;
    const std::vector<Text> addresses =
        format == OutputFormat::Json ? ElementAddresses(model.File) : std::vector<Text>();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Text& value = model.Rows.At(rows[i]).Value();
        if (format == OutputFormat::Json) {
            out << JsonObject()
                       .Add("name", names[i])
                       .Add("address", Utf8FromWin1252(addresses[rows[i]]))
                       .Add("line", static_cast<std::int64_t>(model.File[rows[i]].Line))
                       .Add("value", Utf8FromWin1252(value))
                       .Text()
                << '\n';
        } else {
            out << ValueLine(value) << '\n';
        }
    }
    return 0;
}

int PathsCommand(const std::string& file, Language language, OutputFormat format,
                 const BatchEnvironment& env, std::ostream& out, std::ostream& err) {
    BatchSink sink(err);
    const std::unique_ptr<ReadFile> read = ReadForValues(file, language, env, sink);
    if (!read) {
        return 1;
    }
    const ModelRows& model = read->Model;
    const std::vector<Text> addresses = ElementAddresses(model.File);
    for (std::size_t i = 0; i < model.File.size(); ++i) {
        const FileRow& row = model.File[i];
        if (row.Name.empty() || addresses[i].empty()) {
            continue;
        }
        const std::string address = Utf8FromWin1252(addresses[i]);
        const std::optional<Text> value = ElementValue(model.Rows.GetRowSource(i));
        if (format == OutputFormat::Json) {
            JsonObject o;
            o.Add("address", address);
            if (row.Shown) {
                o.Add("row", static_cast<std::int64_t>(*row.Shown));
            } else {
                o.AddNull("row");
            }
            o.Add("line", static_cast<std::int64_t>(row.Line));
            if (value) {
                o.Add("value", Utf8FromWin1252(*value));
            } else {
                o.AddNull("value");
            }
            out << o.Text() << '\n';
        } else {
            out << address << '\t' << (row.Shown ? "#" + std::to_string(*row.Shown) : "-") << '\t'
                << row.Line << '\t' << Utf8FromWin1252(EscapeField(value.value_or(""))) << '\n';
        }
    }
    return 0;
}

int SetCommand(const std::string& file, const std::vector<std::string>& assignments,
               const SetOptions& options, Language language, const BatchEnvironment& env,
               std::ostream& err) {
    BatchSink sink(err);
    // The whole read-modify-write holds the file's lock: another --set, --normalise or save of
    // the window waits for it, so that no update is lost between the reading and the writing.
    FileLock lock;
    try {
        lock = env.Files.Lock(file);
        ResolveInterruptedSave(file, language, sink);
    } catch (const std::exception& e) {
        err << "kovan-tavi: " << file << ": " << Utf8FromWin1252(FileProblemText(e, language))
            << '\n';
        return 1;
    }
    const std::unique_ptr<ReadFile> read = ReadForValues(file, language, env, sink);
    if (!read) {
        return 1;
    }
    const ModelRows& model = read->Model;
    const Text notLossless = PlainWriteProblem(read->Bytes, model.Rows, language);
    if (!notLossless.empty()) {
        err << "kovan-tavi: " << OneLinePath(file) << ": " << Utf8FromWin1252(notLossless) << '\n';
        return 1;
    }

    const FormatHints hints(read->Documentation);
    std::vector<Problem> problems;
    std::vector<Assignment> changes;
    for (const std::string& argument : assignments) {
        if (std::optional<Assignment> a =
                Validate(model, hints, argument, options, language, problems)) {
            // Two values for one element would leave the file holding only the last: a
            // script that gives both has a fault to be told about.
            const auto same = std::find_if(changes.begin(), changes.end(),
                                           [&](const Assignment& c) { return c.Row == a->Row; });
            if (same != changes.end()) {
                problems.push_back(Problem{
                    a->Given, Say(language, Msg::ValueTwice, {Win1252Word(same->Given)}), {}});
                continue;
            }
            changes.push_back(std::move(*a));
        }
    }

    if (!problems.empty()) {
        PrintProblems(problems, err);
        return 3;
    }

    Document doc(env.TimeOfDay);
    doc.Assign(model.Rows, file, read->Identity);
    const std::size_t messagesBefore = ReaderMessageCount(read->Bytes);
    for (const Assignment& a : changes) {
        // What the store says when it refuses is the reason of the refusal.
        MessageCollector said(sink);
        Text problem;
        if (StoreValue(doc, a, said, language)) {
            problem = ReadBackProblem(doc.Rows(), messagesBefore, language);
        } else {
            for (const ListedMessage& m : said.Take()) {
                problem += (problem.empty() ? "" : "; ") + m.Message;
            }
            if (problem.empty()) {
                problem = Say(language, Msg::ValueNotStored);
            }
        }
        if (!problem.empty()) {
            problems.push_back(Problem{a.Given, problem, {}});
            break;
        }
    }
    if (!problems.empty()) {
        PrintProblems(problems, err);
        return 3;
    }
    if (!doc.Unsaved()) {
        return 0;
    }
    try {
        const Document::SaveOutcome saved =
            doc.Save(true, env.Files, OpenSettings{read->Documentation, language, false}, sink);
        return saved.Written ? 0 : 1;
    } catch (const std::exception& e) {
        sink.ShowMessage(ErrorText(e, language));
        return 1;
    }
}

}  // namespace kt
