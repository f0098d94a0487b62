#pragma once
// What a file was when the program read or wrote it, so that a change made by another program
// can be told from the program's own: its size, its modification time and a hash of its bytes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kt {

struct FileIdentity {
    std::uintmax_t Size = 0;
    std::int64_t ModifiedNs = 0;  // modification time, nanoseconds on the file clock
    std::size_t Hash = 0;         // of the bytes
};

// Size and modification time of the file at path (links followed); none when it is missing
// or cannot be examined. Hash is left 0.
std::optional<FileIdentity> StatIdentity(const std::string& path);

// Reads the file at path into bytes and returns its identity, taken before the reading so that
// a change made while it is read still shows later. Raises what ReadFileBytes raises.
FileIdentity ReadWithIdentity(const std::string& path, std::string& bytes);

// The hash that FileIdentity keeps of bytes.
std::size_t HashOf(std::string_view bytes);

// How the file at path compares with known: the same content (size and time equal, or the
// bytes read again give the same hash), changed, or missing.
enum class DiskState { Same, Changed, Missing };
DiskState CompareWithDisk(const std::string& path, const FileIdentity& known);

}  // namespace kt
