/*
 * Runs IniFile on real files through StdFileStore, in a temporary folder that is new for each
 * test. Put writes raw bytes as another program would, and Bytes reads them back, so the tests see
 * the exact lines and line ends and not only what IniFile reports. They cover lookup and defaults,
 * what a write leaves untouched, how failures are told, and files changed, locked or linked from
 * outside.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/StdFileStore.h"

using namespace kt;
namespace fs = std::filesystem;

namespace {

// Gives a test its own folder and the path of a settings file in it. SetUp only chooses the path;
// the file exists once a test or IniFile writes it.
class IniFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        // A random number in the name keeps test processes that run at the same time out of each
        // other's folders.
        dir_ = fs::temp_directory_path() / ("kt-ini-" + std::to_string(rd()));
        fs::create_directories(dir_);
        path_ = (dir_ / "appl.ini").string();
    }
    void TearDown() override {
        std::error_code ec;
        // One test takes all rights from the file, so they are given back before the folder is
        // removed. With the error_code overloads a missing file, the normal case in some tests,
        // throws nothing.
        fs::permissions(path_, fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }
    std::string Bytes() const {
        // Binary mode keeps "\r\n" visible on Windows as well. A file that cannot be opened gives
        // an empty string.
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the next read. Earlier content is cut off.
    void Put(const std::string& bytes) const { std::ofstream(path_, std::ios::binary) << bytes; }
    std::size_t FilesInDir() const {
        // Counts all entries, folders and links included, so a leftover temporary file shows up as
        // one too many.
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }

    fs::path dir_;
    std::string path_;
    StdFileStore files_;
};

}  // namespace

TEST_F(IniFileTest, RoundTripCreatesTheFileAndCaseFoldsNames) {
    IniFile ini(path_, files_);
    EXPECT_EQ(ini.ReadInteger("Appl", "left", 50), 50);
    EXPECT_FALSE(fs::exists(path_));  // reading creates nothing

    ini.WriteInteger("Appl", "left", -7);
    ini.WriteString("appl", "open", "C:\\Models\\Alpha\\Alpha.xml");
    ini.WriteBool("Appl", "language", false);
    ini.WriteString("Kovan", "ModelPath", "C:\\Models\\");
    ini.WriteInteger("APPL", "LEFT", 12);  // same key: its line is replaced
    // The replaced line takes the spelling of the last write, "LEFT", and keeps its place, while
    // the section header keeps the spelling it was created with. New sections follow at the end.
    EXPECT_EQ(Bytes(),
              "[Appl]\r\nLEFT=12\r\nopen=C:\\Models\\Alpha\\Alpha.xml\r\nlanguage=0\r\n"
              "[Kovan]\r\nModelPath=C:\\Models\\\r\n");

    // Each write is on disk at once: a second reader sees it.
    const IniFile other(path_, files_);
    EXPECT_EQ(other.ReadInteger("appl", "left", 50), 12);
    EXPECT_EQ(other.ReadString("Appl", "OPEN", ""), "C:\\Models\\Alpha\\Alpha.xml");
    EXPECT_FALSE(other.ReadBool("appl", "language", true));
    EXPECT_EQ(other.ReadString("kovan", "modelpath", ""), "C:\\Models\\");
    EXPECT_EQ(FilesInDir(), 1u);  // no temporary file left behind
}

TEST_F(IniFileTest, ReadingValuesAndDefaults) {
    Put("; settings\r\nstray=1\r\n[Appl]\r\n  left = 7 \r\nlanguage=0\r\nheight=abc\r\n"
        "width=12abc\r\ntop=-3\r\ninfobereich=\r\nbig=99999999999\r\nflag=5\r\n"
        "neg=-1\r\nleft=8\r\n[ListView]\nColum0=-2\n[appl]\nopen=second section\n");
    const IniFile ini(path_, files_);
    const struct {
        const char* section;
        const char* key;
        int expected;
    } ints[] = {
        {"Appl", "left", 7},           // trimmed; the first occurrence wins
        {"Appl", "top", -3},           //
        {"Appl", "height", 480},       // not a whole number
        {"Appl", "width", 480},        //
        {"Appl", "infobereich", 480},  // empty
        {"Appl", "big", 480},          // out of range
        {"Appl", "missing", 480},      //
        {"Nowhere", "left", 480},      //
        {"", "stray", 480},            // lines before the first section belong to none
        {"listview", "colum0", -2},    // LF-only lines
    };
    for (const auto& c : ints) {
        // 480 occurs nowhere in the file, so getting it back proves that the default was used.
        // "12abc" is refused as a whole and not read as 12.
        EXPECT_EQ(ini.ReadInteger(c.section, c.key, 480), c.expected) << c.section << " " << c.key;
    }
    EXPECT_FALSE(ini.ReadBool("Appl", "language", true));
    // Any number other than 0 counts as true, here 5 and -1.
    EXPECT_TRUE(ini.ReadBool("Appl", "flag", false));
    EXPECT_TRUE(ini.ReadBool("Appl", "neg", false));
    EXPECT_TRUE(ini.ReadBool("Appl", "height", true));  // "abc" gives the default
    EXPECT_FALSE(ini.ReadBool("Appl", "height", false));
    // A key with nothing after "=" exists, so its text is empty and not the default; read as an
    // integer above, the same key did give the default.
    EXPECT_EQ(ini.ReadString("Appl", "infobereich", "d"), "");
    EXPECT_EQ(ini.ReadString("appl", "open", "d"), "d");  // only the first "Appl" section counts

    const IniFile missing((dir_ / "none.ini").string(), files_);
    EXPECT_EQ(missing.ReadString("Appl", "open", "dflt"), "dflt");
    EXPECT_TRUE(missing.ReadBool("Appl", "language", true));
}

TEST_F(IniFileTest, WritesKeepOtherLines) {
    Put("; my notes\r\n[Appl]\r\nleft=1\r\n\r\n[ListView]\r\nColum0=270\r\nColum0=999\r\n"
        "\r\n[appl]\r\nopen=x\r\n");
    IniFile ini(path_, files_);
    ini.WriteInteger("appl", "top", 2);         // new key: end of the first matching section
    ini.WriteInteger("ListView", "Colum0", 5);  // the first occurrence is replaced
    ini.WriteInteger("FilterView", "Colum1", 201);
    // The new key goes behind the last filled line of its section, before the blank line that
    // separates it from the next. The comment, the second Colum0 and the second "[appl]" stay as
    // they were, and the unknown section is appended.
    EXPECT_EQ(Bytes(),
              "; my notes\r\n[Appl]\r\nleft=1\r\ntop=2\r\n\r\n[ListView]\r\nColum0=5\r\n"
              "Colum0=999\r\n\r\n[appl]\r\nopen=x\r\n[FilterView]\r\nColum1=201\r\n");
}

TEST_F(IniFileTest, LineBreaksInAValueAddNoLines) {
    IniFile ini(path_, files_);
    // Written as it stands, this value would open a section of its own, and the read of Kovan
    // below would find a path there. Each CR and each LF becomes one blank, so "\r\n" leaves two.
    ini.WriteString("appl", "open", "a.xml\r\n[Kovan]\r\nmodelpath=/evil/");
    ini.WriteString("Appl", "left", "1\n2");
    ini.WriteString("Appl", "top", "3\r4");
    EXPECT_EQ(ini.ReadString("Kovan", "modelpath", "none"), "none");
    EXPECT_EQ(ini.ReadString("Appl", "open", ""), "a.xml  [Kovan]  modelpath=/evil/");
    EXPECT_EQ(ini.ReadString("Appl", "left", ""), "1 2");
    EXPECT_EQ(ini.ReadString("Appl", "top", ""), "3 4");
    EXPECT_EQ(Bytes(),
              "[appl]\r\nopen=a.xml  [Kovan]  modelpath=/evil/\r\nleft=1 2\r\ntop=3 4\r\n");
}

TEST_F(IniFileTest, WriteFailureNamesTheFile) {
    const std::string inMissingFolder = (dir_ / "no-such-folder" / "appl.ini").string();
    const std::string aFolder = dir_.string();
    // Neither path can be written: IniFile does not create the missing folder, and the other path
    // is itself a folder.
    for (const std::string& path : {inMissingFolder, aFolder}) {
        IniFile ini(path, files_);
        try {
            ini.WriteInteger("Appl", "left", 1);
            ADD_FAILURE() << "no error for " << path;
        } catch (const InOutError& e) {
            // Without a call to SetGermanUi the message is the German one, with the full path in
            // it.
            EXPECT_EQ(std::string(e.what()), "In " + path + " kann nicht geschrieben werden");
        }
    }
    EXPECT_EQ(FilesInDir(), 0u);
}

// The handlers of one closing write several keys; a file that cannot be written is told once
// there, in the interface language. Outside such a piece of work every failure is told.
TEST_F(IniFileTest, AWriteFailureIsToldOnceInTheInterfaceLanguage) {
    fs::create_directory(path_);  // a folder where the file should be
    IniFile ini(path_, files_);
    ini.SetGermanUi(false);
    EXPECT_THROW(ini.WriteInteger("Appl", "left", 1), InOutError);
    for (int round = 0; round < 2; ++round) {
        // While this object lives, the first failed write throws and the later ones stay silent.
        // The second round makes a new object and is told again, so the count belongs to the
        // object and not to the file.
        const IniFile::OneReport closing(ini);
        int told = 0;
        for (int i = 0; i < 4; ++i) {
            try {
                ini.WriteInteger("Appl", "left", i);
            } catch (const InOutError& e) {
                ++told;
                EXPECT_EQ(std::string(e.what()), path_ + " cannot be written");
            }
        }
        EXPECT_EQ(told, 1);
    }
    // The last OneReport is gone by now, so a failure throws again.
    EXPECT_THROW(ini.WriteInteger("Appl", "left", 8), InOutError);
}

// The lines are kept between reads and writes, but a change that another program makes to the
// file is read.
TEST_F(IniFileTest, AChangeByAnotherProgramIsRead) {
    Put("[Appl]\r\nleft=1\r\n");
    IniFile ini(path_, files_);
    EXPECT_EQ(ini.ReadInteger("Appl", "left", 50), 1);
    ini.WriteInteger("Appl", "top", 2);
    Put("[Appl]\r\nleft=3\r\ntop=2\r\nwidth=4\r\n");
    // The value must come from the new file, not from the lines remembered since the write of top.
    EXPECT_EQ(ini.ReadInteger("Appl", "left", 50), 3);
    ini.WriteInteger("Appl", "height", 5);
    // The write builds on the other program's lines: with the remembered ones, left would be back
    // at 1 and width lost.
    EXPECT_EQ(Bytes(), "[Appl]\r\nleft=3\r\ntop=2\r\nwidth=4\r\nheight=5\r\n");
}

TEST_F(IniFileTest, UnreadableFileIsNotOverwritten) {
    Put("[Appl]\r\nleft=1\r\n");
    fs::permissions(path_, fs::perms::none);
    // An administrator such as root can read the file in spite of its permissions, and then there
    // is nothing to test.
    if (std::ifstream(path_).is_open()) {
        GTEST_SKIP() << "permissions do not keep this user from reading";
    }
    IniFile ini(path_, files_);
    EXPECT_EQ(ini.ReadInteger("Appl", "left", 50), 50);
    // Reading falls back to the default, but a write must fail: taking the file for empty would
    // replace it with top alone and lose left.
    EXPECT_THROW(ini.WriteInteger("Appl", "top", 2), InOutError);
    // Needed before Bytes, which could not open the file either.
    fs::permissions(path_, fs::perms::owner_all);
    EXPECT_EQ(Bytes(), "[Appl]\r\nleft=1\r\n");
}

#ifndef _WIN32  // symbolic links need privileges on Windows; POSIX keeps them
TEST_F(IniFileTest, ALinkedSettingsFileStaysALink) {
    const std::string real = (dir_ / "real.ini").string();
    std::ofstream(real, std::ios::binary) << "[Appl]\r\nleft=1\r\n";
    // The relative target is resolved from the link's own folder, so it means the file written
    // above.
    fs::create_symlink("real.ini", path_);
    IniFile ini(path_, files_);
    ini.WriteInteger("Appl", "top", 2);
    // A new file simply renamed onto path_ would take the link's place and leave the real file
    // without the change.
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(Bytes(), "[Appl]\r\nleft=1\r\ntop=2\r\n");
    EXPECT_EQ(FilesInDir(), 2u);  // the link and its file, no temporary file left
}
#endif
