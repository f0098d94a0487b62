#include "cli/BatchMode.h"

#include <exception>

#include "catalogue/Catalogue.h"
#include "cli/CheckCommand.h"
#include "cli/DiffCommand.h"
#include "cli/ValueCommands.h"
#include "paramfile/Writer.h"

namespace kt {

Text EscapeField(const Text& text) {
    Text out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
        }
    }
    return out;
}

void BatchSink::ShowMessage(const Text& message) {
    err_ << "message: " << EscapeField(message) << '\n';
}

bool BatchSink::AskQuestion(const Text& question) {
    err_ << "question: " << EscapeField(question) << '\n';
    return false;
}

void DumpTable(const RowTable& table, std::ostream& out) {
    for (std::size_t i = 0; i < table.Count(); ++i) {
        const Row& row = table.At(i);
        out << i << '\t' << (row.Checked ? '1' : '0') << '\t' << EscapeField(row.Mark()) << '\t'
            << EscapeField(row.Caption) << '\t' << EscapeField(row.Value()) << '\t'
            << EscapeField(table.GetRowSource(i)) << '\n';
    }
}

const char* UsageText() {
    return "Usage:\n"
           "  kovan-tavi [FILE|MODEL[,...] [en]]       start the editor\n"
           "  kovan-tavi --dump FILE [en]              print the table of FILE after opening\n"
           "  kovan-tavi --normalise FILE [en]         open FILE, save it (backup first), print "
           "it\n"
           "  kovan-tavi --catalogue [en]              print the description catalogue\n"
           "  kovan-tavi --check [--strict] FILE|FOLDER... [en]\n"
           "                                           check files against the documentation\n"
           "  kovan-tavi --get FILE NAME... [en]       print the values of elements\n"
           "  kovan-tavi --set [--expert] [--force] FILE NAME=VALUE... [en]\n"
           "                                           change values, and nothing else\n"
           "  kovan-tavi --diff [--order] [--format text|json] FILE FILE|backup [en]\n"
           "                                           compare two versions element by element\n"
           "  kovan-tavi --screenshot PNG [FILE [en]]  save a picture of the window\n"
           "  kovan-tavi --help                        show this text\n"
           "\n"
           "FILE names a file; with \"--\" before it, a name that begins with \"--\" is a file\n"
           "too. The editor and --screenshot take English when their second argument is \"en\",\n"
           "\"e\" or \"n\"; the other commands only from a last argument spelled \"en\".\n"
           "\n"
           "--check reads every *.xml in a FOLDER and its subfolders (not in \"backup\" folders)\n"
           "and prints one line per finding: PATH:LINE: error|warning: TEXT [KIND]. It writes\n"
           "nothing. Exit status: 0 no error (--strict: no warning either), 1 a file could not\n"
           "be read, 3 an error found.\n"
           "\n"
           "NAME is an element name, a path of names for a name that occurs more than once\n"
           "(RotorHead/Hinge, /project/Mass from the root), or a row #N as --dump numbers it.\n"
           "--get prints each value on a line of its own, as --dump shows it. --set stores all\n"
           "values or none, after a backup copy, and changes no other byte of the file; it\n"
           "refuses write-protected elements (unless --expert), values that do not fit the\n"
           "documented format (unless --force) and characters outside Windows-1252. VALUE is\n"
           "read as UTF-8. Exit status: 0 done, 1 the file could not be read or written, 3 a\n"
           "NAME was not found, was ambiguous or was refused.\n"
           "\n"
           "--diff pairs the elements of two files by address and prints one line per difference\n"
           "in the order of the second: \"~ ADDRESS: OLD -> NEW\", \"+ ADDRESS: VALUE\" (only in\n"
           "the second), \"- ADDRESS: VALUE\" (only in the first); ADDRESS@edit, @group, @color\n"
           "and @texture for attributes. Moved rows are no difference; --order reports them as\n"
           "\"> ADDRESS: line A -> line B\". \"backup\" in place of the second file is the newest\n"
           "backup copy of the first. --format json prints one JSON document instead. Exit\n"
           "status: 0 equal, 1 different, 3 a file could not be read.\n"
           "\n"
           "Examples:\n"
           "  kovan-tavi --check --strict Models/\n"
           "  kovan-tavi --get Falke.xml Mass RotorHead/Hinge\n"
           "  kovan-tavi --set Falke.xml Mass=0.85 \"StabiGains=0.4,0.4,0.6,0.1,0.2\"\n";
}

bool LoadCatalogue(const std::string& programFolder, bool germanUi, Catalogue& catalogue,
                   MessageSink& sink) {
    std::vector<Text> filterBox = DesignedFilterBoxItems();
    try {
        return LoadDocumentation(programFolder, germanUi, catalogue, filterBox, sink);
    } catch (const std::exception& e) {
        sink.ShowMessage(e.what());
    }
    return false;
}

bool IsBatchCommand(const CommandLine& command) {
    switch (command.Kind) {
        case Command::Dump:
        case Command::Normalise:
        case Command::Catalogue:
        case Command::Check:
        case Command::Get:
        case Command::Set:
        case Command::Diff:
        case Command::Help:
        case Command::Usage:
            return true;
        case Command::Window:
        case Command::Screenshot:
            return false;
    }
    return false;
}

namespace {

// Opens the file as the open command does, closing report included; false (after a message)
// when it cannot be read.
bool OpenDocument(Document& doc, const std::string& file, const OpenSettings& settings,
                  MessageSink& sink) {
    try {
        doc.Open(file, settings, sink);
    } catch (const std::exception& e) {
        sink.ShowMessage(e.what());
        return false;
    }
    const Text report = doc.LoadReport(settings.GermanUi);
    if (!report.empty()) {
        sink.ShowMessage(report);
    }
    return true;
}

int DumpCommand(const std::string& file, bool germanUi, const BatchEnvironment& env,
                std::ostream& out, MessageSink& sink) {
    Catalogue catalogue;
    LoadCatalogue(env.ProgramFolder, germanUi, catalogue, sink);
    Document doc(env.TimeOfDay);
    if (!OpenDocument(doc, file, OpenSettings{catalogue, germanUi, false}, sink)) {
        return 1;
    }
    DumpTable(doc.Rows(), out);
    return 0;
}

// Opens the file, saves it as the save button does (backup copy first), and prints the table;
// after a faces conversion the file is read again first, as the window does.
int NormaliseCommand(const std::string& file, bool germanUi, const BatchEnvironment& env,
                     std::ostream& out, MessageSink& sink) {
    Catalogue catalogue;
    LoadCatalogue(env.ProgramFolder, germanUi, catalogue, sink);
    const OpenSettings settings{catalogue, germanUi, false};
    // Held from the reading to the writing, so that no other save comes in between.
    FileLock lock;
    try {
        lock = env.Files.Lock(file);
    } catch (const std::exception& e) {
        sink.ShowMessage(SaveFailedText(file, FileProblemText(e, germanUi), germanUi));
        return 1;
    }
    Document doc(env.TimeOfDay);
    if (!OpenDocument(doc, file, settings, sink)) {
        return 1;
    }
    Document::SaveOutcome saved;
    try {
        saved = doc.Save(true, env.Files, settings, sink);
    } catch (const std::exception& e) {
        sink.ShowMessage(e.what());
        return 1;
    }
    if (!saved.Written) {
        return 1;
    }
    if (saved.Reopened) {
        const Text report = doc.LoadReport(germanUi);
        if (!report.empty()) {
            sink.ShowMessage(report);
        }
    }
    DumpTable(doc.Rows(), out);
    return 0;
}

int CatalogueCommand(bool germanUi, const std::string& programFolder, std::ostream& out,
                     MessageSink& sink) {
    Catalogue catalogue;
    std::vector<Text> filterBox = DesignedFilterBoxItems();
    try {
        LoadDocumentation(programFolder, germanUi, catalogue, filterBox, sink);
    } catch (const std::exception& e) {
        sink.ShowMessage(e.what());
        return 1;
    }
    for (std::size_t i = 0; i < filterBox.size(); ++i) {
        out << "filterbox\t" << i << '\t' << EscapeField(filterBox[i]) << '\n';
    }
    for (std::size_t i = 0; i < catalogue.DescriptionCount; ++i) {
        out << "entry\t" << i << '\t' << EscapeField(catalogue.DescriptionTable[i]) << '\n';
    }
    out << "groupstarts\t" << EscapeField(catalogue.GroupStarts) << '\n';
    return 0;
}

}  // namespace

int RunBatch(const CommandLine& command, const BatchEnvironment& env, std::ostream& out,
             std::ostream& err) {
    BatchSink sink(err);
    const bool german = command.GermanUi.value_or(true);
    switch (command.Kind) {
        case Command::Help:
            out << UsageText();
            return 0;
        case Command::Dump:
            return DumpCommand(command.Operands[0], german, env, out, sink);
        case Command::Normalise:
            return NormaliseCommand(command.Operands[0], german, env, out, sink);
        case Command::Catalogue:
            return CatalogueCommand(german, env.ProgramFolder, out, sink);
        case Command::Check:
            return CheckCommand(command.Operands, command.Strict, german, env.ProgramFolder, out,
                                err);
        case Command::Get:
            return GetCommand(command.Operands[0],
                              {command.Operands.begin() + 1, command.Operands.end()}, german, env,
                              out, err);
        case Command::Set:
            return SetCommand(command.Operands[0],
                              {command.Operands.begin() + 1, command.Operands.end()},
                              SetOptions{command.Expert, command.Force}, german, env, err);
        case Command::Diff:
            return DiffCommand(command.Operands[0], command.Operands[1],
                               DiffOptions{command.Order, command.Json}, german, out, err);
        case Command::Usage:
        case Command::Window:
        case Command::Screenshot:
            break;
    }
    if (!command.Problem.empty()) {
        err << "kovan-tavi: " << command.Problem << '\n';
    }
    err << UsageText();
    return 2;
}

}  // namespace kt
