#pragma once
// The files opened last, newest first, as the settings file keeps them: section "RecentFiles",
// keys "File1" (the newest) to "File8". A settings file without the section has no recent
// files; empty keys are free slots.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/IniFile.h"

namespace kt {

constexpr std::size_t kRecentFileCount = 8;

// The list as stored: empty keys and repeated paths left out, at most eight.
std::vector<std::string> ReadRecentFiles(const IniFile& ini);

// Stores the list (at most eight paths; the slots behind them are emptied). Raises what the
// settings file raises when it cannot be written.
void WriteRecentFiles(IniFile& ini, const std::vector<std::string>& files);

// The list with path first: an earlier entry of the same path moves up, the oldest beyond
// eight falls off.
std::vector<std::string> WithRecentFile(std::vector<std::string> files, const std::string& path);

// The list without path.
std::vector<std::string> WithoutRecentFile(std::vector<std::string> files, const std::string& path);

}  // namespace kt
