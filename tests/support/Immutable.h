#pragma once
// The immutable attribute (chattr +i / -i) for tests on Linux: root ignores mode bits, but not
// this attribute, so it is how a test run as root makes a file or folder that cannot be changed.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>
#include <utility>

namespace kt::test {

// Sets or clears an attribute flag (FS_IMMUTABLE_FL, FS_APPEND_FL); false where the file system
// or the user's rights do not allow it (the test then skips that case).
inline bool SetAttributeFlag(const std::string& path, int flag, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | flag) : (flags & ~flag);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

inline bool SetImmutable(const std::string& path, bool on) {
    return SetAttributeFlag(path, FS_IMMUTABLE_FL, on);
}

// The append-only attribute (chattr +a): the file takes appends and nothing else.
inline bool SetAppendOnly(const std::string& path, bool on) {
    return SetAttributeFlag(path, FS_APPEND_FL, on);
}

// Clears the immutable and append-only attributes again however the test ends, so the temporary
// folders can go.
class ImmutableGuard {
  public:
    explicit ImmutableGuard(std::string path) : path_(std::move(path)) {}
    ~ImmutableGuard() { SetAttributeFlag(path_, FS_IMMUTABLE_FL | FS_APPEND_FL, false); }
    ImmutableGuard(const ImmutableGuard&) = delete;
    ImmutableGuard& operator=(const ImmutableGuard&) = delete;

  private:
    std::string path_;
};

}  // namespace kt::test
