#pragma once
// What a program without a window learns from the system at start: its arguments and its
// own folder. The window takes these from Qt.

#include <string>
#include <vector>

#include "platform/Text.h"

namespace kt {

// The arguments after the program name as path texts: on Windows read from the wide command
// line as UTF-8 (argv holds them in the local code page, which loses characters); elsewhere
// argv's bytes.
std::vector<std::string> ProgramArguments(int argc, char* argv[]);

// The folder of the running executable with a trailing separator; the folder of argv0 when
// the system does not say.
std::string ExecutableFolder(const char* argv0);

// Lets the C library keep the heap memory that is freed, instead of giving it back to the system
// each time its top grows free: a batch command that reads file after file would otherwise pay a
// system call and fresh pages for every file. Does nothing where the library has no such setting.
void KeepFreedMemory();

}  // namespace kt
