#include "platform/StdFileStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "platform/Errors.h"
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
const fs::file_time_type kProcessStart = fs::file_time_type::clock::now();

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
    fs::directory_iterator entries(folder.empty() ? fs::path(".") : fs::path(folder), ec);
    if (ec) {
        return;
    }
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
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
    fs::path p(path);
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
    return p.string();
}

FileLock StdFileStore::Lock(const std::string& path) {
    return FileLock::Take(path, lockWait_);
}

bool StdFileStore::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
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

#else  // Windows: no owners, groups or hard links to keep; the rename replaces the target.

namespace {

[[noreturn]] void Fail(const std::error_code& ec) {
    throw FileError(FileProblem::Other, ec.message());
}

}  // namespace

void StdFileStore::WriteAllAtomically(const std::string& path, const std::string& bytes) {
    const fs::path target(LinkTarget(path));
    std::error_code ec;
    const fs::file_status status = fs::status(target, ec);
    if (fs::is_directory(status)) {
        throw FileError(FileProblem::IsFolder, "is a folder");
    }
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        throw FileError(FileProblem::NotRegularFile, "not a regular file");
    }
    RemoveStaleTemporaries(target.parent_path().string(), target.filename().string(), 255, false);
    const fs::path temp = target.parent_path() / TemporaryName(target.filename().string(), 255);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            throw FileError(FileProblem::NoPermission, "cannot create " + temp.string());
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            fs::remove(temp, ec);
            throw FileError(FileProblem::DiskFull, "cannot write " + temp.string());
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        Fail(ec);
    }
}

bool StdFileStore::CopyNoOverwrite(const std::string& from, const std::string& to) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) {
        return false;
    }
    if (!fs::copy_file(from, to, fs::copy_options::none, ec)) {
        Fail(ec);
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
    fs::create_directories(path, ec);
    if (!fs::is_directory(path, ec)) {
        Fail(ec ? ec : std::make_error_code(std::errc::not_a_directory));
    }
    return true;
}

#endif

}  // namespace kt
