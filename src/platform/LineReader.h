#pragma once
// Text files as the program reads them: a line ends at LF, a CR before the LF is not part of
// the line, a lone CR inside a line is dropped, and a byte 26 ends the file.

#include <string>
#include <string_view>
#include <vector>

#include "platform/MessageSink.h"

namespace kt {

// Splits file bytes into lines by the rule above. A last line without LF counts when not empty.
std::vector<Text> SplitTextLines(std::string_view bytes);

// Reads the whole file as bytes; raises InOutError with a clear text when it cannot be read
// or is no plain file (a folder, a pipe, a device).
std::string ReadFileBytes(const std::string& path);

// Raises what ReadFileBytes raises for a path it cannot read, without reading the file.
void CheckReadableFile(const std::string& path);

// ReadFileBytes followed by SplitTextLines.
std::vector<Text> ReadTextFileLines(const std::string& path);

// True when a file (not a folder) exists at path.
bool FileExists(const std::string& path);

// path as a whole path: a relative one is taken from the current folder, without its "."
// steps. An empty path stays empty.
std::string AbsolutePath(const std::string& path);

}  // namespace kt
