// The recent-files list in the settings file: newest first, eight at most, no repeats, and a
// settings file from before the list works as it did.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestFiles.h"
#include "platform/IniFile.h"
#include "platform/RecentFiles.h"

using namespace kt;
using kt::test::DiskFileStore;
using kt::test::ReadBytes;
using kt::test::TempFolder;
using kt::test::WriteBytes;

namespace {

using Files = std::vector<std::string>;

struct RecentFixture {
    TempFolder folder;
    DiskFileStore store;
    std::string path = folder.Path() + "appl.ini";
    IniFile ini{path, store};
};

TEST(RecentFiles, AnOldSettingsFileHasNoneAndKeepsEveryKey) {
    RecentFixture f;
    const std::string old =
        "[Appl]\r\nleft=12\r\nopen=/m/Falke/Falke.xml\r\n[Kovan]\r\nmodelpath=/m/\r\n";
    WriteBytes(f.path, old);
    EXPECT_EQ(ReadRecentFiles(f.ini), Files{});
    WriteRecentFiles(f.ini, {"/m/a.xml"});
    EXPECT_EQ(ReadBytes(f.path).substr(0, old.size()), old);
    EXPECT_EQ(f.ini.ReadString("appl", "open", ""), "/m/Falke/Falke.xml");
    EXPECT_EQ(ReadRecentFiles(f.ini), Files{"/m/a.xml"});
    // No settings file at all: none, and the first write makes it.
    RecentFixture fresh;
    EXPECT_EQ(ReadRecentFiles(fresh.ini), Files{});
}

TEST(RecentFiles, NewestFirstEightAtMostAndNoRepeats) {
    Files files;
    for (int i = 1; i <= 10; ++i) {
        files = WithRecentFile(files, "/m/" + std::to_string(i) + ".xml");
    }
    EXPECT_EQ(files, (Files{"/m/10.xml", "/m/9.xml", "/m/8.xml", "/m/7.xml", "/m/6.xml", "/m/5.xml",
                            "/m/4.xml", "/m/3.xml"}));
    files = WithRecentFile(files, "/m/6.xml");
    EXPECT_EQ(files, (Files{"/m/6.xml", "/m/10.xml", "/m/9.xml", "/m/8.xml", "/m/7.xml", "/m/5.xml",
                            "/m/4.xml", "/m/3.xml"}));
    files = WithoutRecentFile(files, "/m/9.xml");
    EXPECT_EQ(files.size(), 7u);
    EXPECT_EQ(files[2], "/m/8.xml");
}

TEST(RecentFiles, PathsComeBackAsWrittenAndGapsAreSkipped) {
    RecentFixture f;
    const Files odd = {"/m/a,b/x y.xml", "/m/back\\slash.xml", "/m/\xE4nderung.xml"};
    WriteRecentFiles(f.ini, odd);
    EXPECT_EQ(ReadRecentFiles(f.ini), odd);
    // Written shorter: the slots behind the list are emptied.
    WriteRecentFiles(f.ini, {"/m/only.xml"});
    EXPECT_EQ(ReadRecentFiles(f.ini), Files{"/m/only.xml"});
    // Edited by hand: gaps, repeats and names in any case.
    WriteBytes(f.path,
               "[recentfiles]\r\nfile1=/m/a.xml\r\nFile2=\r\nFILE3=/m/a.xml\r\n"
               "File4=/m/b.xml\r\nFile9=/m/c.xml\r\n");
    EXPECT_EQ(ReadRecentFiles(f.ini), (Files{"/m/a.xml", "/m/b.xml"}));
}

}  // namespace
