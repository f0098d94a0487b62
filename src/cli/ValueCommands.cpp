#include "cli/ValueCommands.h"

#include <exception>
#include <memory>
#include <optional>

#include "document/Document.h"
#include "paramfile/Reader.h"
#include "paramfile/Writer.h"
#include "platform/LineReader.h"
#include "platform/Ttunit.h"
#include "platform/Utf8.h"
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
std::unique_ptr<ReadFile> ReadForValues(const std::string& file, bool germanUi,
                                        const BatchEnvironment& env, MessageSink& sink) {
    auto read = std::make_unique<ReadFile>();
    LoadCatalogue(env.ProgramFolder, germanUi, read->Documentation, sink);
    try {
        read->Identity = ReadWithIdentity(file, read->Bytes);
        read->Model = ReadModelRows(SplitTextLines(read->Bytes), read->Documentation, germanUi);
    } catch (const std::exception& e) {
        sink.ShowMessage(e.what());
        return nullptr;
    }
    return read;
}

// The element that name addresses, or the problem why there is none.
std::optional<std::size_t> Address(const ModelRows& model, const std::string& name, bool germanUi,
                                   std::vector<Problem>& problems) {
    const Win1252FromUtf8Result decoded = Win1252FromUtf8(name);
    const Text asText = decoded.Complete() ? decoded.Converted : Text(name);
    const AddressResult found = FindElement(model, asText);
    if (found.Outcome == AddressOutcome::Found) {
        return found.Row;
    }
    problems.push_back(Problem{name, AddressProblem(model, asText, found, germanUi), {}});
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
Text ReadBackProblem(const RowTable& rows, std::size_t messagesBefore, bool germanUi) {
    Text changesReading = germanUi ? "Der neue Wert w\xFCrde \xE4ndern, wie die Datei "
                                     "gelesen oder geschrieben wird"
                                   : "The new value would change how the file is read or "
                                     "written";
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
                                   bool germanUi, std::vector<Problem>& problems) {
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const std::string given = argument.substr(equals + 1);
    const std::optional<std::size_t> row = Address(model, name, germanUi, problems);
    if (!row) {
        return std::nullopt;
    }
    auto refuse = [&](const Text& german, const Text& english, std::string detail = {}) {
        problems.push_back(Problem{name, germanUi ? german : english, std::move(detail)});
        return std::nullopt;
    };
    const Win1252FromUtf8Result value = Win1252FromUtf8(given);
    if (!value.ValidUtf8) {
        return refuse("Der Wert ist kein UTF-8-Text", "The value is no UTF-8 text");
    }
    if (!value.Refused.empty()) {
        std::string names;
        for (char32_t c : value.Refused) {
            names += (names.empty() ? " " : ", ") + CharacterName(c);
        }
        return refuse(
            "Der Wert enth\xE4lt Zeichen, die die Datei (Windows-1252) nicht speichern "
            "kann:",
            "The value holds characters that the file (Windows-1252) cannot store:", names);
    }
    const Text& v = value.Converted;
    if (v.empty()) {
        return refuse("Ein leerer Wert wird nicht gespeichert (wie im Editor)",
                      "An empty value is not stored (as in the editor)");
    }
    if (v.find_first_of("\r\n") != Text::npos) {
        return refuse("Ein Wert mit Zeilenumbruch wird hier nicht gespeichert",
                      "A value with a line break is not stored here");
    }
    if (v.find_first_of("<>") != Text::npos) {
        return refuse(
            "Ein Wert mit \"<\" oder \">\" wird nicht gespeichert: der Leser n\xE4hme "
            "sie f\xFCr Tags",
            "A value with \"<\" or \">\" is not stored: the reader would take them for "
            "tags");
    }
    const Row& target = model.Rows.At(*row);
    const FileRow& element = model.File[*row];
    if (!target.Checked && !options.Expert) {
        return refuse("Das Element " + element.Name +
                          " ist schreibgesch\xFCtzt (nicht edit=\"yes\"); --expert \xE4ndert es "
                          "trotzdem",
                      "The element " + element.Name +
                          " is write-protected (not edit=\"yes\"); --expert changes it anyway");
    }
    const std::optional<Text> old = ElementValue(model.Rows.GetRowSource(*row));
    if (!old || old->empty()) {
        return refuse("Das Element " + element.Name +
                          " hat keinen Wert zwischen seinen Tags, der sich \xE4ndern lie\xDF"
                          "e",
                      "The element " + element.Name + " has no value between its tags to change");
    }
    const Text& hint = hints.HintFor(element.Name);
    if (const std::optional<ValueMisfit> misfit = FindValueMisfit(hint, v);
        misfit && !options.Force) {
        return refuse(MisfitText(*misfit, hint, v, true) + "; --force speichert ihn trotzdem",
                      MisfitText(*misfit, hint, v, false) + "; --force stores it anyway");
    }
    return Assignment{name, *row, v};
}

// Stores the value into the row with the edit that leaving the editor's field makes.
bool StoreValue(Document& doc, const Assignment& a, MessageSink& sink, bool germanUi) {
    const Text old = ElementValue(doc.Rows().GetRowSource(a.Row)).value_or(Text());
    if (old == a.Value) {
        return true;
    }
    return doc.EditValue(a.Row, old, {a.Value}, std::nullopt, sink, germanUi).Changed;
}

}  // namespace

Text PlainWriteProblem(const std::string& bytes, const RowTable& rows, bool germanUi) {
    QuietSink quiet;
    bool facesConverted = false;
    if (WriteRows(rows, facesConverted, quiet) == bytes) {
        return {};
    }
    auto say = [germanUi](const char* german, const char* english) {
        return Text(germanUi ? german : english);
    };
    Text why;
    bool lfAlone = false;
    bool crAlone = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        lfAlone = lfAlone || (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'));
        crAlone = crAlone || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'));
    }
    if (bytes.find('\x1a') != std::string::npos) {
        why =
            say("sie enth\xE4lt ein Byte 26 (Dateiende-Zeichen), an dem der Leser aufh\xF6rt; "
                "was folgt, ginge verloren",
                "it holds a byte 26 (end-of-file mark), where the reader stops; what follows "
                "would be lost");
    } else if (crAlone) {
        why = say("sie enth\xE4lt ein CR, das keine Zeile beendet; der Leser l\xE4sst es weg",
                  "it holds a CR that ends no line; the reader drops it");
    } else if (lfAlone) {
        why =
            say("ihre Zeilen enden mit LF allein, der Editor schreibt CR LF; zuerst die "
                "Zeilenenden umwandeln (etwa mit unix2dos)",
                "its lines end in LF alone, the editor writes CR LF; convert the line ends "
                "first (for example with unix2dos)");
    } else if (!bytes.empty() && bytes.back() != '\n') {
        why = say("ihre letzte Zeile hat kein Zeilenende, der Editor schreibt CR LF dahinter",
                  "its last line has no line end, the editor writes CR LF behind it");
    } else {
        why =
            say("beim Schreiben \xE4nderten sich weitere Zeilen (ein filter-Element, eine alte "
                "faces-Liste oder ein Revisionsstempel, die das Speichern umschreibt)",
                "a write would change other lines too (a filter element, an old faces list or "
                "a revision stamp, which saving rewrites)");
    }
    return germanUi ? "Die Datei bleibt, wie sie ist: --set \xE4ndert nur die Bytes der Werte, "
                      "aber diese Datei k\xE4me beim Schreiben nicht Byte f\xFCr Byte zur\xFC"
                      "ck: " +
                          why
                    : "The file is left as it is: --set changes only the bytes of the values, "
                      "but this file would not be written back byte for byte: " +
                          why;
}

int GetCommand(const std::string& file, const std::vector<std::string>& names, bool germanUi,
               const BatchEnvironment& env, std::ostream& out, std::ostream& err) {
    BatchSink sink(err);
    const std::unique_ptr<ReadFile> read = ReadForValues(file, germanUi, env, sink);
    if (!read) {
        return 1;
    }
    std::vector<Problem> problems;
    std::vector<std::size_t> rows;
    for (const std::string& name : names) {
        if (const std::optional<std::size_t> row = Address(read->Model, name, germanUi, problems)) {
            rows.push_back(*row);
        }
    }
    if (!problems.empty()) {
        PrintProblems(problems, err);
        return 3;
    }
    for (std::size_t row : rows) {
        out << EscapeField(read->Model.Rows.At(row).Value()) << '\n';
    }
    return 0;
}

int SetCommand(const std::string& file, const std::vector<std::string>& assignments,
               const SetOptions& options, bool germanUi, const BatchEnvironment& env,
               std::ostream& err) {
    BatchSink sink(err);
    // The whole read-modify-write holds the file's lock: another --set, --normalise or save of
    // the window waits for it, so that no update is lost between the reading and the writing.
    FileLock lock;
    try {
        lock = env.Files.Lock(file);
        ResolveInterruptedSave(file, germanUi, sink);
    } catch (const std::exception& e) {
        err << "kovan-tavi: " << file << ": " << Utf8FromWin1252(FileProblemText(e, germanUi))
            << '\n';
        return 1;
    }
    const std::unique_ptr<ReadFile> read = ReadForValues(file, germanUi, env, sink);
    if (!read) {
        return 1;
    }
    const ModelRows& model = read->Model;
    const Text notLossless = PlainWriteProblem(read->Bytes, model.Rows, germanUi);
    if (!notLossless.empty()) {
        err << "kovan-tavi: " << file << ": " << Utf8FromWin1252(notLossless) << '\n';
        return 1;
    }

    const FormatHints hints(read->Documentation);
    std::vector<Problem> problems;
    std::vector<Assignment> changes;
    for (const std::string& argument : assignments) {
        if (std::optional<Assignment> a =
                Validate(model, hints, argument, options, germanUi, problems)) {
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
        if (StoreValue(doc, a, said, germanUi)) {
            problem = ReadBackProblem(doc.Rows(), messagesBefore, germanUi);
        } else {
            for (const ListedMessage& m : said.Take()) {
                problem += (problem.empty() ? "" : "; ") + m.Message;
            }
            if (problem.empty()) {
                problem = germanUi ? "Der Wert lie\xDF sich nicht speichern"
                                   : "The value could not be stored";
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
            doc.Save(true, env.Files, OpenSettings{read->Documentation, germanUi, false}, sink);
        return saved.Written ? 0 : 1;
    } catch (const std::exception& e) {
        sink.ShowMessage(e.what());
        return 1;
    }
}

}  // namespace kt
