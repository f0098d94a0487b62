#pragma once
// Starts external programs with QProcess::startDetached and opens files and folders with
// QDesktopServices::openUrl (the desktop's own choice of program).

#include "platform/ProgramStarter.h"

namespace kt {

class QtProgramStarter : public ProgramStarter {
  public:
    bool Start(const ProgramStart& start) override;
    bool OpenWithDesktop(const std::string& path) override;
};

}  // namespace kt
