// Entry of the console program kovan-tavi-cli: the batch commands, without Qt and without a
// window, for systems where the window is not built (the Windows build) and for scripts.

#include <iostream>
#include <string>
#include <vector>

#include "cli/BatchMode.h"
#include "cli/CommandLine.h"
#include "platform/Messages.h"
#include "platform/ProgramEnvironment.h"
#include "platform/StdFileStore.h"
#include "platform/TimeOfDay.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#endif

int main(int argc, char* argv[]) {
#ifdef _WIN32
    // The output is the same bytes as on Linux (LF line ends, no code page conversion), so that
    // scripts read one format everywhere; standard input (--check -) is read as the bytes a file
    // would hold, where a text mode would drop CRs and end at a byte 26.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    const kt::CommandLine command = kt::ParseCommandLine(kt::ProgramArguments(argc, argv));
    if (!kt::IsBatchCommand(command)) {
        const bool german = command.GermanUi.value_or(true);
        std::cerr << "kovan-tavi-cli: " << kt::Say(kt::LanguageOf(german), kt::Msg::ConsoleNoWindow)
                  << '\n';
        return 2;
    }
    kt::KeepFreedMemory();
    kt::StdFileStore files;
    const kt::BatchEnvironment env{kt::ExecutableFolder(argc > 0 ? argv[0] : nullptr), files,
                                   kt::TimeOfDayNow, &std::cin};
    return kt::RunBatch(command, env, std::cout, std::cerr);
}
