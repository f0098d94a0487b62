/*
 * Turns the program's arguments into one CommandLine, or into a usage problem worded in German or
 * English, and runs nothing itself. ParseCommandLine tries help first, then the table of batch
 * commands, then --screenshot, and reads what is left as arguments for the window. Except for
 * help, Scan splits the arguments into operands, flags and option values, and later steps check
 * their number and content. A helper that meets a problem hands back a finished usage result,
 * which is returned at once in place of the half-filled one. ResolveStartArgument and
 * ModelFolderOf stand apart from the parsing and work on paths as plain text.
 */
#include "cli/CommandLine.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "platform/Messages.h"
#include "platform/Ttunit.h"
#include "platform/Utf8.h"

namespace kt {

namespace {

// The largest size_t, so the test for too many operands can never be true for a command with this
// maximum.
constexpr std::size_t kAny = static_cast<std::size_t>(-1);

// A command's own options; unused places stay empty. Those in Valued take a value.
using Flags = std::array<const char*, 4>;

// What a batch command takes: its option, how many operands, and options of its own.
struct BatchForm {
    // Compared with the whole first argument, so "--dump=x" does not select --dump.
    const char* Option;
    Command Kind;
    // Also decides whether a last "en" is the language or an operand: it is the language only when
    // more operands than this are given.
    std::size_t MinOperands;
    std::size_t MaxOperands;
    Flags Own;            // the command's own options without a value
    Flags Valued;         // the command's own options with a value
    const char* Formats;  // the values --format takes, "" when it takes none
};

// ParseCommandLine searches this table from the top. Places left out of the option arrays are null
// pointers, which In passes over. A command that takes --format needs "text" and "json" in its
// list, because ApplyValues accepts these two without looking there.
const BatchForm kBatchCommands[] = {
    {"--dump", Command::Dump, 1, 1, {}, {"--format"}, "text, json"},
    {"--normalise", Command::Normalise, 1, 1, {}, {}, ""},
    {"--catalogue", Command::Catalogue, 0, 0, {}, {}, ""},
    {"--check",
     Command::Check,
     1,
     kAny,
     {"--strict"},
     {"--format", "--ignore", "--stdin-name"},
     "text, json, github"},
    {"--get", Command::Get, 2, kAny, {}, {"--format"}, "text, json"},
    {"--set", Command::Set, 2, kAny, {"--expert", "--force"}, {}, ""},
    {"--paths", Command::Paths, 1, 1, {}, {"--format"}, "text, json"},
    {"--diff", Command::Diff, 2, 2, {"--order"}, {"--format"}, "text, json"},
    {"--describe", Command::Describe, 1, 1, {}, {}, ""},
    {"--version", Command::Version, 0, 0, {}, {}, ""},
};

// The window's words that are commands without their dashes.
const char* const kCommandWords[] = {"dump",  "normalise", "catalogue",  "check", "get",    "set",
                                     "paths", "describe",  "screenshot", "help",  "version"};

// A bare "--" is the separator and "-" is standard input, so neither counts as an option. Words
// with a single dash do not count either and become operands in Scan.
bool LooksLikeOption(const std::string& arg) {
    return arg.size() > 2 && StartsWith(arg, "--");
}

// The null test must come first, since comparing a string with a null pointer is undefined.
bool In(const Flags& flags, const std::string& name) {
    return std::any_of(flags.begin(), flags.end(),
                       [&](const char* flag) { return flag != nullptr && name == flag; });
}

// Builds the result for a wrong command line. The words are the arguments or lists that the
// message quotes. At most three are used; further ones would be dropped silently.
CommandLine UsageError(Language language, Msg id, std::initializer_list<std::string> args = {}) {
    CommandLine c;
    c.Kind = Command::Usage;
    c.ProblemGerman = language == Language::German;
    std::vector<Text> words;
    for (const std::string& a : args) {
        words.push_back(Win1252Word(a));
    }
    switch (words.size()) {
        case 0:
            c.Problem = Say(language, id);
            break;
        case 1:
            c.Problem = Say(language, id, {words[0]});
            break;
        // Two or more words: the third place is filled with an empty text when only two were
        // given.
        default:
            c.Problem = Say(language, id, {words[0], words[1], words.size() > 2 ? words[2] : ""});
    }
    return c;
}

// The operands of a command and the options among them; an argument after "--" is always an
// operand. Fills problem (and returns none) for an option that is not one of the command's.
struct Scanned {
    std::vector<std::string> Operands;
    std::vector<std::string> Flags;
    std::vector<std::pair<std::string, std::string>> Values;  // option, value
};
// Reads args from index from onwards. problem is written only when none is returned, so callers
// look at it only then. Options may stand before, between or behind the operands, and the operands
// keep their order.
std::optional<Scanned> Scan(const std::vector<std::string>& args, std::size_t from,
                            Language language, CommandLine& problem, const Flags& own = {},
                            const Flags& valued = {}) {
    Scanned scanned;
    bool onlyOperands = false;
    for (std::size_t i = from; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Only the first "--" is the separator; a second one is already behind it and becomes an
        // operand.
        if (!onlyOperands && a == "--") {
            onlyOperands = true;
            continue;
        }
        if (onlyOperands || !LooksLikeOption(a)) {
            scanned.Operands.push_back(a);
            continue;
        }
        // Only the first "=" splits: "--format=json" gives the name "--format" and the value
        // "json". Without "=", find returns npos and substr yields the whole argument as the name.
        const std::size_t equals = a.find('=');
        const std::string name = a.substr(0, equals);
        if (In(valued, name)) {
            if (equals != std::string::npos) {
                scanned.Values.emplace_back(name, a.substr(equals + 1));
            } else if (i + 1 < args.size()) {
                // The next argument is taken whatever it looks like, even "--" or another option,
                // and the increment keeps the loop from reading it again.
                scanned.Values.emplace_back(name, args[++i]);
            } else {
                problem = UsageError(language, Msg::UsageNeedsValue, {name});
                return std::nullopt;
            }
        } else if (equals == std::string::npos && In(own, a)) {
            scanned.Flags.push_back(a);
        } else {
            // A flag written with a value, such as "--strict=1", ends here too, because flags
            // match only without "=".
            problem = UsageError(language, Msg::UsageUnknownOption, {a});
            return std::nullopt;
        }
    }
    return scanned;
}

bool Given(const std::vector<std::string>& flags, const char* flag) {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

// The NAME=VALUE operands of --set (behind the file): a usage problem, or none.
std::optional<CommandLine> AssignmentProblem(const std::vector<std::string>& operands,
                                             Language language) {
    // Starts at 1 because operand 0 is the file. "A=" passes, since an empty value is allowed;
    // "=5" has its "=" at 0 and is refused.
    for (std::size_t i = 1; i < operands.size(); ++i) {
        const std::size_t equals = operands[i].find('=');
        if (equals == std::string::npos || equals == 0) {
            return UsageError(language, Msg::UsageAssignment, {operands[i]});
        }
    }
    return std::nullopt;
}

// Applies the options with a value to c; a usage problem, or none.
std::optional<CommandLine> ApplyValues(const Scanned& scanned, const BatchForm& form,
                                       Language language, CommandLine& c) {
    // Options are applied in the order given: the last --format or --stdin-name wins, while the
    // kinds of several --ignore options add up.
    for (const auto& [option, value] : scanned.Values) {
        if (option == "--format") {
            // The list serves both as the text shown in the usage problem and as the test whether
            // this command knows "github".
            const std::string formats = form.Formats;
            if (value == "text") {
                c.Format = OutputFormat::Text;
            } else if (value == "json") {
                c.Format = OutputFormat::Json;
            } else if (value == "github" && Contains(formats, "github")) {
                c.Format = OutputFormat::Github;
            } else {
                return UsageError(language, Msg::UsageFormat, {value, formats});
            }
        } else if (option == "--ignore") {
            std::size_t from = 0;
            // With "tag,reader" (10 characters) the first round takes 0 to 3 and goes on at 4; the
            // second finds no comma, takes 4 to 10 and sets from to 11, which ends the loop. The
            // "<=" makes an empty value or a final comma yield one empty kind, which is refused as
            // unknown.
            while (from <= value.size()) {
                const std::size_t comma = std::min(value.find(',', from), value.size());
                const std::string kind = value.substr(from, comma - from);
                from = comma + 1;
                const std::vector<std::string>& kinds = FindingKinds();
                if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) {
                    std::string all;
                    for (const std::string& known : kinds) {
                        all += (all.empty() ? "" : ", ") + known;
                    }
                    return UsageError(language, Msg::UsageIgnoreKind, {kind, all});
                }
                c.Ignore.push_back(kind);
            }
        } else if (option == "--stdin-name") {
            c.StdinName = value;
        }
    }
    return std::nullopt;
}

}  // namespace

// Built at the first call and kept until the program ends, so the returned reference stays valid.
const std::vector<std::string>& FindingKinds() {
    static const std::vector<std::string> kinds = {
        "tag",          "nesting",         "unclosed",          "reader",         "closing-tag",
        "format-parts", "format-number",   "format-integer",    "format-empty",   "not-opened",
        "no-root",      "unknown-element", "duplicate-element", "missing-element"};
    return kinds;
}

std::optional<bool> WindowLanguage(const std::string& first, const std::string& second) {
    if (first.empty() && second.empty()) {
        return std::nullopt;
    }
    // The argument order matters: second is looked for inside "en", so "e" means English but
    // "english" means German. The result is true for German.
    return !(!second.empty() && Contains("en", second));
}

namespace {

// The window's language from its operands (file or model, language word).
std::optional<bool> WindowLanguageOf(const std::vector<std::string>& operands) {
    // A missing operand is passed as an empty string, which the language rule treats as not given.
    return WindowLanguage(operands.size() > 0 ? operands[0] : std::string(),
                          operands.size() > 1 ? operands[1] : std::string());
}

bool FileExistsOnDisk(const std::string& name) {
    // With an error code, a failing file system query counts as "does not exist" instead of
    // throwing.
    std::error_code ec;
    return std::filesystem::exists(name, ec);
}

// The window's arguments: a usage problem for a word that looks like a mistyped option or
// command and names no file, or none.
std::optional<CommandLine> WindowWordProblem(
    const std::vector<std::string>& args, Language language,
    const std::function<bool(const std::string&)>& exists) {
    // Looks at the arguments up to a "--". A lone "-" is let through by the size test.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--") {
            break;
        }
        if (a.size() > 1 && a[0] == '-' && !exists(a)) {
            return UsageError(language, Msg::UsageUnknownOption, {a});
        }
    }
    // Needs at least one argument; ParseCommandLine has already returned for an empty list.
    const std::string& first = args.front();
    const bool commandWord = std::any_of(std::begin(kCommandWords), std::end(kCommandWords),
                                         [&](const char* word) { return first == word; });
    if (commandWord && !exists(first)) {
        return UsageError(language, Msg::UsageUnknownWord, {first});
    }
    return std::nullopt;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args,
                             const std::function<bool(const std::string&)>& fileExists) {
    // The defaults mean the window with no operands and no language, so that the settings decide.
    if (args.empty()) {
        return CommandLine{};
    }
    // An empty function tests as false and is replaced by the file system check. The reference
    // keeps the resulting temporary alive until the end of this function.
    const std::function<bool(const std::string&)>& exists =
        fileExists ? fileExists : std::function<bool(const std::string&)>(FileExistsOnDisk);
    // Taken from the raw last argument before anything is parsed, because a usage problem can
    // arise before the operands are known.
    const Language language = args.back() == "en" ? Language::English : Language::German;
    CommandLine problem;
    const std::string& first = args[0];
    if (first == "--help" || first == "-h") {
        CommandLine c;
        c.Kind = Command::Help;
        return c;
    }
    for (const BatchForm& form : kBatchCommands) {
        if (first != form.Option) {
            continue;
        }
        // Index 1 skips the command's own name. Scan refuses options that the form does not list,
        // so the flags tested below can be true only for commands that have them.
        std::optional<Scanned> scanned = Scan(args, 1, language, problem, form.Own, form.Valued);
        if (!scanned) {
            return problem;
        }
        std::vector<std::string>& operands = scanned->Operands;
        CommandLine c;
        c.Kind = form.Kind;
        c.Strict = Given(scanned->Flags, "--strict");
        c.Expert = Given(scanned->Flags, "--expert");
        c.Force = Given(scanned->Flags, "--force");
        c.Order = Given(scanned->Flags, "--order");
        c.GermanUi = true;
        // "--dump a.xml en" has two operands where one is needed, so "en" is removed and means
        // English. "--dump en" has just the one, so "en" is the file.
        if (operands.size() > form.MinOperands && operands.back() == "en") {
            c.GermanUi = false;
            operands.pop_back();
        }
        // Counted after the language word is gone, so that it does not use up an operand's place.
        if (operands.size() < form.MinOperands || operands.size() > form.MaxOperands) {
            return UsageError(language, Msg::UsageArgumentCount, {form.Option});
        }
        if (form.Kind == Command::Set) {
            if (std::optional<CommandLine> bad = AssignmentProblem(operands, language)) {
                return *bad;
            }
        }
        if (std::optional<CommandLine> bad = ApplyValues(*scanned, form, language, c)) {
            return *bad;
        }
        c.Operands = std::move(operands);
        return c;
    }
    if (first == "--screenshot") {
        std::optional<Scanned> scanned = Scan(args, 1, language, problem);
        if (!scanned) {
            return problem;
        }
        std::vector<std::string>& operands = scanned->Operands;
        // The picture's path, then at most two arguments for the window.
        if (operands.empty() || operands.size() > 3) {
            return UsageError(language, Msg::UsageArgumentCount, {"--screenshot"});
        }
        CommandLine c;
        c.Kind = Command::Screenshot;
        c.Png = operands.front();
        c.Operands.assign(operands.begin() + 1, operands.end());
        // Follows the window's language rule, not that of the batch commands; with only a picture
        // path the language stays unset.
        c.GermanUi = WindowLanguageOf(c.Operands);
        return c;
    }
    // Must run before Scan, which would accept a mistyped "-x" as an operand.
    if (std::optional<CommandLine> bad = WindowWordProblem(args, language, exists)) {
        return *bad;
    }
    // Starts at 0 because there is no command word. An argument beginning with "--" is refused
    // here even if such a file exists, unless it stands behind a "--".
    std::optional<Scanned> scanned = Scan(args, 0, language, problem);
    if (!scanned) {
        return problem;
    }
    if (scanned->Operands.size() > 2) {
        return UsageError(language, Msg::UsageTooMany);
    }
    CommandLine c;
    c.Operands = std::move(scanned->Operands);
    c.GermanUi = WindowLanguageOf(c.Operands);
    return c;
}

StartFile ResolveStartArgument(const std::string& argument, const Text& modelPath, bool linux,
                               const std::function<bool(const std::string&)>& fileExists) {
    // fileExists must hold a function here: unlike in ParseCommandLine there is no default, and
    // calling an empty one throws.
    if (fileExists(argument)) {
        return StartFile{argument, Text()};
    }
    const Text model = FieldOf(argument, ",", 1);
    Text path = (Contains(model, "/") || Contains(model, ":"))
                    ? model
                    : modelPath + model + "\\" + model + ".xml";
    if (linux) {
        // The length is checked before the replacements below, which can shorten the path.
        CheckWord(path.size());
        // Goes before the general replacement, which would turn "\/" into "//".
        ReplaceFirst(path, "\\/", "/");
        ReplaceAll(path, "\\", "/");
        if (!path.empty() && path.back() == '/') {
            path.pop_back();
        }
    } else {
        ReplaceAll(path, "/", "\\");
    }
    return StartFile{path, model};
}

Text ModelFolderOf(const std::string& foundFile) {
    Text folder = foundFile;
    // Each round cuts the last part: "C:\m\T1\T1.xml" becomes "C:\m\T1", then "C:\m", and the
    // result is "C:\m\". When no separator is left, the folder becomes empty.
    for (int up = 0; up < 2; ++up) {
        const std::size_t cut = folder.find_last_of("\\/:");
        folder = cut == Text::npos ? Text() : folder.substr(0, cut);
    }
    const char separator = Contains(foundFile, "\\") ? '\\' : '/';
    return folder + separator;
}

}  // namespace kt
