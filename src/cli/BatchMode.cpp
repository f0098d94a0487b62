/*
 * Runs the commands that work without the editor window and turns their outcome into an exit
 * status. RunBatch picks a handler from the parsed command line. The handlers that print a table
 * load the documentation first, since opening a file takes the catalogue in its settings, then
 * open the file into a Document and print its rows. Results go to out while messages and problems
 * go to err, so the output can be piped on its own. Table text is Windows-1252 and is converted to
 * UTF-8 on the way out, except in the tab-separated dumps, which pass the bytes through.
 */
#include "cli/BatchMode.h"

#include <exception>
#include <sstream>

#include "catalogue/Catalogue.h"
#include "cli/CheckCommand.h"
#include "cli/DiffCommand.h"
#include "cli/JsonWriter.h"
#include "cli/ValueCommands.h"
#include "paramfile/Writer.h"
#include "platform/Errors.h"
#include "platform/Ttunit.h"
#include "platform/Utf8.h"
#include "table/EditorRules.h"

namespace kt {

// Keeps a field on one line and within one column of tab-separated output. The backslash itself is
// doubled so that the result can be turned back: a real line feed becomes \n, while a backslash
// followed by the letter n becomes \\n.
Text EscapeField(std::string_view text) {
    Text out;
    // A lower bound: each escaped character adds one more byte, and the string then grows by
    // itself.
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

// Converting the filled text instead would encode the arguments twice: a UTF-8 "ü" (bytes C3 BC)
// would be read as two Windows-1252 characters and come out as the four bytes C3 83 C2 BC.
std::string SayUtf8(Language language, Msg id, std::initializer_list<std::string_view> args) {
    // The pattern is Windows-1252 and the arguments UTF-8: convert the pattern alone.
    return FillPlaceholders(Utf8FromWin1252(Say(language, id)), args);
}

// Escaping keeps a message of several lines on a single line of err, behind its prefix.
void BatchSink::ShowMessage(const Text& message) {
    err_ << "message: " << Utf8FromWin1252(EscapeField(message)) << '\n';
}

// Nobody is there to answer, so the question is written to err for the record and the answer is
// false. Code that asks through this sink must therefore be able to go on with false.
bool BatchSink::AskQuestion(const Text& question) {
    err_ << "question: " << Utf8FromWin1252(EscapeField(question)) << '\n';
    return false;
}

// Writes six columns per row: index, check box as 1 or 0, mark, caption, value and source. The
// index counts from 0 and is the N of the #N row names in the usage text. The texts are escaped
// but not converted, so they keep the encoding of the table.
void DumpTable(const RowTable& table, std::ostream& out) {
    for (std::size_t i = 0; i < table.Count(); ++i) {
        const Row& row = table.At(i);
        out << i << '\t' << (row.Checked ? '1' : '0') << '\t' << EscapeField(row.Mark()) << '\t'
            << EscapeField(row.Caption) << '\t' << EscapeField(row.Value()) << '\t'
            << EscapeField(table.GetRowSource(i)) << '\n';
    }
}

// Writes one object per line (JSON Lines) with the same six fields as DumpTable. The texts are
// converted to UTF-8, which JSON needs, and do not pass through EscapeField, so a backslash in a
// value is not doubled by it here.
void DumpTableJson(const RowTable& table, std::ostream& out) {
    for (std::size_t i = 0; i < table.Count(); ++i) {
        const Row& row = table.At(i);
        out << JsonObject()
                   .Add("row", static_cast<std::int64_t>(i))
                   .Add("checked", row.Checked)
                   .Add("mark", Utf8FromWin1252(row.Mark()))
                   .Add("caption", Utf8FromWin1252(row.Caption))
                   .Add("value", Utf8FromWin1252(row.Value()))
                   .Add("source", Utf8FromWin1252(table.GetRowSource(i)))
                   .Text()
            << '\n';
    }
}

// The exit statuses, output forms and options described here are a contract with scripts, so a
// change in a command's handler has to be made here as well. Adjacent literals are joined without
// a separator: each output line needs its own \n, and a literal that ends without one runs on into
// the next. The doubled backslashes print as single ones.
const char* UsageText() {
    return "Usage:\n"
           "  kovan-tavi [FILE|MODEL[,...] [en]]       start the editor\n"
           "  kovan-tavi --dump [--format F] FILE [en] print the table of FILE after opening\n"
           "  kovan-tavi --normalise FILE [en]         open FILE, save it (backup first), print "
           "it\n"
           "  kovan-tavi --catalogue [en]              print the description catalogue\n"
           "  kovan-tavi --check [--strict] [--ignore KIND[,KIND]] [--format F]\n"
           "             [--stdin-name NAME] FILE|FOLDER|-... [en]\n"
           "                                           check files against the documentation\n"
           "  kovan-tavi --get [--format F] FILE NAME... [en]\n"
           "                                           print the values of elements\n"
           "  kovan-tavi --set [--expert] [--force] FILE NAME=VALUE... [en]\n"
           "                                           change values, and nothing else\n"
           "  kovan-tavi --diff [--order] [--format text|json] FILE FILE|backup [en]\n"
           "                                           compare two versions element by element\n"
           "  kovan-tavi --paths [--format F] FILE [en] list every element: address, row, line, "
           "value\n"
           "  kovan-tavi --describe NAME [en]          print an element's documentation\n"
           "  kovan-tavi --screenshot PNG [FILE [en]]  save a picture of the window\n"
           "  kovan-tavi --version                     print the version\n"
           "  kovan-tavi --help                        show this text\n"
           "\n"
           "FILE names a file; with \"--\" before it, a name that begins with \"--\" is a file\n"
           "too. The editor and --screenshot take English when their second argument is \"en\",\n"
           "\"e\" or \"n\"; the other commands only from a last argument spelled \"en\".\n"
           "Messages, findings, values and JSON are UTF-8; --dump and --catalogue give the\n"
           "file's bytes. --format text (the default) or json (JSON Lines: one object per\n"
           "line); --check also takes github (workflow annotations).\n"
           "\n"
           "--check reads every *.xml in a FOLDER and its subfolders (not in \"backup\" folders),\n"
           "and standard input for \"-\" (named NAME in findings with --stdin-name), and prints\n"
           "one line per finding: PATH:LINE: error|warning: TEXT [KIND]. --ignore leaves out\n"
           "findings of the given kinds. It writes nothing. Exit status: 0 no error (--strict:\n"
           "no warning either), 1 a file could not be read or the documentation is missing or\n"
           "unusable, 3 an error found.\n"
           "\n"
           "NAME is an element name, a path of names for a name that occurs more than once\n"
           "(RotorHead/Hinge, /project/Mass from the root), or a row #N as --dump numbers it.\n"
           "--get prints each value on a line of its own in UTF-8; a value of several lines\n"
           "shows its line breaks as \\r\\n (and a backslash as \\\\). --set stores all values\n"
           "or none, after a backup copy, and changes no other byte of the file; it refuses\n"
           "write-protected elements (unless --expert), values that do not fit the documented\n"
           "format (unless --force), two values for one element and characters outside\n"
           "Windows-1252. VALUE is read as UTF-8. Exit status: 0 done, 1 the file could not be\n"
           "read or written, 3 a NAME was not found, was ambiguous or was refused.\n"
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
           "  kovan-tavi --check --strict --ignore missing-element Models/\n"
           "  kovan-tavi --get Falke.xml Mass RotorHead/Hinge\n"
           "  kovan-tavi --set Falke.xml Mass=0.85 \"StabiGains=0.4,0.4,0.6,0.1,0.2\"\n";
}

// No line end here; RunBatch adds it. Starting from a std::string makes the + a concatenation.
std::string VersionText() {
    return std::string("kovan-tavi ") + KT_VERSION;
}

// Returns false both when there is no documentation file and when loading raises; only the second
// case shows a message here. Callers may ignore the result and go on with the catalogue they
// passed in, as DumpCommand and NormaliseCommand do, or stop, as DescribeCommand does.
bool LoadCatalogue(const std::string& programFolder, Language language, Catalogue& catalogue,
                   MessageSink& sink) {
    // LoadDocumentation needs a list to fill; the batch commands that come through here have no
    // filter box, so it is dropped on return.
    std::vector<Text> filterBox = DesignedFilterBoxItems();
    try {
        return LoadDocumentation(programFolder, language, catalogue, filterBox, sink);
    } catch (const std::exception& e) {
        sink.ShowMessage(e.what());
    }
    return false;
}

// Tells the commands RunBatch carries out from those that need the window. Usage counts as batch,
// so a faulty command line is answered with a line on err. The switch has no default label, which
// lets compilers warn when a new command has no case here.
bool IsBatchCommand(const CommandLine& command) {
    switch (command.Kind) {
        case Command::Dump:
        case Command::Normalise:
        case Command::Catalogue:
        case Command::Check:
        case Command::Get:
        case Command::Set:
        case Command::Diff:
        case Command::Paths:
        case Command::Describe:
        case Command::Version:
        case Command::Help:
        case Command::Usage:
            return true;
        case Command::Window:
        case Command::Screenshot:
            return false;
    }
    // Reached only by a value outside the enumeration.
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
        sink.ShowMessage(ErrorText(e, settings.UiLanguage));
        return false;
    }
    // The report concerns a file that was opened, so it is shown as a message and the result stays
    // true.
    const Text report = doc.LoadReport(settings.UiLanguage);
    if (!report.empty()) {
        sink.ShowMessage(report);
    }
    return true;
}

int DumpCommand(const std::string& file, Language language, OutputFormat format,
                const BatchEnvironment& env, std::ostream& out, MessageSink& sink) {
    Catalogue catalogue;
    // The result is ignored on purpose of continuing: without documentation the catalogue stays
    // empty and the file is still opened and printed.
    LoadCatalogue(env.ProgramFolder, language, catalogue, sink);
    Document doc(env.TimeOfDay);
    // Printing starts after this check, so a file that cannot be read leaves out empty.
    if (!OpenDocument(doc, file, OpenSettings{catalogue, language, false}, sink)) {
        return 1;
    }
    if (format == OutputFormat::Json) {
        DumpTableJson(doc.Rows(), out);
    } else {
        DumpTable(doc.Rows(), out);
    }
    return 0;
}

// Opens the file, saves it as the save button does (backup copy first), and prints the table;
// after a faces conversion the file is read again first, as the window does.
int NormaliseCommand(const std::string& file, Language language, const BatchEnvironment& env,
                     std::ostream& out, MessageSink& sink) {
    Catalogue catalogue;
    LoadCatalogue(env.ProgramFolder, language, catalogue, sink);
    // The same settings serve the reading and the saving, so both work with one catalogue and
    // language.
    const OpenSettings settings{catalogue, language, false};
    // Held from the reading to the writing, so that no other save comes in between.
    FileLock lock;
    // The lock variable is declared outside this block so that it lives until the function
    // returns; declared inside, it would be destroyed before the file is even opened.
    try {
        lock = env.Files.Lock(file);
    } catch (const std::exception& e) {
        sink.ShowMessage(SaveFailedText(file, FileProblemText(e, language), language));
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
        sink.ShowMessage(ErrorText(e, language));
        return 1;
    }
    // A save can end without an exception and still not have written the file; that too counts as
    // failure, and no table is printed.
    if (!saved.Written) {
        return 1;
    }
    // The report shown by OpenDocument belonged to the first reading. After a reopen the document
    // holds a second reading, whose report has not been shown yet.
    if (saved.Reopened) {
        const Text report = doc.LoadReport(language);
        if (!report.empty()) {
            sink.ShowMessage(report);
        }
    }
    DumpTable(doc.Rows(), out);
    return 0;
}

// Calls LoadDocumentation directly because it prints the filter box items, which LoadCatalogue
// drops. A file that cannot be read gives 1. A missing file is no error: the designed filter box
// items are printed, then no entries and an empty groupstarts field, with status 0.
int CatalogueCommand(Language language, const std::string& programFolder, std::ostream& out,
                     MessageSink& sink) {
    Catalogue catalogue;
    std::vector<Text> filterBox = DesignedFilterBoxItems();
    try {
        LoadDocumentation(programFolder, language, catalogue, filterBox, sink);
    } catch (const std::exception& e) {
        sink.ShowMessage(ErrorText(e, language));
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

// --describe NAME: the element's format, group and help text, as the editor's help pane has
// them.
int DescribeCommand(const std::string& name, Language language, const std::string& programFolder,
                    std::ostream& out, std::ostream& err) {
    BatchSink sink(err);
    Catalogue catalogue;
    if (!LoadCatalogue(programFolder, language, catalogue, sink)) {
        err << "kovan-tavi: " << SayUtf8(language, Msg::NoDocumentation, {programFolder}) << '\n';
        return 1;
    }
    // Both sides are lowered before comparing, so "mass" finds "<Mass>"; the first matching entry
    // wins.
    const Text wanted = LowerAscii(Win1252Word(name));
    // Entries before the first heading have no group entry in front of them, so the search starts
    // with this title and replaces it at each heading it passes.
    Text group = FirstGroupTitle(language);
    for (std::size_t i = 0; i < catalogue.DescriptionCount; ++i) {
        const Text& entry = catalogue.DescriptionTable[i];
        if (StartsWith(entry, "!Gruppe!")) {
            // "!Gruppe!" has 8 characters, so "!Gruppe!Rotor" leaves "Rotor".
            group = entry.substr(8);
            continue;
        }
        // The name lies between "<" and the first ">". For "<Mass>..." close is 5, and substr(1,
        // 4) gives "Mass". Entries without this form are passed over.
        const std::size_t close = entry.find('>');
        if (!StartsWith(entry, "<") || close == Text::npos ||
            LowerAscii(entry.substr(1, close - 1)) != wanted) {
            continue;
        }
        const HelpParts help = SplitHelp(DescriptionFor(catalogue, entry.substr(1, close - 1)));
        Text text = Trim(help.Help);
        // The help text is printed over several lines, so its line breaks are reduced to plain
        // line feeds instead of being escaped.
        ReplaceAll(text, "\r\n", "\n");
        // Prints the name as the documentation spells it, not as it was typed.
        out << Utf8FromWin1252(entry.substr(1, close - 1)) << '\n'
            << "format: " << Utf8FromWin1252(Trim(help.FormatHint)) << '\n'
            << "group: " << Utf8FromWin1252(group) << '\n'
            << Utf8FromWin1252(text) << '\n';
        return 0;
    }
    // Status 3 means the documentation was loaded but has no such name; 1 above means there was
    // none to search.
    err << "kovan-tavi: " << SayUtf8(language, Msg::DescribeUnknown, {name}) << '\n';
    return 3;
}

}  // namespace

// Operands are indexed without a check of their number, so the command line must already hold what
// its command needs: two for Diff, at least one for those that name a file or element.
int RunBatch(const CommandLine& command, const BatchEnvironment& env, std::ostream& out,
             std::ostream& err) {
    BatchSink sink(err);
    // With no language given, German is used.
    const Language language = LanguageOf(command.GermanUi.value_or(true));
    switch (command.Kind) {
        case Command::Help:
            out << UsageText();
            return 0;
        case Command::Version:
            out << VersionText() << '\n';
            return 0;
        case Command::Dump:
            return DumpCommand(command.Operands[0], language, command.Format, env, out, sink);
        case Command::Normalise:
            return NormaliseCommand(command.Operands[0], language, env, out, sink);
        case Command::Catalogue:
            return CatalogueCommand(language, env.ProgramFolder, out, sink);
        // The braces give the two locals a scope of their own; without them the later case labels
        // would jump past their initialisation, which C++ does not allow.
        case Command::Check: {
            const CheckOptions options{command.Strict, language, command.Format, command.Ignore,
                                       command.StdinName};
            // Stands in when the environment has no input stream, so that reading standard input
            // meets an immediate end of file. It must live until CheckCommand returns.
            std::istringstream nothing;
            return CheckCommand(command.Operands, options, env.ProgramFolder,
                                env.Input != nullptr ? *env.Input : nothing, out, err);
        }
        case Command::Get:
            // The first operand is the file; the remaining ones are copied into a list of names,
            // which may be empty.
            return GetCommand(command.Operands[0],
                              {command.Operands.begin() + 1, command.Operands.end()}, language,
                              command.Format, env, out, err);
        case Command::Set:
            return SetCommand(command.Operands[0],
                              {command.Operands.begin() + 1, command.Operands.end()},
                              SetOptions{command.Expert, command.Force}, language, env, err);
        case Command::Diff:
            return DiffCommand(command.Operands[0], command.Operands[1],
                               DiffOptions{command.Order, command.Format == OutputFormat::Json},
                               language, out, err);
        case Command::Paths:
            return PathsCommand(command.Operands[0], language, command.Format, env, out, err);
        case Command::Describe:
            return DescribeCommand(command.Operands[0], language, env.ProgramFolder, out, err);
        // Window and Screenshot are not batch commands by IsBatchCommand; if one arrives here it
        // is answered like a faulty command line. That answer uses ProblemGerman for its language,
        // not the language chosen above.
        case Command::Usage:
        case Command::Window:
        case Command::Screenshot:
            break;
    }
    // One line, so that the cause is not lost in the usage text.
    err << Utf8FromWin1252(
               Say(LanguageOf(command.ProblemGerman), Msg::UsageProblem, {command.Problem}))
        << '\n';
    // Kept apart from the 1 and 3 of the commands, so a script can tell a wrong call from a failed
    // one.
    return 2;
}

}  // namespace kt
