#pragma once
// Starting external programs: detached, with an argument list and a working directory, never
// through a shell; the program is forgotten once started.

#include <vector>

#include "tools/MaterialFiles.h"

namespace kt {

class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // Starts the planned program; a program that cannot be started is ignored.
    virtual void Start(const ProgramStart& start) = 0;
};

// QProcess::startDetached.
class QtProgramStarter : public ProgramStarter {
public:
    void Start(const ProgramStart& start) override;
};

// Records the plans, starts nothing (tests).
class RecordingProgramStarter : public ProgramStarter {
public:
    void Start(const ProgramStart& start) override { Started.push_back(start); }
    std::vector<ProgramStart> Started;
};

// True when the program runs on a Linux desktop (the file "/bin/bash" exists): the external
// programs and paths of the Linux branch are used then.
bool RunningOnLinux();

}  // namespace kt
