// The window's command line: which operands the parser hands to the window, and which file the
// window opens for its first argument (an existing file as itself, otherwise a model name).

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "platform/Errors.h"
#include "table/LoadDocument.h"

using namespace kt;

namespace {

struct ParseCase {
    const char* Name;
    std::vector<std::string> Args;
    Command Kind;
    std::vector<std::string> Operands;
    std::optional<bool> GermanUi;
    std::string Png;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.Name;
}

class WindowCommandLine : public ::testing::TestWithParam<ParseCase> {};

TEST_P(WindowCommandLine, HandsTheWindowItsArgumentsWhole) {
    const ParseCase& c = GetParam();
    const CommandLine line = ParseCommandLine(c.Args);
    EXPECT_EQ(line.Kind, c.Kind) << line.Problem;
    EXPECT_EQ(line.Operands, c.Operands);
    EXPECT_EQ(line.GermanUi, c.GermanUi);
    EXPECT_EQ(line.Png, c.Png);
}

const ParseCase kParseCases[] = {
    {"NoArguments", {}, Command::Window, {}, std::nullopt, ""},
    {"FileInTheCurrentFolder", {"model.xml"}, Command::Window, {"model.xml"}, true, ""},
    {"FileAndEnglish", {"model.xml", "en"}, Command::Window, {"model.xml", "en"}, false, ""},
    {"CommaInTheFolder", {"/m/a,b/x.xml"}, Command::Window, {"/m/a,b/x.xml"}, true, ""},
    {"BackslashInTheName", {"/m/a\\b.xml"}, Command::Window, {"/m/a\\b.xml"}, true, ""},
    {"DashedNameAfterSeparator", {"--", "--x.xml"}, Command::Window, {"--x.xml"}, true, ""},
    {"ScreenshotOfAFile",
     {"--screenshot", "s.png", "model.xml"},
     Command::Screenshot,
     {"model.xml"},
     true,
     "s.png"},
    {"ScreenshotOfACommaPathInEnglish",
     {"--screenshot", "s.png", "/m/a,b/x.xml", "en"},
     Command::Screenshot,
     {"/m/a,b/x.xml", "en"},
     false,
     "s.png"},
    {"UnknownOption", {"--bogus"}, Command::Usage, {}, std::nullopt, ""},
    {"ThreeArguments", {"a", "b", "c"}, Command::Usage, {}, std::nullopt, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, WindowCommandLine, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.Name); });

struct StartCase {
    const char* Name;
    std::string Argument;
    Text ModelPath;
    bool Linux;
    std::string Path;  // the file opened
    Text Model;        // the model name it was made from, "" for a file named as such
};

// The files that exist in these cases.
const std::set<std::string> kExisting = {
    "model.xml",  "sub/model.xml", "/m/a,b/x.xml", "/m/a\\b.xml", "C:\\Models\\Alpha\\Alpha.xml",
    "Alpha,beta",
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.Name;
}

class StartArgument : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartArgument, NamesTheFileToOpen) {
    const StartCase& c = GetParam();
    const StartFile start = ResolveStartArgument(
        c.Argument, c.ModelPath, c.Linux, [](const std::string& p) { return kExisting.count(p); });
    EXPECT_EQ(start.Path, c.Path);
    EXPECT_EQ(start.ModelName, c.Model);
}

const StartCase kStartCases[] = {
    // An existing file is that file, whatever characters its name holds.
    {"FileWithoutFolder", "model.xml", "/models/", true, "model.xml", ""},
    {"RelativeFile", "sub/model.xml", "/models/", true, "sub/model.xml", ""},
    {"CommaInAFolder", "/m/a,b/x.xml", "/models/", true, "/m/a,b/x.xml", ""},
    {"BackslashInAName", "/m/a\\b.xml", "/models/", true, "/m/a\\b.xml", ""},
    {"ExistingFileThatLooksLikeAModelList", "Alpha,beta", "/models/", true, "Alpha,beta", ""},
    // Anything else follows the model-name rules.
    {"ModelName", "Alpha", "/models/", true, "/models/Alpha/Alpha.xml", "Alpha"},
    {"ModelList", "Alpha,xyz", "/models/", true, "/models/Alpha/Alpha.xml", "Alpha"},
    {"WindowsModelFolder", "Alpha", "D:\\Models\\", false, "D:\\Models\\Alpha\\Alpha.xml", "Alpha"},
    {"MissingPath", "/m/none.xml", "/models/", true, "/m/none.xml", "/m/none.xml"},
    {"MissingPathWithComma", "/m/x,y/none.xml", "/models/", true, "/m/x", "/m/x"},
    {"WindowsPathOnLinux", "C:\\/m\\x.xml", "", true, "C:/m/x.xml", "C:\\/m\\x.xml"},
    {"LinuxFolderLosesItsLastSlash", "/m/none/", "", true, "/m/none", "/m/none/"},
    {"LinuxPathOnWindows", "D:/m/x.xml", "", false, "D:\\m\\x.xml", "D:/m/x.xml"},
};

INSTANTIATE_TEST_SUITE_P(Cases, StartArgument, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(StartArgumentLimits, ALinuxPathOfMoreThan65535CharactersIsARangeError) {
    const auto none = [](const std::string&) { return false; };
    EXPECT_THROW(ResolveStartArgument("/" + std::string(70000, 'x'), "", true, none), RangeError);
}

// The folder of the open file is where its material files are and what the folder button
// shows: folder and name put together give the path back, whatever characters the name holds.
TEST(OpenPathParts, FolderAndNameMakeThePath) {
    const struct {
        Text Path;
        Text Name;
        Text Folder;
    } cases[] = {
        {"/home/u/Models/Falke/Falke.xml", "Falke.xml", "/home/u/Models/Falke/"},
        {"D:/x/m.xml", "m.xml", "D:/x/"},
#ifdef _WIN32
        {"C:\\Models\\Alpha\\Alpha.xml", "Alpha.xml", "C:\\Models\\Alpha\\"},
        {"C:m.xml", "m.xml", "C:"},
#else
        // Only "/" separates folders here.
        {"C:\\Models\\Alpha\\Alpha.xml", "C:\\Models\\Alpha\\Alpha.xml", ""},
        {"back\\slash.xml", "back\\slash.xml", ""},
        {"a:b.xml", "a:b.xml", ""},
#endif
        {"m.xml", "m.xml", ""},
#ifdef _WIN32
        // Windows names end at any "\\", "/" or ":", whichever comes last.
        {"C:/Models\\Alpha\\Alpha.xml", "Alpha.xml", "C:/Models\\Alpha\\"},
        {"/m/back\\slash.xml", "slash.xml", "/m/back\\"},
        {"/m/a:b.xml", "b.xml", "/m/a:"},
#else
        // Linux names may hold "\\" and ":".
        {"/m/back\\slash.xml", "back\\slash.xml", "/m/"},
        {"/m/a:b/c:d.xml", "c:d.xml", "/m/a:b/"},
#endif
        // The name is taken from the end, not from where it first occurs.
        {"/m/Falke.xml-old/Falke.xml", "Falke.xml", "/m/Falke.xml-old/"},
        {"/m/" + std::string(60, 'n') + ".xml", std::string(60, 'n') + ".xml", "/m/"},
    };
    for (const auto& c : cases) {
        const OpenPathParts parts = SplitOpenPath(c.Path);
        EXPECT_EQ(parts.FileName, c.Name) << c.Path;
        EXPECT_EQ(parts.FolderPath, c.Folder) << c.Path;
    }
}

TEST(ModelFolder, IsTheFolderAboveTheFoundFilesFolder) {
    EXPECT_EQ(ModelFolderOf("/home/u/Models/Falke/Falke.xml"), "/home/u/Models/");
    EXPECT_EQ(ModelFolderOf("C:\\Models\\Alpha\\Alpha.xml"), "C:\\Models\\");
}

}  // namespace
