#pragma once
// --check: the model check of files and folders, one line per finding in the form that editors
// and CI systems read: "PATH:LINE: error: TEXT [KIND]" (or "warning"), TEXT in UTF-8; or as
// JSON Lines, or as GitHub Actions annotations.

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "platform/Messages.h"

namespace kt {

// The files that --check reads for its operands, in order: a file as it is named; for a folder
// every file ending in ".xml" (any letter case) in it and its subfolders, sorted by path; "-"
// standard input. A file reached twice (named twice, or through a folder as well) is read once.
// Folder links are not followed (each is noted once), and folders named "backup" (where saving
// keeps its copies) are passed over. A folder that cannot be listed is added to unreadable.
struct CheckFiles {
    std::vector<std::string> Files;
    std::vector<std::string> Unreadable;  // "PATH: reason"
    std::vector<std::string> Skipped;     // linked folders inside a checked folder
};
CheckFiles FilesToCheck(const std::vector<std::string>& operands);

struct CheckOptions {
    bool Strict = false;  // warnings count as errors
    Language Lang = Language::German;
    OutputFormat Format = OutputFormat::Text;
    std::vector<std::string> Ignore;  // kinds of findings left out
    std::string StdinName;            // the name of "-" in findings ("<stdin>" when empty)
};

// Checks the files and folders against the documentation in programFolder and prints the
// findings to out, notes and unreadable files to err. Writes nothing else. Returns 1 when the
// documentation is missing or describes no element, or a file could not be read; else 3 when
// an error was found; else 0.
int CheckCommand(const std::vector<std::string>& operands, const CheckOptions& options,
                 const std::string& programFolder, std::istream& in, std::ostream& out,
                 std::ostream& err);

// A path for one output line: control characters (a line break in a file name) as \n, \r, \t
// or \xNN; everything else as it is.
std::string OneLinePath(const std::string& path);

}  // namespace kt
