/*
 * Runs the model check over files, folders and standard input and prints the findings as text
 * lines, JSON or GitHub annotations. CheckCommand settles the documentation first, because the
 * hints and the plan used for the files are built from the catalogue. FilesToCheck then expands
 * the operands through FileCollector into one list without repeats, before the first file is read.
 * Findings go to out and messages to err, and a file that cannot be read does not stop the run.
 * Two flags gather what went wrong and decide the exit status at the end.
 */
#include "cli/CheckCommand.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>
#include <utility>

#include "catalogue/Catalogue.h"
#include "cli/BatchMode.h"
#include "cli/JsonWriter.h"
#include "platform/Errors.h"
#include "platform/LineReader.h"
#include "platform/SystemPath.h"
#include "platform/Ttunit.h"
#include "platform/Utf8.h"
#include "tools/ModelCheck.h"

namespace kt {

namespace {

namespace fs = std::filesystem;

// A text for one output line: UTF-8, every control character a blank.
std::string OneLineUtf8(const Text& text) {
    // A text without control characters, the usual case, is converted directly and needs no copy.
    if (std::none_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 32; })) {
        return Utf8FromWin1252(text);
    }
    Text line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The CR of a CR LF pair is dropped so that the pair leaves one blank: "a\r\nb" becomes "a
        // b", while a lone CR becomes a blank itself.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        line.push_back(c < 32 ? ' ' : text[i]);
    }
    return Utf8FromWin1252(line);
}

bool IsXmlFile(const fs::path& path) {
    return LowerAscii(PathText(path.extension())) == ".xml";
}

// Which file a path names, so that one file is read once however it is reached.
std::string FileKey(const std::string& path) {
    // Resolving links and dots gives two spellings of an existing file the same key. When
    // resolving fails, the path as spelled is the key, so another spelling then counts as another
    // file.
    std::error_code ec;
    const fs::path canonical = fs::weakly_canonical(SystemPath(path), ec);
    return ec ? path : PathText(canonical);
}

// Fills a CheckFiles that the caller owns and must keep alive. The keys seen are shared by all
// operands, so a file named first and met again in a folder keeps its first place.
class FileCollector {
  public:
    explicit FileCollector(CheckFiles& found) : found_(found) {}

    // Standard input is its own key and is listed once. A file really named "-" can be given as
    // "./-", whose key differs.
    void AddFile(const std::string& path) { AddFile(path, path == "-" ? path : FileKey(path)); }

    void AddFile(const std::string& path, const std::string& key) {
        if (seen_.insert(key).second) {
            // The path is stored as it was first reached, not as its key, so findings show the
            // name the user gave.
            found_.Files.push_back(path);
        }
    }

    // Lists one folder completely, then sorts, then adds: directory iteration has no defined
    // order, and the output must not depend on it.
    void AddFolder(const fs::path& folder) {
        // All entries lie in folder: their names alone give the order of the whole paths, and
        // comparing names is much cheaper than comparing paths part by part.
        struct Entry {
            fs::path::string_type Name;
            fs::path Path;
            bool Linked = false;
            bool operator<(const Entry& other) const { return Name < other.Name; }
        };
        std::error_code ec;
        std::vector<Entry> files;
        std::vector<Entry> folders;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::directory_entry& entry = *it;
            // Kept apart from ec, so that an entry whose type cannot be read does not end the
            // listing; it then counts as no folder.
            std::error_code typeError;
            const bool isFolder = entry.is_directory(typeError);
            // is_directory follows links, so a linked folder has to be picked out here. Descending
            // into it could loop forever when it leads back to a parent.
            if (isFolder && entry.is_symlink(typeError)) {
                found_.Skipped.push_back(PathText(entry.path()));
            } else if (isFolder) {
                // Only entries inside a folder are tested, with exact letter case: a folder named
                // "backup" that is itself an operand is still listed.
                if (entry.path().filename() != "backup") {
                    folders.push_back(Entry{entry.path().filename().native(), entry.path()});
                }
            } else if (IsXmlFile(entry.path())) {
                std::error_code linkError;
                // If the link status cannot be read, the file is treated as a link and gets the
                // slower but complete resolution.
                const bool linked = entry.is_symlink(linkError) || linkError;
                files.push_back(Entry{entry.path().filename().native(), entry.path(), linked});
            }
        }
        // A listing that fails midway adds none of this folder's files or subfolders; links
        // already noted stay noted.
        if (ec) {
            found_.Unreadable.push_back(PathText(folder) + ": " + ec.message());
            return;
        }
        std::sort(files.begin(), files.end());
        std::sort(folders.begin(), folders.end());
        // A file that is no link is known by the folder's resolved path and its name: the folder
        // is resolved once, not again for every file (which asks the system about each part of
        // the path); a link is known by where it leads.
        std::error_code folderError;
        const fs::path canonicalFolder = fs::weakly_canonical(folder, folderError);
        for (const Entry& file : files) {
            if (folderError || file.Linked) {
                AddFile(PathText(file.Path));
            } else {
                // This key must equal what FileKey gives for the same file, or a file also named
                // as an operand would be read twice. With the folder resolved to /w/m, a.xml gets
                // the key /w/m/a.xml.
                AddFile(PathText(file.Path), PathText(canonicalFolder / file.Name));
            }
        }
        // The folder's own files come before those of its subfolders: z.xml is listed before
        // b/c.xml.
        for (const Entry& sub : folders) {
            AddFolder(sub.Path);
        }
    }

  private:
    CheckFiles& found_;
    std::set<std::string> seen_;
};

// Prints to err in UTF-8, one line per message.
class StderrSink : public MessageSink {
  public:
    explicit StderrSink(std::ostream& err) : err_(err) {}
    void ShowMessage(const Text& message) override {
        err_ << "kovan-tavi: " << OneLineUtf8(message) << '\n';
    }
    bool AskQuestion(const Text&) override { return false; }

  private:
    std::ostream& err_;
};

// The documentation's element entries.
std::size_t ElementEntries(const Catalogue& catalogue) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < catalogue.DescriptionCount; ++i) {
        count += StartsWith(catalogue.DescriptionTable[i], "<") ? 1 : 0;
    }
    return count;
}

// A GitHub workflow command's message or property value.
std::string GithubEscaped(const std::string& text, bool property) {
    std::string out;
    // One pass over the input keeps the percent signs of the escapes from being escaped again.
    // "a:50%" becomes "a%3A50%25" as a property and "a:50%25" as a message.
    for (char c : text) {
        switch (c) {
            case '%':
                out += "%25";
                break;
            case '\r':
                out += "%0D";
                break;
            case '\n':
                out += "%0A";
                break;
            case ':':
                out += property ? "%3A" : ":";
                break;
            case ',':
                out += property ? "%2C" : ",";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The path as a finding shows it in the format: on one line for text, escaped as a property for
// github, as it is for JSON (which escapes it itself).
std::string ShownPath(const std::string& path, OutputFormat format) {
    switch (format) {
        case OutputFormat::Text:
            return OneLinePath(path);
        case OutputFormat::Github:
            return GithubEscaped(path, true);
        case OutputFormat::Json:
            break;
    }
    return path;
}

// path as ShownPath gives it for the format.
void PrintFinding(const std::string& path, const Finding& finding, bool error,
                  const CheckOptions& options, std::ostream& out) {
    const char* severity = error ? "error" : "warning";
    const std::string message = OneLineUtf8(finding.Message);
    switch (options.Format) {
        case OutputFormat::Text:
            out << path << ':' << finding.Line << ": " << severity << ": " << message << " ["
                << finding.Kind << "]\n";
            break;
        case OutputFormat::Json:
            // The cast selects the number overload of Add; a plain int would be ambiguous between
            // std::int64_t and bool.
            out << JsonObject()
                       .Add("path", path)
                       .Add("line", static_cast<std::int64_t>(finding.Line))
                       .Add("severity", severity)
                       .Add("kind", finding.Kind)
                       .Add("message", message)
                       .Text()
                << '\n';
            break;
        case OutputFormat::Github:
            // The path arrives already escaped from ShownPath; escaping it again would turn "%3A"
            // into "%253A".
            out << "::" << severity << " file=" << path << ",line=" << finding.Line
                << ",title=" << GithubEscaped(finding.Kind, true)
                << "::" << GithubEscaped(message, false) << '\n';
            break;
    }
}

std::string ReadAll(std::istream& in) {
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

std::string OneLinePath(const std::string& path) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (char ch : path) {
        // Where char is signed, UTF-8 bytes above 127 would be negative and pass for control
        // characters without this cast.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 32 || c == 127) {
            out += "\\x";
            // The two hex digits are the high and low half of the byte: 27 gives 1 and 11, written
            // \x1b.
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += ch;
        }
    }
    return out;
}

CheckFiles FilesToCheck(const std::vector<std::string>& operands) {
    CheckFiles found;
    FileCollector collector(found);
    for (const std::string& operand : operands) {
        std::error_code ec;
        // A name that does not exist is no folder and goes on as a file, so its failure is
        // reported when it is read. A linked folder given as an operand is followed, unlike one
        // found inside a folder.
        if (operand != "-" && fs::is_directory(SystemPath(operand), ec)) {
            collector.AddFolder(SystemPath(operand));
        } else {
            collector.AddFile(operand);
        }
    }
    return found;
}

int CheckCommand(const std::vector<std::string>& operands, const CheckOptions& options,
                 const std::string& programFolder, std::istream& in, std::ostream& out,
                 std::ostream& err) {
    const Language language = options.Lang;
    StderrSink sink(err);
    Catalogue catalogue;
    const DocumentationChoice documentation = ChooseDocumentation(programFolder, language);
    if (documentation.Mode == DocumentationMode::None) {
        err << "kovan-tavi: " << SayUtf8(language, Msg::NoDocumentation, {programFolder}) << '\n';
        return 1;
    }
    if (!LoadCatalogue(programFolder, language, catalogue, sink)) {
        return 1;
    }
    if (ElementEntries(catalogue) == 0) {
        err << "kovan-tavi: " << SayUtf8(language, Msg::DocumentationUnusable, {documentation.Path})
            << '\n';
        return 1;
    }
    const FormatHints hints(catalogue);
    const CheckPlan plan(catalogue, language);  // the catalogue's part of the check, once a run
    const CheckFiles files = FilesToCheck(operands);
    // A folder that could not be listed makes the exit status 1; a skipped link is only noted.
    bool unreadable = !files.Unreadable.empty();
    for (const std::string& problem : files.Unreadable) {
        err << "kovan-tavi: " << OneLinePath(problem) << '\n';
    }
    for (const std::string& linked : files.Skipped) {
        err << "kovan-tavi: " << SayUtf8(language, Msg::SymlinkSkipped, {OneLinePath(linked)})
            << '\n';
    }
    bool errorFound = false;
    for (const std::string& file : files.Files) {
        std::string bytes;
        std::string name = file;
        try {
            if (file == "-") {
                bytes = ReadAll(in);
                name = options.StdinName.empty() ? "<stdin>" : options.StdinName;
            } else {
                bytes = ReadFileBytes(file);
            }
        } catch (const std::exception& e) {
            sink.ShowMessage(ErrorText(e, language));
            unreadable = true;
            continue;
        }
        std::optional<std::string> shownPath;  // made for the file's first finding shown
        for (const Finding& finding : CheckModelBytes(bytes, plan, hints)) {
            // Ignored kinds are left out before the error flag is touched, so an ignored error
            // does not change the exit status, even with Strict.
            if (std::find(options.Ignore.begin(), options.Ignore.end(), finding.Kind) !=
                options.Ignore.end()) {
                continue;
            }
            const bool error = finding.Level == Severity::Error || options.Strict;
            errorFound = errorFound || error;
            if (!shownPath) {
                shownPath = ShownPath(name, options.Format);
            }
            PrintFinding(*shownPath, finding, error, options, out);
        }
    }
    out.flush();
    // Unreadable input outranks findings: one unreadable file and one file with an error give 1,
    // not 3, though the findings are still printed.
    return unreadable ? 1 : errorFound ? 3 : 0;
}

}  // namespace kt
