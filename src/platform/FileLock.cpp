#include "platform/FileLock.h"

#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "platform/Errors.h"
#include "platform/StdFileStore.h"
#include "platform/SystemPath.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace kt {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kRetryEvery{20};

// The files this process holds locked, so that a second lock of the same file (a save inside a
// batch command that already locked it) neither waits for itself nor releases the first.
class HeldFiles {
  public:
    bool Add(std::uint64_t volume, std::uint64_t file) {
        const std::lock_guard<std::mutex> guard(mutex_);
        return held_.insert({volume, file}).second;
    }
    void Remove(std::uint64_t volume, std::uint64_t file) {
        const std::lock_guard<std::mutex> guard(mutex_);
        held_.erase({volume, file});
    }

  private:
    std::mutex mutex_;
    std::set<std::pair<std::uint64_t, std::uint64_t>> held_;
};

HeldFiles& LockedHere() {
    static HeldFiles held;
    return held;
}

FileError LockedError() {
    return FileError(FileProblem::Locked, "the file is locked by another program");
}

}  // namespace

FileLock::~FileLock() {
    Release();
}

FileLock::FileLock(FileLock&& other) noexcept
    : handle_(std::exchange(other.handle_, kNone)), volume_(other.volume_), file_(other.file_) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        Release();
        handle_ = std::exchange(other.handle_, kNone);
        volume_ = other.volume_;
        file_ = other.file_;
    }
    return *this;
}

#ifdef _WIN32

namespace {

struct OpenedFile {
    HANDLE Handle = INVALID_HANDLE_VALUE;
    std::uint64_t Volume = 0;
    std::uint64_t File = 0;
};

// Opens the file for the lock without keeping others from reading, writing or replacing it.
OpenedFile OpenForLock(const std::string& path) {
    OpenedFile opened;
    opened.Handle = ::CreateFileW(SystemPath(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened.Handle == INVALID_HANDLE_VALUE) {
        return opened;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(opened.Handle, &info)) {
        ::CloseHandle(opened.Handle);
        opened.Handle = INVALID_HANDLE_VALUE;
        return opened;
    }
    opened.Volume = info.dwVolumeSerialNumber;
    opened.File = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return opened;
}

// The lock covers one byte far behind any end of file, so that it keeps no reader or writer
// from the file's bytes (Windows locks are mandatory for the range they cover).
OVERLAPPED LockRange() {
    OVERLAPPED range{};
    range.Offset = 0xFFFFFFFFu;
    range.OffsetHigh = 0x7FFFFFFFu;
    return range;
}

}  // namespace

FileLock FileLock::Take(const std::string& path, std::chrono::milliseconds wait) {
    const std::string target = LinkTarget(path);
    const Clock::time_point deadline = Clock::now() + wait;
    for (;;) {
        OpenedFile opened = OpenForLock(target);
        if (opened.Handle == INVALID_HANDLE_VALUE) {
            return FileLock();  // nothing there to lose, or nothing this user may lock
        }
        if (!LockedHere().Add(opened.Volume, opened.File)) {
            ::CloseHandle(opened.Handle);
            return FileLock();
        }
        OVERLAPPED range = LockRange();
        if (::LockFileEx(opened.Handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1,
                         0, &range)) {
            const OpenedFile now = OpenForLock(target);
            const bool same = now.Handle != INVALID_HANDLE_VALUE && now.Volume == opened.Volume &&
                              now.File == opened.File;
            if (now.Handle != INVALID_HANDLE_VALUE) {
                ::CloseHandle(now.Handle);
            }
            if (same) {
                FileLock lock;
                lock.handle_ = reinterpret_cast<std::intptr_t>(opened.Handle);
                lock.volume_ = opened.Volume;
                lock.file_ = opened.File;
                return lock;
            }
            LockedHere().Remove(opened.Volume, opened.File);
            ::CloseHandle(opened.Handle);  // replaced meanwhile: lock the file the name has now
            continue;
        }
        const DWORD err = ::GetLastError();
        LockedHere().Remove(opened.Volume, opened.File);
        ::CloseHandle(opened.Handle);
        if (err != ERROR_LOCK_VIOLATION && err != ERROR_IO_PENDING) {
            return FileLock();  // a file system without locks
        }
        if (Clock::now() >= deadline) {
            throw LockedError();
        }
        std::this_thread::sleep_for(kRetryEvery);
    }
}

void FileLock::Release() {
    if (handle_ == kNone) {
        return;
    }
    const HANDLE handle = reinterpret_cast<HANDLE>(handle_);
    OVERLAPPED range = LockRange();
    ::UnlockFileEx(handle, 0, 1, 0, &range);
    ::CloseHandle(handle);
    LockedHere().Remove(volume_, file_);
    handle_ = kNone;
}

#else

// flock, not fcntl: an fcntl lock belongs to the process and goes when any descriptor of the
// file is closed, and the save opens the file several times (copy, read back, write in place).
// A flock lock belongs to this one open descriptor and ends with it, also when the process is
// killed.
FileLock FileLock::Take(const std::string& path, std::chrono::milliseconds wait) {
    const std::string target = LinkTarget(path);
    const Clock::time_point deadline = Clock::now() + wait;
    for (;;) {
        // Non-blocking, so that a pipe in place of the file does not hold the opening.
        const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) {
            return FileLock();  // nothing there to lose, or nothing this user may lock
        }
        struct stat locked {};
        if (::fstat(fd, &locked) != 0 || !S_ISREG(locked.st_mode)) {
            ::close(fd);
            return FileLock();  // the writer refuses what is no plain file
        }
        const auto volume = static_cast<std::uint64_t>(locked.st_dev);
        const auto file = static_cast<std::uint64_t>(locked.st_ino);
        if (!LockedHere().Add(volume, file)) {
            ::close(fd);
            return FileLock();
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            struct stat now {};
            if (::stat(target.c_str(), &now) == 0 && now.st_dev == locked.st_dev &&
                now.st_ino == locked.st_ino) {
                FileLock lock;
                lock.handle_ = fd;
                lock.volume_ = volume;
                lock.file_ = file;
                return lock;
            }
            LockedHere().Remove(volume, file);
            ::close(fd);  // replaced meanwhile: lock the file the name leads to now
            continue;
        }
        const int err = errno;
        LockedHere().Remove(volume, file);
        ::close(fd);
        if (err != EWOULDBLOCK && err != EINTR) {
            return FileLock();  // a file system without locks
        }
        if (Clock::now() >= deadline) {
            throw LockedError();
        }
        std::this_thread::sleep_for(kRetryEvery);
    }
}

void FileLock::Release() {
    if (handle_ == kNone) {
        return;
    }
    ::close(static_cast<int>(handle_));  // ends the lock
    LockedHere().Remove(volume_, file_);
    handle_ = kNone;
}

#endif

}  // namespace kt
