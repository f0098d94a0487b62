#include "platform/StdFileStore.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "platform/Errors.h"
#include "platform/SystemPath.h"
#include "platform/Ttunit.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#endif
#else
#include <windows.h>

#include "platform/Utf8.h"
#endif

namespace kt {

namespace fs = std::filesystem;

namespace {

const char* const kPreviousSuffix = ".~previous";
constexpr std::size_t kRandomDigits = 8;

// "." + name + suffix, the name cut so that the whole fits nameLimit.
std::string HiddenName(const std::string& name, const std::string& suffix, std::size_t nameLimit) {
    const std::size_t fixed = 1 + suffix.size();
    const std::size_t keep = nameLimit > fixed ? std::min(name.size(), nameLimit - fixed) : 0;
    return "." + name.substr(0, keep) + suffix;
}

// The name part of a temporary file's name (".NAME.~xxxxxxxx"), none for any other name.
std::optional<std::string> TemporaryStem(const std::string& entry) {
    const std::size_t fixed = 1 + 2 + kRandomDigits;
    if (entry.size() <= fixed || entry.front() != '.' ||
        entry.compare(entry.size() - kRandomDigits - 2, 2, ".~") != 0) {
        return std::nullopt;
    }
    for (std::size_t i = entry.size() - kRandomDigits; i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return std::nullopt;
        }
    }
    return entry.substr(1, entry.size() - fixed);
}

// When this process began, as the file clock tells it: a temporary file last written before
// then belongs to no running write of this process.
// File times come from the kernel's coarse clock, which can stand a few milliseconds behind
// the clock read here: a file written just after the start may carry an earlier time. A second
// of margin keeps such a write from counting as stale; a real leftover is removed next time.
const fs::file_time_type kProcessStart = fs::file_time_type::clock::now() - std::chrono::seconds(1);

}  // namespace

std::string TemporaryName(const std::string& name, std::size_t nameLimit) {
    static unsigned counter = 0;
    unsigned r = ++counter;
    try {
        r ^= std::random_device{}() << 8;
    } catch (const std::exception&) {
        // The counter alone still separates the writes of this process.
    }
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".~%08x", r);
    return HiddenName(name, suffix, nameLimit);
}

void RemoveStaleTemporaries(const std::string& folder, const std::string& stem,
                            std::size_t nameLimit, bool stemIsPrefix) {
    std::error_code ec;
    fs::directory_iterator entries(folder.empty() ? fs::path(".") : SystemPath(folder), ec);
    if (ec) {
        return;
    }
    for (const fs::directory_entry& entry : entries) {
        const std::string name = PathText(entry.path().filename());
        const std::optional<std::string> of = TemporaryStem(name);
        // A name cut to the limit still counts when what is left of it matches.
        const bool ours = of && ((stemIsPrefix ? StartsWith(*of, stem) : *of == stem) ||
                                 (name.size() >= nameLimit && StartsWith(stem, *of)));
        std::error_code e;
        if (!ours || !entry.is_regular_file(e) || entry.is_symlink(e)) {
            continue;
        }
        const fs::file_time_type written = entry.last_write_time(e);
        if (!e && written < kProcessStart) {
            fs::remove(entry.path(), e);
        }
    }
}

std::string LinkTarget(const std::string& path) {
    fs::path p = SystemPath(path);
    std::error_code ec;
    // A chain of links is followed link by link, so that a relative link is taken from the
    // folder of the link that holds it; a loop ends after a bounded number of steps.
    for (int hops = 0; hops < 40 && fs::is_symlink(p, ec); ++hops) {
        const fs::path next = fs::read_symlink(p, ec);
        if (ec) {
            break;
        }
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return PathText(p);
}

FileLock StdFileStore::Lock(const std::string& path) {
    return FileLock::Take(path, lockWait_);
}

bool StdFileStore::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(SystemPath(path), ec));
}

#ifndef _WIN32

namespace {

FileProblem ProblemOf(int err) {
    switch (err) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return FileProblem::DiskFull;
        case ENAMETOOLONG:
            return FileProblem::NameTooLong;
        case EROFS:
        case ETXTBSY:
            return FileProblem::NotWritable;
        case EACCES:
        case EPERM:
            return FileProblem::NoPermission;
        case EISDIR:
            return FileProblem::IsFolder;
        default:
            return FileProblem::Other;
    }
}

[[noreturn]] void Fail(int err) {
    throw FileError(ProblemOf(err), std::strerror(err));
}

// Closes the descriptor it holds however the scope is left.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // Closes now; the error number of a failed close (0 when it worked).
    int Close() {
        const int r = ::close(fd_);
        fd_ = -1;
        return r == 0 ? 0 : errno;
    }

  private:
    int fd_;
};

// Writes every byte from the start of the file; the error number, 0 when all were written.
int WriteFromStart(int fd, std::string_view bytes) {
    if (::lseek(fd, 0, SEEK_SET) < 0) {
        return errno;
    }
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// Makes bytes the whole content of the open file and flushes it to the disk; the error number,
// 0 when it worked.
int Overwrite(int fd, std::string_view bytes) {
    int err = WriteFromStart(fd, bytes);
    if (err == 0 && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
        err = errno;
    }
    if (err == 0 && ::fsync(fd) != 0) {
        err = errno;
    }
    return err;
}

// Reads the whole file from its start; the error number, 0 when it was read.
int ReadFromStart(int fd, std::string& bytes) {
    bytes.clear();
    if (::lseek(fd, 0, SEEK_SET) < 0) {
        return errno;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (n == 0) {
            return 0;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

std::string FolderOf(const std::string& file) {
    const std::size_t cut = file.rfind('/');
    return cut == std::string::npos ? std::string() : file.substr(0, cut + 1);
}

std::string NameOf(const std::string& file) {
    return file.substr(FolderOf(file).size());
}

std::size_t NameLimit(const std::string& folder) {
    const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : 255;
}

std::string TemporaryBeside(const std::string& file) {
    const std::string folder = FolderOf(file);
    return folder + TemporaryName(NameOf(file), NameLimit(folder));
}

// Where a write in place keeps the old content until it is complete (file: links followed).
std::string PreviousCopyOf(const std::string& file) {
    const std::string folder = FolderOf(file);
    return folder + HiddenName(NameOf(file), kPreviousSuffix, NameLimit(folder));
}

// True when the file at path only takes appends (chattr +a): it can neither be rewritten in
// place nor replaced, whatever its mode says.
bool AppendOnly(const std::string& path) {
#if defined(__linux__) && defined(FS_IOC_GETFLAGS)
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    int flags = 0;
    return file.Valid() && ::ioctl(file.Get(), FS_IOC_GETFLAGS, &flags) == 0 &&
           (flags & FS_APPEND_FL) != 0;
#else
    (void)path;
    return false;
#endif
}

// The rename into the folder reaches the disk as well, not only the file's bytes.
void SyncFolder(const std::string& folder) {
    const Descriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC));
    if (dir.Valid()) {
        ::fsync(dir.Get());
    }
}

// Writes bytes into a new file at path (taken as one step: EEXIST when the name is taken) with
// the mode bits given, flushes it to the disk and reads it back. The error number, 0 when the
// file holds bytes; a file that does not is removed again.
int WriteVerifiedCopy(const std::string& path, const std::string& bytes, mode_t mode) {
    Descriptor out(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!out.Valid()) {
        return errno;
    }
    std::string back;
    int err = WriteFromStart(out.Get(), bytes);
    if (err == 0 && ::fchmod(out.Get(), mode) != 0) {
        err = errno;
    }
    if (err == 0 && ::fsync(out.Get()) != 0) {
        err = errno;
    }
    if (err == 0) {
        err = ReadFromStart(out.Get(), back);
    }
    if (err == 0 && back != bytes) {
        err = EIO;
    }
    if (err == 0) {
        err = out.Close();
    }
    if (err != 0) {
        ::unlink(path.c_str());
    }
    return err;
}

#ifdef __linux__
std::vector<std::string> AttributeNames(int fd) {
    std::vector<std::string> names;
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size <= 0) {
        return names;
    }
    std::string list(static_cast<std::size_t>(size), '\0');
    const ssize_t got = ::flistxattr(fd, list.data(), list.size());
    if (got <= 0) {
        return names;
    }
    list.resize(static_cast<std::size_t>(got));
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = list.find('\0', at);
        names.push_back(list.substr(at, end - at));
        at = end == std::string::npos ? list.size() : end + 1;
    }
    return names;
}

// Gives the new file the extended attributes of the old one (access lists, labels, user
// attributes) and drops those it got from its folder that the old one lacks.
bool CopyAttributes(int from, int to) {
    if (::flistxattr(from, nullptr, 0) < 0) {
        return errno == ENOTSUP;  // a file system without attributes: nothing to keep
    }
    const std::vector<std::string> names = AttributeNames(from);
    for (const std::string& name : AttributeNames(to)) {
        bool kept = false;
        for (const std::string& n : names) {
            kept = kept || n == name;
        }
        if (!kept) {
            ::fremovexattr(to, name.c_str());
        }
    }
    for (const std::string& name : names) {
        const ssize_t size = ::fgetxattr(from, name.c_str(), nullptr, 0);
        if (size < 0) {
            return false;
        }
        std::string value(static_cast<std::size_t>(size), '\0');
        const ssize_t got = ::fgetxattr(from, name.c_str(), value.data(), value.size());
        if (got < 0) {
            return false;
        }
        if (::fsetxattr(to, name.c_str(), value.data(), static_cast<std::size_t>(got), 0) != 0) {
            return false;
        }
    }
    return true;
}
#endif

// Gives the new file what the old one is besides its bytes: owner, group, mode and extended
// attributes. False when the system does not allow one of them (an owner this user cannot
// give away, a group the user is not in, a protected attribute).
bool TakeIdentity(const std::string& target, const struct stat& old, int fd) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        return false;
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0) {
        return false;
    }
#ifdef __linux__
    const Descriptor source(::open(target.c_str(), O_RDONLY | O_CLOEXEC));
    if (!source.Valid() || !CopyAttributes(source.Get(), fd)) {
        return false;
    }
#else
    (void)target;
#endif
    return true;
}

// Writes bytes into the file itself, so that it stays the file that every link and its owner
// know. The old content is first written to a new file, read back, and only then given the name
// of the previous copy, so that a file of that name always holds the whole old content. It stays
// until the new content is complete and on the disk: a write that is cut short (the program
// killed, the machine off) leaves it behind, and the next open finds it. Should the write fail
// part-way, the old content is put back from memory.
void WriteInPlace(const std::string& target, const std::string& bytes) {
    const Descriptor file(::open(target.c_str(), O_RDWR | O_CLOEXEC));
    if (!file.Valid()) {
        const int err = errno;
        throw FileError(err == EACCES || err == EPERM ? FileProblem::NotWritable : ProblemOf(err),
                        std::strerror(err));
    }
    const std::string previous = PreviousCopyOf(target);
    struct stat st {};
    if (::lstat(previous.c_str(), &st) == 0) {
        throw FileError(FileProblem::Other, "an earlier save was interrupted; its copy " +
                                                previous + " is still there");
    }
    std::string old;
    if (const int err = ReadFromStart(file.Get(), old)) {
        Fail(err);
    }
    const std::string temp = TemporaryBeside(target);
    if (const int err = WriteVerifiedCopy(temp, old, 0600)) {
        Fail(err);
    }
    if (::rename(temp.c_str(), previous.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        Fail(err);
    }
    SyncFolder(FolderOf(target));
    if (const int err = Overwrite(file.Get(), bytes)) {
        if (Overwrite(file.Get(), old) != 0) {
            // The old content could not be put back: the copy is all that holds it now.
            throw FileError(ProblemOf(err), std::string(std::strerror(err)) +
                                                "; the previous content is kept in " + previous);
        }
        ::unlink(previous.c_str());
        Fail(err);
    }
    ::unlink(previous.c_str());
    SyncFolder(FolderOf(target));
}

}  // namespace

void StdFileStore::WriteAllAtomically(const std::string& path, const std::string& bytes) {
    const std::string target = LinkTarget(path);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        Fail(errno);
    }
    if (exists) {
        if (S_ISDIR(old.st_mode)) {
            throw FileError(FileProblem::IsFolder, std::strerror(EISDIR));
        }
        if (!S_ISREG(old.st_mode)) {
            throw FileError(FileProblem::NotRegularFile, "not a regular file");
        }
        // A protected file stays as it is, although a new file could be renamed over it.
        if (::access(target.c_str(), W_OK) != 0) {
            const int err = errno;
            throw FileError(
                err == ENAMETOOLONG ? FileProblem::NameTooLong : FileProblem::NotWritable,
                std::strerror(err));
        }
        if (AppendOnly(target)) {
            throw FileError(FileProblem::AppendOnly, std::strerror(EPERM));
        }
        RemoveStaleTemporaries(FolderOf(target), NameOf(target), NameLimit(FolderOf(target)),
                               false);
        if (old.st_nlink > 1) {
            WriteInPlace(target, bytes);  // a new file would part this name from the others
            return;
        }
    }

    const std::string temp = TemporaryBeside(target);
    Descriptor out(
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666));
    if (!out.Valid()) {
        Fail(errno);
    }
    int err = WriteFromStart(out.Get(), bytes);
    if (err == 0 && exists && !TakeIdentity(target, old, out.Get())) {
        out.Close();
        ::unlink(temp.c_str());
        WriteInPlace(target, bytes);
        return;
    }
    if (err == 0 && ::fsync(out.Get()) != 0) {
        err = errno;
    }
    if (err == 0) {
        err = out.Close();
    }
    if (err == 0 && ::rename(temp.c_str(), target.c_str()) != 0) {
        err = errno;
    }
    if (err != 0) {
        ::unlink(temp.c_str());
        Fail(err);
    }
    SyncFolder(FolderOf(target));
}

// The copy is written under a temporary name and takes its own only once it is complete and on
// the disk, so that a backup's name never holds a partial copy. The name is taken as a hard link
// (which fails when it exists); where the file system has no hard links, by a rename after a
// look that it is free.
bool StdFileStore::CopyNoOverwrite(const std::string& from, const std::string& to) {
    const Descriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.Valid()) {
        Fail(errno);
    }
    struct stat st {};
    if (::fstat(in.Get(), &st) != 0) {
        Fail(errno);
    }
    if (!S_ISREG(st.st_mode)) {
        throw FileError(FileProblem::NotRegularFile, "not a regular file");
    }
    std::string bytes;
    if (const int err = ReadFromStart(in.Get(), bytes)) {
        Fail(err);
    }
    struct stat taken {};
    if (::lstat(to.c_str(), &taken) == 0) {
        return false;
    }
    const std::string folder = FolderOf(to);
    RemoveStaleTemporaries(folder, NameOf(from) + "_", NameLimit(folder), true);
    const std::string temp = TemporaryBeside(to);
    if (const int err = WriteVerifiedCopy(temp, bytes, st.st_mode & 0777)) {
        Fail(err);
    }
    int err = ::link(temp.c_str(), to.c_str()) == 0 ? 0 : errno;
    if (err != 0 && err != EEXIST) {
        err = ::lstat(to.c_str(), &taken) == 0          ? EEXIST
              : ::rename(temp.c_str(), to.c_str()) == 0 ? 0
                                                        : errno;
    }
    ::unlink(temp.c_str());
    if (err == EEXIST) {
        return false;
    }
    if (err != 0) {
        Fail(err);
    }
    SyncFolder(folder);
    return true;
}

std::optional<std::string> InterruptedSaveCopy(const std::string& path) {
    const std::string previous = PreviousCopyOf(LinkTarget(path));
    struct stat st {};
    if (::lstat(previous.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    return previous;
}

bool InterruptedSaveChangedNothing(const std::string& path) {
    const std::optional<std::string> copy = InterruptedSaveCopy(path);
    if (!copy) {
        return true;
    }
    const Descriptor file(::open(LinkTarget(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    const Descriptor kept(::open(copy->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    std::string now;
    std::string before;
    return file.Valid() && kept.Valid() && ReadFromStart(file.Get(), now) == 0 &&
           ReadFromStart(kept.Get(), before) == 0 && now == before;
}

void PutBackInterruptedSave(const std::string& path) {
    const std::optional<std::string> copy = InterruptedSaveCopy(path);
    if (!copy) {
        return;
    }
    const std::string target = LinkTarget(path);
    std::string before;
    {
        const Descriptor kept(::open(copy->c_str(), O_RDONLY | O_CLOEXEC));
        if (!kept.Valid()) {
            Fail(errno);
        }
        if (const int err = ReadFromStart(kept.Get(), before)) {
            Fail(err);
        }
    }
    // Into the file itself, as the interrupted write went: its links and owner stay. Cut short
    // again, the copy is still there to be put back.
    const Descriptor file(::open(target.c_str(), O_RDWR | O_CLOEXEC));
    if (!file.Valid()) {
        Fail(errno);
    }
    if (const int err = Overwrite(file.Get(), before)) {
        Fail(err);
    }
    ::unlink(copy->c_str());
    SyncFolder(FolderOf(target));
}

void DropInterruptedSave(const std::string& path) {
    if (const std::optional<std::string> copy = InterruptedSaveCopy(path)) {
        ::unlink(copy->c_str());
    }
}

bool StdFileStore::MakeFolder(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    std::error_code ignored;
    if (fs::is_directory(path, ignored)) {
        return true;
    }
    const int err = ec ? ec.value() : ENOTDIR;
    Fail(err);
}

#else  // Windows: the wide-character calls, which take every name whole.

namespace {

FileProblem ProblemOf(DWORD err) {
    switch (err) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return FileProblem::DiskFull;
        case ERROR_FILENAME_EXCED_RANGE:
            return FileProblem::NameTooLong;
        case ERROR_WRITE_PROTECT:
            return FileProblem::NotWritable;
        case ERROR_ACCESS_DENIED:
            return FileProblem::NoPermission;
        case ERROR_DIRECTORY:
            return FileProblem::IsFolder;
        default:
            return FileProblem::Other;  // sharing and lock violations among them: the
                                        // system's text says which program's hold it is
    }
}

// The system's text for an error, in the user's language, as Windows-1252.
std::string SystemText(DWORD err) {
    wchar_t* buffer = nullptr;
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, err, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    std::wstring text = n > 0 && buffer ? std::wstring(buffer, n) : std::wstring();
    if (buffer) {
        ::LocalFree(buffer);
    }
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
        text.pop_back();
    }
    if (text.empty()) {
        return "Windows error " + std::to_string(err);
    }
    return Win1252FromUtf8Lossy(Utf8FromWide(text));
}

[[noreturn]] void Fail(DWORD err) {
    throw FileError(ProblemOf(err), SystemText(err));
}

// No Windows file system takes a name of more than 255 characters; the error the system gives
// for one differs between them (an invalid name, a path not found).
bool HasOverlongName(const std::string& path) {
    std::size_t name = 0;
    for (const wchar_t c : SystemPath(path).native()) {
        name = c == L'\\' || c == L'/' || c == L':' ? 0 : name + 1;
        if (name > 255) {
            return true;
        }
    }
    return false;
}

// As Fail, for an operation that made path.
[[noreturn]] void FailOn(DWORD err, const std::string& path) {
    if (HasOverlongName(path)) {
        throw FileError(FileProblem::NameTooLong, SystemText(err));
    }
    Fail(err);
}

// The path for the system's calls, with its own separator: not every implementation of them
// takes "/" everywhere (wine's ReplaceFileW does not).
std::wstring Wide(const std::string& path) {
    return SystemPath(path).make_preferred().native();
}

// Closes the handle it holds however the scope is left.
class Handle {
  public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE Get() const { return h_; }
    bool Valid() const { return h_ != INVALID_HANDLE_VALUE; }
    // Closes now; the error of a failed close (0 when it worked).
    DWORD Close() {
        DWORD err = 0;
        if (Valid() && !::CloseHandle(h_)) {
            err = ::GetLastError();
        }
        h_ = INVALID_HANDLE_VALUE;
        return err;
    }

  private:
    HANDLE h_;
};

// Writes every byte at the file's current position; the error, 0 when all were written.
DWORD WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) {
            return ::GetLastError();
        }
        bytes.remove_prefix(written);
    }
    return 0;
}

// Reads the whole file from its current position; the error, 0 when it was read.
DWORD ReadAll(HANDLE file, std::string& bytes) {
    bytes.clear();
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
            return ::GetLastError();
        }
        if (got == 0) {
            return 0;
        }
        bytes.append(buffer, got);
    }
}

std::string FolderOf(const std::string& file) {
    const std::size_t cut = file.find_last_of("\\/:");
    return cut == std::string::npos ? std::string() : file.substr(0, cut + 1);
}

std::string NameOf(const std::string& file) {
    return file.substr(FolderOf(file).size());
}

// The attributes that a saved file keeps; read-only is refused before, and the others
// (compressed, encrypted) belong to the folder or the file system.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Refuses a target that cannot be saved over, before anything is written: a folder, a
// write-protected file, a device, and a file that another program holds open without sharing
// it (the replace would fail on it only after the new file had been written).
void CheckTarget(const std::wstring& target, DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        throw FileError(FileProblem::IsFolder, SystemText(ERROR_DIRECTORY));
    }
    if (attributes & FILE_ATTRIBUTE_READONLY) {
        throw FileError(FileProblem::NotWritable, SystemText(ERROR_ACCESS_DENIED));
    }
    const Handle probe(::CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!probe.Valid()) {
        Fail(::GetLastError());
    }
    if (::GetFileType(probe.Get()) != FILE_TYPE_DISK) {
        throw FileError(FileProblem::NotRegularFile, "not a regular file");
    }
}

// The new file is written, flushed and closed under a hidden temporary name beside the
// target; the error, 0 when it is complete (a file that is not is removed again).
DWORD WriteTemporary(const std::wstring& temp, const std::string& bytes) {
    Handle out(::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_HIDDEN, nullptr));
    if (!out.Valid()) {
        return ::GetLastError();
    }
    DWORD err = WriteAll(out.Get(), bytes);
    if (err == 0 && !::FlushFileBuffers(out.Get())) {
        err = ::GetLastError();
    }
    const DWORD closed = out.Close();
    if (err == 0) {
        err = closed;
    }
    if (err != 0) {
        ::DeleteFileW(temp.c_str());
    }
    return err;
}

// Puts the written temporary file in the target's place. ReplaceFileW keeps what the old file
// is besides its bytes (creation time, access list, alternate streams); file systems without
// it get a rename that reaches the disk before it returns.
DWORD PutInPlace(const std::wstring& temp, const std::wstring& target, bool exists,
                 DWORD oldAttributes) {
    const DWORD attributes = exists ? oldAttributes & kKeptAttributes : 0;
    if (!::SetFileAttributesW(temp.c_str(), attributes ? attributes : FILE_ATTRIBUTE_NORMAL)) {
        return ::GetLastError();
    }
    if (!exists) {
        // No REPLACE_EXISTING: a file that appeared meanwhile is not overwritten unseen.
        return ::MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)
                   ? 0
                   : ::GetLastError();
    }
    if (::ReplaceFileW(target.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                       nullptr, nullptr)) {
        return 0;
    }
    const DWORD err = ::GetLastError();
    if (err != ERROR_INVALID_FUNCTION && err != ERROR_NOT_SUPPORTED &&
        err != ERROR_INVALID_PARAMETER) {
        return err;
    }
    return ::MoveFileExW(temp.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : ::GetLastError();
}

// The whole content of a file; the error, 0 when it was read.
DWORD ReadWhole(const std::wstring& path, std::string& bytes) {
    const Handle in(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!in.Valid()) {
        return ::GetLastError();
    }
    return ReadAll(in.Get(), bytes);
}

void Remove(const std::wstring& path) {
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileW(path.c_str());
}

}  // namespace

void StdFileStore::WriteAllAtomically(const std::string& path, const std::string& bytes) {
    const std::string target = LinkTarget(path);
    const std::wstring wideTarget = Wide(target);
    const DWORD attributes = ::GetFileAttributesW(wideTarget.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists) {
        const DWORD err = ::GetLastError();
        if (err != ERROR_FILE_NOT_FOUND && err != ERROR_PATH_NOT_FOUND) {
            Fail(err);
        }
    } else {
        CheckTarget(wideTarget, attributes);
    }
    RemoveStaleTemporaries(FolderOf(target), NameOf(target), 255, false);
    const std::string tempPath = FolderOf(target) + TemporaryName(NameOf(target), 255);
    const std::wstring temp = Wide(tempPath);
    if (const DWORD err = WriteTemporary(temp, bytes)) {
        FailOn(err, tempPath);
    }
    if (const DWORD err = PutInPlace(temp, wideTarget, exists, attributes)) {
        Remove(temp);
        Fail(err);
    }
}

bool StdFileStore::CopyNoOverwrite(const std::string& from, const std::string& to) {
    const std::wstring source = Wide(from);
    const std::wstring copy = Wide(to);
    const DWORD attributes = ::GetFileAttributesW(source.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        Fail(::GetLastError());
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        throw FileError(FileProblem::NotRegularFile, "not a regular file");
    }
    if (!::CopyFileW(source.c_str(), copy.c_str(), TRUE)) {
        const DWORD err = ::GetLastError();
        if (err == ERROR_FILE_EXISTS || err == ERROR_ALREADY_EXISTS) {
            return false;
        }
        FailOn(err, to);
    }
    std::string original;
    std::string back;
    DWORD err = ReadWhole(source, original);
    if (err == 0) {
        err = ReadWhole(copy, back);
    }
    if (err == 0 && back != original) {
        err = ERROR_CRC;
    }
    if (err != 0) {
        Remove(copy);
        Fail(err);
    }
    return true;
}

// Windows replaces the file by a rename and never writes one in place: no copy is left behind.
std::optional<std::string> InterruptedSaveCopy(const std::string&) {
    return std::nullopt;
}

bool InterruptedSaveChangedNothing(const std::string&) {
    return true;
}

void PutBackInterruptedSave(const std::string&) {}

void DropInterruptedSave(const std::string&) {}

bool StdFileStore::MakeFolder(const std::string& path) {
    std::error_code ec;
    const fs::path folder = SystemPath(path);
    fs::create_directories(folder, ec);
    std::error_code ignored;
    if (fs::is_directory(folder, ignored)) {
        return true;
    }
    throw FileError(HasOverlongName(path) ? FileProblem::NameTooLong : FileProblem::Other,
                    ec ? ec.message() : SystemText(ERROR_DIRECTORY));
}

#endif

}  // namespace kt
