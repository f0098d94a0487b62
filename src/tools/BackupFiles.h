#pragma once
// The backup copies that saving a file leaves beside it (see BackupLocationFor): found again
// for comparing a file with an earlier version of itself.

#include <cstdint>
#include <string>
#include <vector>

namespace kt {

struct BackupFile {
    std::string Path;
    std::int64_t Written = 0;  // when it was last written, in seconds since 1970 (UTC)
    std::uintmax_t Size = 0;   // in bytes
};

// The backup copies of the file at path, newest first (by the time they were written; copies
// written in the same second by name, the later name first). None when there is no backup
// folder or it cannot be read.
std::vector<BackupFile> BackupsOf(const std::string& path);

}  // namespace kt
