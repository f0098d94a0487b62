// The program's file store on a real POSIX file system: a saved file stays the same file (mode,
// owner, group, extended attributes, other hard links), temporary names fit the name limit, a
// write in place that fails puts the old content back, and what must not be replaced is refused
// with its cause. Cases that need root (another owner, the immutable attribute) skip without it.

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Immutable.h"
#include "TestFiles.h"
#include "platform/Errors.h"
#include "platform/FileLock.h"
#include "platform/StdFileStore.h"

using namespace kt;
using kt::test::ReadBytes;
using kt::test::SetImmutable;
using kt::test::TempFolder;
using kt::test::WriteBytes;
namespace fs = std::filesystem;

namespace {

struct stat StatOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

// The names in folder, temporary files included.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The problem of the FileError that write raises; none when it raises nothing.
std::optional<FileProblem> ProblemOf(const std::function<void()>& write) {
    try {
        write();
    } catch (const FileError& e) {
        return e.Problem();
    }
    return std::nullopt;
}

const uid_t kNobody = 65534;
const gid_t kNogroup = 65534;

}  // namespace

// The normal case: a new file renamed over the old one, which takes its mode, owner and group
// (another user's where root saves) and its extended attributes.
TEST(StdFileStore, ANewFileKeepsModeOwnerGroupAndAttributes) {
    TempFolder folder;
    StdFileStore files;
    const std::string target = folder.Path() + "Falke.xml";
    WriteBytes(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(target.c_str(), kNobody, kNogroup), 0);
    }
    const bool attributes = ::setxattr(target.c_str(), "user.kovan", "1", 1, 0) == 0;
    const struct stat before = StatOf(target);

    files.WriteAllAtomically(target, "new");
    const struct stat after = StatOf(target);
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_NE(after.st_ino, before.st_ino);  // a new file took its place
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    if (attributes) {
        char value[8] = {};
        EXPECT_EQ(::getxattr(target.c_str(), "user.kovan", value, sizeof value), 1);
        EXPECT_EQ(value[0], '1');
    } else {
        std::cout << "[ StdFileStore ] no user attributes on this file system\n";
    }
    if (!root) {
        std::cout << "[ StdFileStore ] not root: another user's file is not tried\n";
    }
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"Falke.xml"});
}

// A file with a second name is written in place (after a copy of its old content was made and
// read back), so that both names show the new content; nothing is left beside it.
TEST(StdFileStore, AFileWithAnotherHardLinkIsWrittenInPlace) {
    TempFolder folder;
    StdFileStore files;
    const std::string target = folder.Path() + "Falke.xml";
    const std::string other = folder.Path() + "Other.xml";
    WriteBytes(target, "the old content, longer than the new");
    ASSERT_EQ(::link(target.c_str(), other.c_str()), 0);
    const ino_t inode = StatOf(target).st_ino;

    files.WriteAllAtomically(target, "new");
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(ReadBytes(other), "new");
    EXPECT_EQ(StatOf(target).st_ino, inode);
    EXPECT_EQ(StatOf(target).st_nlink, 2u);
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"Falke.xml", "Other.xml"}));
}

// A user who cannot give a new file the old one's owner writes into the file itself: owner,
// group and name stay. Root sets up another user's file and saves it as the user daemon.
TEST(StdFileStore, AnOwnerThatCannotBeKeptIsWrittenInPlace) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give the file to another user";
    }
    TempFolder folder;
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0777), 0);
    const std::string target = folder.Path() + "Falke.xml";
    WriteBytes(target, "old");
    ASSERT_EQ(::chown(target.c_str(), kNobody, kNogroup), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
    const ino_t inode = StatOf(target).st_ino;

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The user daemon (1), which may write the file but not give a new one to nobody.
        int status = 3;
        if (::setgroups(0, nullptr) == 0 && ::setgid(1) == 0 && ::setuid(1) == 0) {
            try {
                StdFileStore files;
                files.WriteAllAtomically(target, "new");
                status = 0;
            } catch (...) {
                status = 2;
            }
        }
        ::_exit(status);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const struct stat after = StatOf(target);
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(after.st_ino, inode);
    EXPECT_EQ(after.st_uid, kNobody);
    EXPECT_EQ(after.st_gid, kNogroup);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"Falke.xml"});
}

// A write in place that stops part-way (here at a file size limit, as a full disk stops it)
// puts the old content back and says why; the copy it was taken from goes.
TEST(StdFileStore, AWriteInPlaceThatFailsPutsTheOldContentBack) {
    TempFolder folder;
    StdFileStore files;
    const std::string target = folder.Path() + "Falke.xml";
    const std::string oldBytes(100, 'o');
    WriteBytes(target, oldBytes);
    ASSERT_EQ(::link(target.c_str(), (folder.Path() + "Other.xml").c_str()), 0);

    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    const sighandler_t oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old;
    limit.rlim_cur = 150;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const std::optional<FileProblem> problem =
        ProblemOf([&] { files.WriteAllAtomically(target, std::string(1000, 'n')); });
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(problem, FileProblem::DiskFull);
    EXPECT_EQ(ReadBytes(target), oldBytes);
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"Falke.xml", "Other.xml"}));
}

// The temporary file beside the target never passes the file system's limit for a name, so
// names up to that limit save (they used to fail with "Unknown error").
TEST(StdFileStore, TemporaryNamesFitTheNameLimit) {
    for (std::size_t length = 1; length <= 255; ++length) {
        const std::string name = TemporaryName(std::string(length, 'x'), 255);
        EXPECT_LE(name.size(), 255u) << length;
        EXPECT_EQ(name.front(), '.');
    }
    EXPECT_NE(TemporaryName("Falke.xml", 255), TemporaryName("Falke.xml", 255));

    TempFolder folder;
    StdFileStore files;
    const std::string target = folder.Path() + std::string(251, 'm') + ".xml";
    WriteBytes(target, "old");
    files.WriteAllAtomically(target, "new");
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(Names(folder.Path()).size(), 1u);
}

// What must not be replaced is refused with its cause, and stays as it was.
TEST(StdFileStore, WhatMustNotBeReplacedIsRefusedWithItsCause) {
    TempFolder folder;
    StdFileStore files;
    const std::string dir = folder.Path() + "folder.xml";
    const std::string pipe = folder.Path() + "pipe.xml";
    fs::create_directory(dir);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(ProblemOf([&] { files.WriteAllAtomically(dir, "x"); }), FileProblem::IsFolder);
    EXPECT_EQ(ProblemOf([&] { files.WriteAllAtomically(pipe, "x"); }), FileProblem::NotRegularFile);
    EXPECT_EQ(
        ProblemOf([&] { files.WriteAllAtomically(folder.Path() + std::string(256, 'l'), "x"); }),
        FileProblem::NameTooLong);
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_TRUE(fs::is_fifo(pipe));

    const std::string file = folder.Path() + "Falke.xml";
    WriteBytes(file, "old");
    if (SetImmutable(file, true)) {
        EXPECT_EQ(ProblemOf([&] { files.WriteAllAtomically(file, "new"); }),
                  FileProblem::NotWritable);
        SetImmutable(file, false);
        EXPECT_EQ(ReadBytes(file), "old");
    } else {
        std::cout << "[ StdFileStore ] no immutable attribute here: not tried\n";
    }
    const std::string locked = folder.Path() + "locked";
    fs::create_directory(locked);
    WriteBytes(locked + "/Falke.xml", "old");
    if (SetImmutable(locked, true)) {
        EXPECT_EQ(ProblemOf([&] { files.WriteAllAtomically(locked + "/Falke.xml", "new"); }),
                  FileProblem::NoPermission);
        SetImmutable(locked, false);
        EXPECT_EQ(ReadBytes(locked + "/Falke.xml"), "old");
        EXPECT_EQ(Names(locked), std::vector<std::string>{"Falke.xml"});
    }
}

// The backup copy never replaces a file and reads back what it copied.
TEST(StdFileStore, ACopyNeverReplacesAFile) {
    TempFolder folder;
    StdFileStore files;
    const std::string from = folder.Path() + "Falke.xml";
    const std::string to = folder.Path() + "copy.xml";
    WriteBytes(from, "content");
    ASSERT_EQ(::chmod(from.c_str(), 0640), 0);
    EXPECT_TRUE(files.CopyNoOverwrite(from, to));
    EXPECT_EQ(ReadBytes(to), "content");
    EXPECT_EQ(StatOf(to).st_mode & 0777, 0640u);
    WriteBytes(from, "changed");
    EXPECT_FALSE(files.CopyNoOverwrite(from, to));
    EXPECT_EQ(ReadBytes(to), "content");
    EXPECT_EQ(
        ProblemOf([&] { files.CopyNoOverwrite(from, folder.Path() + std::string(256, 'c')); }),
        FileProblem::NameTooLong);
}

// A file that only takes appends is refused with that cause, not as a folder without permission.
TEST(StdFileStore, AnAppendOnlyFileIsRefusedAsSuch) {
    TempFolder folder;
    StdFileStore files;
    const std::string file = folder.Path() + "Falke.xml";
    WriteBytes(file, "old");
    const kt::test::ImmutableGuard guard(file);
    if (!kt::test::SetAppendOnly(file, true)) {
        GTEST_SKIP() << "no append-only attribute here";
    }
    EXPECT_EQ(ProblemOf([&] { files.WriteAllAtomically(file, "new"); }), FileProblem::AppendOnly);
    kt::test::SetAppendOnly(file, false);
    EXPECT_EQ(ReadBytes(file), "old");
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"Falke.xml"});
}

// A backup copy takes its name only when it is whole: the copy is written under a temporary
// name and linked to its own, so no temporary is left and a taken name stays as it was.
TEST(StdFileStore, ABackupCopyLeavesNoTemporaryBehind) {
    TempFolder folder;
    StdFileStore files;
    const std::string from = folder.Path() + "Falke.xml";
    fs::create_directory(folder.Path() + "backup");
    const std::string to = folder.Path() + "backup/Falke.xml_140533.xml";
    WriteBytes(from, std::string(100000, 'c'));
    EXPECT_TRUE(files.CopyNoOverwrite(from, to));
    EXPECT_FALSE(files.CopyNoOverwrite(from, to));
    EXPECT_EQ(ReadBytes(to), std::string(100000, 'c'));
    EXPECT_EQ(StatOf(to).st_nlink, 1u);
    EXPECT_EQ(Names(folder.Path() + "backup"), std::vector<std::string>{"Falke.xml_140533.xml"});
}

// What killed writes left (temporary files of the pattern, last written before this process
// began) goes at the next save of that file: beside the file, and in the backup folder for its
// backups. Newer ones, other files' ones and the copy of a write in place stay.
TEST(StdFileStore, ASaveRemovesTheStaleTemporariesOfItsFile) {
    TempFolder folder;
    StdFileStore files;
    const std::string dir = folder.Path();
    fs::create_directory(dir + "backup");
    const std::vector<std::string> stale = {".Falke.xml.~0badc0de",
                                            "backup/.Falke.xml_101010.xml.~00c0ffee"};
    const std::vector<std::string> kept = {".Falke.xml.~previous", ".Other.xml.~0badc0de",
                                           ".Falke.xml.~notahex!",
                                           "backup/.Other.xml_1.xml.~0badc0de"};
    for (const std::string& name : stale) {
        WriteBytes(dir + name, "stale");
        fs::last_write_time(dir + name, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    for (const std::string& name : kept) {
        WriteBytes(dir + name, "kept");
        fs::last_write_time(dir + name, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    const std::string fresh = ".Falke.xml.~12345678";  // a write that may still be going on
    WriteBytes(dir + fresh, "fresh");

    WriteBytes(dir + "Falke.xml", "old");
    EXPECT_TRUE(files.CopyNoOverwrite(dir + "Falke.xml", dir + "backup/Falke.xml_140533.xml"));
    files.WriteAllAtomically(dir + "Falke.xml", "new");

    for (const std::string& name : stale) {
        EXPECT_FALSE(fs::exists(dir + name)) << name;
    }
    for (const std::string& name : kept) {
        EXPECT_TRUE(fs::exists(dir + name)) << name;
    }
    EXPECT_TRUE(fs::exists(dir + fresh));
}

// A write in place that is cut short (here the process is killed by the file size limit in the
// middle of it) leaves the file mixed, but the whole old content stays in the copy, which is
// found again and can be put back. While it is there, no other write in place takes its place.
TEST(StdFileStore, AWriteInPlaceCutShortLeavesItsCopyToBeFound) {
    TempFolder folder;
    const std::string target = folder.Path() + "Falke.xml";
    const std::string oldBytes(1000, 'o');
    WriteBytes(target, oldBytes);
    ASSERT_EQ(::link(target.c_str(), (folder.Path() + "Other.xml").c_str()), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        StdFileStore files;
        try {
            files.WriteAllAtomically(target, std::string(100000, 'n'));
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the write was not cut short";

    const std::string copy = folder.Path() + ".Falke.xml.~previous";
    EXPECT_NE(ReadBytes(target), oldBytes);
    EXPECT_EQ(InterruptedSaveCopy(target), copy);
    EXPECT_EQ(InterruptedSaveCopy(folder.Path() + "Other.xml"), std::nullopt);  // another name
    EXPECT_EQ(ReadBytes(copy), oldBytes);
    EXPECT_FALSE(InterruptedSaveChangedNothing(target));

    StdFileStore files;
    EXPECT_EQ(ProblemOf([&] { files.WriteAllAtomically(target, "newer"); }), FileProblem::Other);
    EXPECT_EQ(ReadBytes(copy), oldBytes);

    PutBackInterruptedSave(target);
    EXPECT_EQ(ReadBytes(target), oldBytes);
    EXPECT_EQ(ReadBytes(folder.Path() + "Other.xml"), oldBytes);
    EXPECT_EQ(InterruptedSaveCopy(target), std::nullopt);
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"Falke.xml", "Other.xml"}));
}

// The lock of a read-modify-write: a holder elsewhere makes the next writer wait a bounded time
// and then give up with its cause; once released, the lock is taken. A second lock of the same
// file in this process neither waits for itself nor releases the first.
TEST(FileLock, AWriterWaitsABoundedTimeForTheHolder) {
    TempFolder folder;
    const std::string file = folder.Path() + "Falke.xml";
    WriteBytes(file, "model");
    StdFileStore files(std::chrono::milliseconds(200));

    const int other = ::open(file.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ProblemOf([&] { files.Lock(file); }), FileProblem::Locked);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(200));
    EXPECT_LT(waited, std::chrono::seconds(5));

    // Released while a writer waits: the writer goes on.
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ::close(other);
    });
    FileLock lock = files.Lock(file);
    release.join();
    EXPECT_TRUE(lock.Held());
    {
        const FileLock again = files.Lock(file);
        EXPECT_FALSE(again.Held());
    }
    const int probe = ::open(file.c_str(), O_RDONLY);
    EXPECT_NE(::flock(probe, LOCK_EX | LOCK_NB), 0) << "the second lock released the first";
    lock.Release();
    EXPECT_EQ(::flock(probe, LOCK_EX | LOCK_NB), 0);
    ::close(probe);

    EXPECT_FALSE(files.Lock(folder.Path() + "New.xml").Held());  // nothing there to lose
}

// A save that renamed a new file over the name leaves its lock on the old file: the next writer
// locks the file the name leads to now, and does not wait for the old one.
TEST(FileLock, TheLockFollowsTheFileTheNameLeadsTo) {
    TempFolder folder;
    const std::string file = folder.Path() + "Falke.xml";
    WriteBytes(file, "old");
    const int old = ::open(file.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(old, LOCK_EX | LOCK_NB), 0);
    WriteBytes(file + ".new", "new");
    ASSERT_EQ(::rename((file + ".new").c_str(), file.c_str()), 0);

    StdFileStore files(std::chrono::milliseconds(200));
    FileLock lock = files.Lock(file);
    EXPECT_TRUE(lock.Held());
    ::close(old);
}
