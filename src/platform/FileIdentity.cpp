/*
 * Notices changes to a file cheaply first and by content only when needed. A reader keeps the
 * identity that ReadWithIdentity returns and later passes it to CompareWithDisk, which looks at
 * size and time and reads the bytes again only when the size is equal but the time is not.
 */
#include "platform/FileIdentity.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>

#include "platform/LineReader.h"
#include "platform/SystemPath.h"

namespace kt {

namespace fs = std::filesystem;

std::optional<FileIdentity> StatIdentity(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(SystemPath(path), ec);
    if (ec) {
        return std::nullopt;
    }
    const fs::file_time_type time = fs::last_write_time(SystemPath(path), ec);
    if (ec) {
        return std::nullopt;
    }
    FileIdentity id;
    id.Size = size;
    id.ModifiedNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
    return id;
}

// std::hash promises equal results only within one run of the program, so hashes of different runs
// cannot be compared.
std::size_t HashOf(std::string_view bytes) {
    return std::hash<std::string_view>{}(bytes);
}

FileIdentity ReadWithIdentity(const std::string& path, std::string& bytes) {
    const std::optional<FileIdentity> before = StatIdentity(path);
    bytes = ReadFileBytes(path);
    // When the file could not be examined, size and time stay 0 and only the hash is filled in.
    FileIdentity id = before.value_or(FileIdentity{});
    id.Hash = HashOf(bytes);
    return id;
}

DiskState CompareWithDisk(const std::string& path, const FileIdentity& known) {
    const std::optional<FileIdentity> now = StatIdentity(path);
    if (!now) {
        return DiskState::Missing;
    }
    if (now->Size == known.Size && now->ModifiedNs == known.ModifiedNs) {
        return DiskState::Same;
    }
    // A different size already proves different content, which saves reading the file.
    if (now->Size != known.Size) {
        return DiskState::Changed;
    }
    // Touched, or written again with the same bytes: only the content counts.
    try {
        return HashOf(ReadFileBytes(path)) == known.Hash ? DiskState::Same : DiskState::Changed;
    } catch (const std::exception&) {
        return DiskState::Changed;
    }
}

}  // namespace kt
