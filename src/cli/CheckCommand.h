#pragma once
// --check: the model check of files and folders, one line per finding in the form that editors
// and CI systems read: "PATH:LINE: error: TEXT [KIND]" (or "warning"), TEXT in UTF-8.

#include <ostream>
#include <string>
#include <vector>

namespace kt {

// The files that --check reads for its operands, in order: a file as it is named; for a folder
// every file ending in ".xml" (any letter case) in it and its subfolders, sorted by path.
// Folder links are not followed, and folders named "backup" (where saving keeps its copies) are
// passed over. An operand that is neither, or a folder that cannot be listed, is added to
// unreadable with the reason.
struct CheckFiles {
    std::vector<std::string> Files;
    std::vector<std::string> Unreadable;  // "PATH: reason"
};
CheckFiles FilesToCheck(const std::vector<std::string>& operands);

// Checks the files and folders against the documentation in programFolder and prints the
// findings to out (warnings as errors with strict), notes and unreadable files to err. Writes
// nothing else. Returns 1 when a file could not be read, else 3 when an error was found, else 0.
int CheckCommand(const std::vector<std::string>& operands, bool strict, bool germanUi,
                 const std::string& programFolder, std::ostream& out, std::ostream& err);

}  // namespace kt
