/*
 * Decides the platform at run time by probing for one file.
 */
#include "platform/ProgramStarter.h"

#include "platform/LineReader.h"

namespace kt {

bool RunningOnLinux() {
    return FileExists("/bin/bash");
}

}  // namespace kt
