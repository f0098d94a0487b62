#pragma once
// Starting external programs: detached, with an argument list and a working directory, never
// through a shell; the program is forgotten once started. The window passes the Qt starter
// (platform/qt/QtProgramStarter.h), tests and unattended runs the recording one.

#include <string>
#include <vector>

namespace kt {

// One program start: the shell operation text ("open", or "" for the Linux folder command),
// the program, its arguments (each one argument, passed as is) and the working directory.
struct ProgramStart {
    std::string Operation;
    std::string Program;
    std::vector<std::string> Arguments;
    std::string WorkingDirectory;

    bool operator==(const ProgramStart&) const = default;
};

class ProgramStarter {
  public:
    virtual ~ProgramStarter() = default;
    // Starts the planned program; false when it could not be started (not there, not allowed).
    virtual bool Start(const ProgramStart& start) = 0;
    // Opens a file or folder (a full path) in the program the desktop's settings choose for
    // it; false when nothing could be started.
    virtual bool OpenWithDesktop(const std::string& path) = 0;
};

// Records the plans and the paths, starts nothing; answers as told.
class RecordingProgramStarter : public ProgramStarter {
  public:
    bool Start(const ProgramStart& start) override {
        Started.push_back(start);
        return StartSucceeds;
    }
    bool OpenWithDesktop(const std::string& path) override {
        Opened.push_back(path);
        return OpenSucceeds;
    }
    std::vector<ProgramStart> Started;
    std::vector<std::string> Opened;
    bool StartSucceeds = true;
    bool OpenSucceeds = true;
};

// True when the program runs on a Linux desktop (the file "/bin/bash" exists): the external
// programs and paths of the Linux branch are used then.
bool RunningOnLinux();

}  // namespace kt
