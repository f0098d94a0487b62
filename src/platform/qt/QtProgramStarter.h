#pragma once
// Starts external programs with QProcess::startDetached.

#include "platform/ProgramStarter.h"

namespace kt {

class QtProgramStarter : public ProgramStarter {
  public:
    void Start(const ProgramStart& start) override;
};

}  // namespace kt
