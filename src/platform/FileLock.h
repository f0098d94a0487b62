#pragma once
// An advisory lock on a file for one read-modify-write: while one run of the program holds it,
// another that asks for it waits a bounded time and then gives up with a clear cause. Programs
// that do not ask for the lock are not held back (the lock is advisory); the writer's check
// before it replaces the file covers them.
//
// The lock belongs to the file, not to its name. A writer that renames a new file over the name
// leaves the lock on the old file, so taking the lock ends only when the name still leads to the
// file that was locked. A second lock on a file this process already holds is granted at once
// and releases nothing.

#include <chrono>
#include <cstdint>
#include <string>

namespace kt {

class FileLock {
  public:
    // Holds nothing.
    FileLock() = default;
    // Takes the lock of the file at path (links followed), waiting up to wait while another
    // process holds it. Holds nothing when there is no file at path (a new file has nothing to
    // lose), and where the file cannot be opened or its file system has no locks. Raises
    // FileError with FileProblem::Locked when the wait ends without the lock.
    static FileLock Take(const std::string& path, std::chrono::milliseconds wait);

    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // True when this object holds a lock that it releases.
    bool Held() const { return handle_ != kNone; }
    void Release();

  private:
    static constexpr std::intptr_t kNone = -1;
    std::intptr_t handle_ = kNone;  // a descriptor (POSIX) or a HANDLE (Windows)
    // Which file: device and file number (POSIX), volume and file index (Windows).
    std::uint64_t volume_ = 0;
    std::uint64_t file_ = 0;
};

}  // namespace kt
