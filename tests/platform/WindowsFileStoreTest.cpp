// The program's file store on Windows: names beyond the local code page reach the system whole,
// a saved file keeps its attributes, and what must not be replaced (a write-protected file, a
// folder, a file that another handle holds without sharing) is refused and left as it was.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "platform/Errors.h"
#include "platform/FileIdentity.h"
#include "platform/LineReader.h"
#include "platform/StdFileStore.h"
#include "platform/SystemPath.h"

using namespace kt;
using kt::test::TempFolder;
namespace fs = std::filesystem;

namespace {

// The tests call the wide Win32 functions themselves, so they see the name as the system holds it
// and not as the store reports it.
std::wstring W(const std::string& path) {
    return WideFromUtf8(path);
}

// Writes the starting file with plain Win32 calls, so the setup does not depend on the store under
// test. It returns void because ASSERT_NE needs that; a failed assertion leaves only this helper,
// and the calling test runs on.
void Put(const std::string& path, const std::string& bytes) {
    const HANDLE h = ::CreateFileW(W(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
    // WriteFile requires this count when no OVERLAPPED structure is passed.
    DWORD written = 0;
    ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(h);
}

// Lists hidden names too, so a leftover temporary file would appear as a second entry. The
// iterator's order is unspecified; callers compare against a single name, where order cannot
// matter.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(SystemPath(folder))) {
        names.push_back(PathText(e.path().filename()));
    }
    return names;
}

TEST(WidePaths, NamesBeyondTheCodePageReachTheSystemWhole) {
    const TempFolder folder;
    StdFileStore files;
    // UTF-8 inside the program; German, Greek and Chinese letters, and a character beyond the
    // 16-bit plane (a surrogate pair in UTF-16).
    for (const std::string name :
         {"Gr\xC3\xB6\xC3\x9F"
          "e.xml",
          "\xCE\xA9mega.xml", "\xE6\xA8\xA1\xE5\x9E\x8B.xml", "note \xF0\x9F\x9A\x81.xml"}) {
        const std::string path = folder.Path() + name;
        files.WriteAllAtomically(path, "<project/>\r\n");
        // Asks the system directly: if the store garbled a name the same way when writing and when
        // looking it up, its own Exists would still agree.
        EXPECT_NE(::GetFileAttributesW(W(path).c_str()), INVALID_FILE_ATTRIBUTES) << name;
        EXPECT_TRUE(files.Exists(path)) << name;
        EXPECT_TRUE(FileExists(path)) << name;
        EXPECT_EQ(ReadFileBytes(path), "<project/>\r\n") << name;
        EXPECT_TRUE(StatIdentity(path).has_value()) << name;
        EXPECT_TRUE(files.CopyNoOverwrite(path, path + ".copy")) << name;
        EXPECT_EQ(ReadFileBytes(path + ".copy"), "<project/>\r\n") << name;
        EXPECT_EQ(PathText(SystemPath(path)), path);
    }
    // Neither level exists yet, so MakeFolder has to create the parent as well. The forward slash
    // given here must lead to the same folder as the backslash below.
    const std::string sub = folder.Path() + "Ordner \xC3\x9F/unten";
    EXPECT_TRUE(files.MakeFolder(sub));
    EXPECT_NE(::GetFileAttributesW((W(folder.Path()) + L"Ordner \u00DF\\unten").c_str()),
              INVALID_FILE_ATTRIBUTES);
}

TEST(WidePaths, BytesThatAreNoUtf8AreReadAsWindows1252) {
    const TempFolder folder;
    StdFileStore files;
    // The byte F6 can never occur in UTF-8, so the fallback applies. The literal is split before
    // the e, which is a hex digit and would otherwise be taken into the escape \xDF.
    files.WriteAllAtomically(folder.Path() +
                                 "gr\xF6\xDF"
                                 "e.xml",
                             "x");
    EXPECT_NE(::GetFileAttributesW((W(folder.Path()) + L"gr\u00F6\u00DFe.xml").c_str()),
              INVALID_FILE_ATTRIBUTES);
    // A lone 80 is a UTF-8 continuation byte without a lead. This case tells Windows-1252 from
    // Latin-1, which agree on F6 and DF but not on 80.
    EXPECT_EQ(Utf8FromWide(WideFromUtf8("\x80")), "\xE2\x82\xAC");  // the euro sign
}

TEST(WindowsFileStore, ASavedFileKeepsItsAttributes) {
    const DWORD kept[] = {FILE_ATTRIBUTE_ARCHIVE, FILE_ATTRIBUTE_HIDDEN,
                          FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE};
    for (const DWORD attributes : kept) {
        // A fresh folder for each case, so no attributes carry over from the one before.
        const TempFolder folder;
        const std::string path = folder.Path() + "Falke.xml";
        Put(path, "old");
        ASSERT_TRUE(::SetFileAttributesW(W(path).c_str(), attributes));
        StdFileStore files;
        files.WriteAllAtomically(path, "new");
        EXPECT_EQ(ReadFileBytes(path), "new") << attributes;
        const DWORD now = ::GetFileAttributesW(W(path).c_str());
        // The archive bit is left out on both sides because Windows sets it by itself when a file
        // is written. Hidden, system and archive are 0x26 together, so 0x6 is expected; archive
        // alone expects 0, meaning that saving must not hide a visible file.
        EXPECT_EQ(now & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
                  attributes & ~FILE_ATTRIBUTE_ARCHIVE)
            << attributes;
        EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"Falke.xml"}) << attributes;
    }
}

TEST(WindowsFileStore, ANewFileIsCreatedWithoutLeftovers) {
    const TempFolder folder;
    StdFileStore files;
    files.WriteAllAtomically(folder.Path() + "neu.xml", "bytes");
    EXPECT_EQ(ReadFileBytes(folder.Path() + "neu.xml"), "bytes");
    // A missing file fails here too: INVALID_FILE_ATTRIBUTES has all bits set, so the hidden bit
    // would remain after the mask.
    EXPECT_EQ(::GetFileAttributesW(W(folder.Path() + "neu.xml").c_str()) & FILE_ATTRIBUTE_HIDDEN,
              0u);
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"neu.xml"});
}

// A file that another handle holds is refused with the system's reason and keeps its bytes;
// no temporary file stays behind. Reading without sharing the write is enough to refuse.
TEST(WindowsFileStore, AFileHeldWithoutSharingIsReportedNotOverwritten) {
    // Share mode 0 shuts out every other open for reading, writing or deleting; FILE_SHARE_READ
    // still lets others read, but neither write nor delete.
    for (const DWORD share : {DWORD{0}, DWORD{FILE_SHARE_READ}}) {
        const TempFolder folder;
        const std::string path = folder.Path() + "Falke.xml";
        Put(path, "old");
        const HANDLE held = ::CreateFileW(W(path).c_str(), GENERIC_READ, share, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        StdFileStore files;
        try {
            files.WriteAllAtomically(path, "new");
            ADD_FAILURE() << "a held file was written over (share " << share << ")";
        } catch (const FileError& e) {
            EXPECT_STRNE(e.what(), "") << share;
        }
        ::CloseHandle(held);
        // Read only after the handle is closed, since with share mode 0 this open would be refused
        // as well.
        EXPECT_EQ(ReadFileBytes(path), "old") << share;
        EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"Falke.xml"}) << share;
    }
}

TEST(WindowsFileStore, WhatMustNotBeReplacedIsRefusedWithItsCause) {
    const TempFolder folder;
    StdFileStore files;
    const std::string locked = folder.Path() + "locked.xml";
    Put(locked, "old");
    // Set after Put, which needs write access. The attribute is cleared again once the bytes are
    // checked, because DeleteFile refuses a read-only file.
    ASSERT_TRUE(::SetFileAttributesW(W(locked).c_str(), FILE_ATTRIBUTE_READONLY));
    try {
        files.WriteAllAtomically(locked, "new");
        ADD_FAILURE() << "a read-only file was written over";
    } catch (const FileError& e) {
        EXPECT_EQ(e.Problem(), FileProblem::NotWritable);
    }
    EXPECT_EQ(ReadFileBytes(locked), "old");
    ::SetFileAttributesW(W(locked).c_str(), FILE_ATTRIBUTE_NORMAL);

    ASSERT_TRUE(files.MakeFolder(folder.Path() + "folder.xml"));
    try {
        files.WriteAllAtomically(folder.Path() + "folder.xml", "new");
        ADD_FAILURE() << "a folder was written over";
    } catch (const FileError& e) {
        EXPECT_EQ(e.Problem(), FileProblem::IsFolder);
    }

    // An existing target is an ordinary answer, false, and not an exception; the target must keep
    // its own bytes.
    Put(folder.Path() + "copy.xml", "kept");
    EXPECT_FALSE(files.CopyNoOverwrite(locked, folder.Path() + "copy.xml"));
    EXPECT_EQ(ReadFileBytes(folder.Path() + "copy.xml"), "kept");
    // A file stands where the parent folder would have to be, so this request can't be met and
    // must throw.
    EXPECT_THROW(files.MakeFolder(locked + "/sub"), FileError);
}

}  // namespace
