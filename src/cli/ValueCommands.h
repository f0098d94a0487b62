#pragma once
// --get and --set: the values of named elements read, and changed by the editor's own
// write-back, so that only the bytes of the values change.
//
// Command-line arguments arrive as the bytes of the user's locale; NAME and VALUE are taken as
// UTF-8 (the locale of every current Linux desktop) and stored as Windows-1252, the file's
// encoding. A VALUE that is no UTF-8, or holds a character that Windows-1252 cannot store, is
// refused.

#include <ostream>
#include <string>
#include <vector>

#include "cli/BatchMode.h"
#include "paramfile/RowTable.h"

namespace kt {

// --get FILE NAME...: prints the value of each named element, one per line, in UTF-8: a value
// of one line as it is (so that it goes back into --set unchanged), a value of several lines
// as --dump shows it; JSON: one object per NAME (name, address, line, value). Prints no value
// unless every NAME names one element. A file that the open command refuses is refused. Returns
// 0, 1 (the file could not be read or is refused) or 3 (a NAME was not found or was
// ambiguous); the problems go to err.
int GetCommand(const std::string& file, const std::vector<std::string>& names, Language language,
               OutputFormat format, const BatchEnvironment& env, std::ostream& out,
               std::ostream& err);

// --paths FILE: one line per element of the file, in file order: its address, its row as
// --dump numbers it ("#N"), its line and its value (escaped as --dump does, UTF-8); JSON: one
// object per element (address, row, line, value). Returns 0 or 1 as --get does.
int PathsCommand(const std::string& file, Language language, OutputFormat format,
                 const BatchEnvironment& env, std::ostream& out, std::ostream& err);

struct SetOptions {
    bool Expert = false;  // write-protected elements are changed too
    bool Force = false;   // values that do not fit their documented format are stored too
};

// --set FILE NAME=VALUE...: stores each value as leaving the editor's field does, then saves as
// the save button does (backup copy first). The file is read as it is: no normalisation, no
// added elements, so every line that holds no edited value keeps its bytes. All the values are
// stored or none: a NAME that finds no single element, names a write-protected element
// (unless expert), an element without a value between its tags or one the file lacks, or a
// VALUE that is empty, holds a line break, "<", ">" or a character outside Windows-1252, or
// does not fit the element's documented format (unless force), is refused with the reason.
// Two values for one element are refused, however the element is named. A file that the open
// command refuses is refused. A file that a write would not give back byte for byte (line ends
// other than CR LF, a byte 26, no line end after the last line, lines that saving rewrites) is left
// alone with the reason. Returns 0 done (also when every value was already so: then nothing is
// written), 1 the file could not be read or written, 3 a NAME was not found, was ambiguous or was
// refused.
int SetCommand(const std::string& file, const std::vector<std::string>& assignments,
               const SetOptions& options, Language language, const BatchEnvironment& env,
               std::ostream& err);

// Why writing rows, read from bytes, would not give back bytes exactly; "" when it would.
Text PlainWriteProblem(const std::string& bytes, const RowTable& rows, Language language);

}  // namespace kt
