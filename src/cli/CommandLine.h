#pragma once
// The command line, read in one place: which command runs, its operands and its language, and
// the file that the window opens for its first argument.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Text.h"

namespace kt {

enum class Command {
    Window,      // the editor, optionally on a file or model
    Screenshot,  // --screenshot PNG [FILE [en]]
    Dump,        // --dump FILE [en]
    Normalise,   // --normalise FILE [en]
    Catalogue,   // --catalogue [en]
    Check,       // --check [--strict] [--ignore KINDS] [--format F] FILE|FOLDER|-... [en]
    Get,         // --get [--format F] FILE NAME... [en]
    Set,         // --set [--expert] [--force] FILE NAME=VALUE... [en]
    Diff,        // --diff [--order] [--format text|json] FILE FILE|backup [en]
    Paths,       // --paths [--format F] FILE [en]
    Describe,    // --describe NAME [en]
    Version,     // --version
    Help,        // --help, -h
    Usage,       // not a valid command line: print the usage, exit 2
};

// How --check, --get, --dump and --paths write their results.
enum class OutputFormat {
    Text,    // lines for people, editors and problem matchers
    Json,    // JSON Lines: one object per line
    Github,  // --check only: GitHub Actions workflow commands (::error file=...,line=...::)
};

struct CommandLine {
    Command Kind = Command::Window;
    // Window and Screenshot: the window's arguments (file or model, language word), as the
    // window reads them. Batch commands: the operands without a final "en".
    std::vector<std::string> Operands;
    std::string Png;  // Screenshot: the picture's path
    // The interface language: German when true. None: from the settings (a window started
    // without arguments).
    std::optional<bool> GermanUi;
    std::string Problem;        // Usage: what is wrong, Windows-1252
    bool ProblemGerman = true;  // Usage: the language Problem is worded in
    bool Strict = false;        // --check: warnings count as errors
    bool Expert = false;        // --set: write-protected elements are changed too
    bool Force = false;         // --set: values that do not fit their documented format are stored
    bool Order = false;         // --diff: elements that only moved are reported too
    OutputFormat Format = OutputFormat::Text;  // --format text|json|github
    std::vector<std::string> Ignore;           // --check: the kinds of findings to leave out
    std::string StdinName;  // --check: the name that findings of "-" (standard input) carry
};

// The kinds of --check findings that --ignore accepts.
const std::vector<std::string>& FindingKinds();

// Reads the arguments (without the program name).
// - The window takes its language by the editor's own rule (see WindowLanguage).
// - A batch command takes English only from a last operand spelled exactly "en".
// - An argument that begins with "--" and is no known option is a usage error; an argument
//   after a "--" is always an operand, so a file whose name begins with "--" is reached that
//   way. A command's own options (--strict, --format F, ...) may stand anywhere before it; an
//   option with a value takes it as the next argument or after "=" (--format=json).
// - For the window, an argument that begins with "-" and names no existing file, or a first
//   argument that is a command's name without its dashes ("check") and names no existing file,
//   is a usage error: a typo never opens a window.
// - --set takes NAME=VALUE operands behind its file: an operand without "=" or with an empty
//   NAME is a usage error.
// Usage problems are worded in the command's language (English with a last "en").
// fileExists tells whether a name is an existing file (by default: asks the file system).
CommandLine ParseCommandLine(const std::vector<std::string>& args,
                             const std::function<bool(const std::string&)>& fileExists = {});

// The editor's language rule for its first and second argument: when either is not empty,
// English exactly when the second is a non-empty part of "en" ("en", "e" or "n"), otherwise
// German; with neither, none (the settings decide).
std::optional<bool> WindowLanguage(const std::string& first, const std::string& second);

// The file that the window opens for its first argument.
struct StartFile {
    std::string Path;  // the file to open
    Text ModelName;    // the model name the path was made from ("" for a file named as such)
};
// An argument that names an existing file is that file. Otherwise it is a model name (up to
// its first comma) or a path: a name that holds "/" or ":" is the file's path, any other
// modelPath + name + "\" + name + ".xml". On Linux the first "\/" becomes "/", every "\"
// becomes "/" and a final "/" is dropped; on Windows every "/" becomes "\". Raises RangeError
// for a Linux path of more than 65535 characters.
StartFile ResolveStartArgument(const std::string& argument, const Text& modelPath, bool linux,
                               const std::function<bool(const std::string&)>& fileExists);

// The model folder to remember after the user found a model's file: the folder above the
// file's folder, with a trailing separator ("\" when the path holds one, else "/").
Text ModelFolderOf(const std::string& foundFile);

}  // namespace kt
