#pragma once
// The batch command line: the program's scripting interface. Output formats are fixed; every
// text written is UTF-8. The commands and their options are listed by UsageText.

#include <initializer_list>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/Catalogue.h"
#include "cli/CommandLine.h"
#include "document/Document.h"
#include "paramfile/RowTable.h"
#include "platform/FileStore.h"
#include "platform/MessageSink.h"
#include "platform/Messages.h"

namespace kt {

// Escapes backslash, TAB, CR and LF as \\, \t, \r, \n.
Text EscapeField(std::string_view text);

// A catalogue message in UTF-8, its arguments already UTF-8 (file names, command-line words).
std::string SayUtf8(Language language, Msg id, std::initializer_list<std::string_view> args = {});

// Writes "message: TEXT" and "question: TEXT" lines in UTF-8; answers every question with No.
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
    std::string ProgramFolder;      // where the documentation lies, with a trailing separator
    FileStore& Files;               // serves the saving of --normalise
    TimeOfDaySource TimeOfDay;      // the backup copy's time stamp, as the save button takes it
    std::istream* Input = nullptr;  // standard input (--check -); none: nothing to read
};

// Loads the documentation beside the program into catalogue (a file that cannot be read is
// told to sink); false when there is none.
bool LoadCatalogue(const std::string& programFolder, Language language, Catalogue& catalogue,
                   MessageSink& sink);

// True when the command runs without a window (a batch command, help or a usage error).
bool IsBatchCommand(const CommandLine& command);

// Runs a batch command; returns the exit status (0 done, 1 file not readable or not written,
// or the documentation missing or unusable, 2 usage; --check: 3 an error found; --get, --set:
// 3 a NAME not found, ambiguous or refused; --describe: 3 the element is not documented).
int RunBatch(const CommandLine& command, const BatchEnvironment& env, std::ostream& out,
             std::ostream& err);

// The usage text printed by --help.
const char* UsageText();

// The line that --version prints.
std::string VersionText();

}  // namespace kt
