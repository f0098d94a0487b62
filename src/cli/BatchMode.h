#pragma once
// The batch command line: the program's scripting interface. Output formats are fixed.
//   kovan-tavi --dump FILE [en]       the table after the open command, one row per line
//   kovan-tavi --catalogue [en]       the FilterBox items, catalogue entries and group starts
//   kovan-tavi --normalise FILE [en]  open, save as the save button does, then --dump
//   kovan-tavi --help

#include <ostream>
#include <string>
#include <vector>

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

// True when args (without the program name) ask for a batch mode handled here.
bool IsBatchCommand(const std::vector<std::string>& args);

// Runs a batch command; returns the exit status (0 done, 1 file not readable or not written,
// 2 usage). files serves the saving of --normalise.
int RunBatch(const std::vector<std::string>& args, const std::string& programFolder,
             FileStore& files, std::ostream& out, std::ostream& err);

// The usage text printed by --help and on usage errors.
const char* UsageText();

}  // namespace kt
