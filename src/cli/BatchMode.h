#pragma once
// The batch command line: the program's scripting interface. Output formats are fixed.
//   kovan-tavi --dump FILE [en]       the table after the open command, one row per line
//   kovan-tavi --catalogue [en]       the FilterBox items, catalogue entries and group starts
//   kovan-tavi --normalise FILE [en]  open, save as the save button does, then --dump
//   kovan-tavi --check [--strict] FILE|FOLDER... [en]      findings, "PATH:LINE: error: TEXT
//   [KIND]" kovan-tavi --get FILE NAME... [en]                      values as --dump shows them
//   kovan-tavi --set [--expert] [--force] FILE NAME=VALUE... [en]  values written back
//   kovan-tavi --help

#include <ostream>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "cli/CommandLine.h"
#include "document/Document.h"
#include "paramfile/RowTable.h"
#include "platform/FileStore.h"
#include "platform/MessageSink.h"

namespace kt {

// Escapes backslash, TAB, CR and LF as \\, \t, \r, \n.
Text EscapeField(const Text& text);

// Writes "message: TEXT" and "question: TEXT" lines; answers every question with No.
class BatchSink : public MessageSink {
  public:
    explicit BatchSink(std::ostream& err) : err_(err) {}
    void ShowMessage(const Text& message) override;
    bool AskQuestion(const Text& question) override;

  private:
    std::ostream& err_;
};

// One line per row: INDEX TAB CHECK TAB MARK TAB CAPTION TAB VALUE TAB SOURCE.
void DumpTable(const RowTable& table, std::ostream& out);

// What the batch commands work with besides the command line.
struct BatchEnvironment {
    std::string ProgramFolder;  // where the documentation lies, with a trailing separator
    FileStore& Files;           // serves the saving of --normalise
    TimeOfDaySource TimeOfDay;  // the backup copy's time stamp, as the save button takes it
};

// Loads the documentation beside the program into catalogue (a file that cannot be read is
// told to sink); false when there is none.
bool LoadCatalogue(const std::string& programFolder, bool germanUi, Catalogue& catalogue,
                   MessageSink& sink);

// True when the command runs without a window (a batch command, help or a usage error).
bool IsBatchCommand(const CommandLine& command);

// Runs a batch command; returns the exit status (0 done, 1 file not readable or not written,
// 2 usage; --check: 3 an error found; --get, --set: 3 a NAME not found, ambiguous or refused).
int RunBatch(const CommandLine& command, const BatchEnvironment& env, std::ostream& out,
             std::ostream& err);

// The usage text printed by --help and on usage errors.
const char* UsageText();

}  // namespace kt
