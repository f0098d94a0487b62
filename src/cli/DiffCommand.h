#pragma once
// --diff: two versions of a parameter file compared element by element (see ModelCompare.h).

#include <ostream>
#include <string>

#include "platform/Messages.h"

namespace kt {

struct DiffOptions {
    bool Order = false;  // also report elements that only moved
    bool Json = false;   // one JSON document instead of lines
};

// The word that names the newest backup copy of the first file in place of the second.
constexpr const char* kNewestBackupWord = "backup";

// --diff FIRST SECOND: prints the differences in the order of SECOND, one per line:
//   "~ ADDRESS: OLD -> NEW"  a changed value (an attribute: "ADDRESS@NAME")
//   "+ ADDRESS: VALUE"       only in SECOND
//   "- ADDRESS: VALUE"       only in FIRST
//   "> ADDRESS: line A -> line B"  moved (with order)
// Values and addresses are UTF-8, line breaks in values written as \r\n. SECOND spelled
// kNewestBackupWord is the newest backup copy of FIRST. Returns 0 equal, 1 different,
// 3 a file could not be read or is refused as the editor refuses it (the reason on err).
int DiffCommand(const std::string& first, const std::string& second, const DiffOptions& options,
                Language language, std::ostream& out, std::ostream& err);

}  // namespace kt
