// The program's file store on a real POSIX file system: a saved file stays the same file (mode,
// owner, group, extended attributes, other hard links), temporary names fit the name limit, a
// write in place that fails puts the old content back, and what must not be replaced is refused
// with its cause. Cases that need root (another owner, the immutable attribute) skip without it.

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "Immutable.h"
#include "TestFiles.h"
#include "platform/Errors.h"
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
