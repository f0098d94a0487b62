#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "platform/Errors.h"

using namespace kt;

namespace {

struct ParseCase {
    const char* Name;
    std::vector<std::string> Args;
    Command Kind;
    std::vector<std::string> Operands;
    std::optional<bool> GermanUi;
    std::string Png = "";
};

class ParseCommandLineTest : public ::testing::TestWithParam<ParseCase> {};

}  // namespace

TEST_P(ParseCommandLineTest, CommandOperandsAndLanguage) {
    const ParseCase& c = GetParam();
    const CommandLine parsed = ParseCommandLine(c.Args);
    EXPECT_EQ(parsed.Kind, c.Kind) << parsed.Problem;
    EXPECT_EQ(parsed.Operands, c.Operands);
    EXPECT_EQ(parsed.GermanUi, c.GermanUi);
    EXPECT_EQ(parsed.Png, c.Png);
    EXPECT_EQ(parsed.Kind == Command::Usage, !parsed.Problem.empty());
}

// The window keeps the editor's rule (the second argument "en", "e" or "n" means English, any
// argument at all otherwise German); batch commands take English from a last "en" only.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, ParseCommandLineTest,
    ::testing::Values(
        ParseCase{"NoArgumentsWindowLanguageFromSettings", {}, Command::Window, {}, std::nullopt},
        ParseCase{"WindowFile", {"a.xml"}, Command::Window, {"a.xml"}, true},
        ParseCase{"WindowFileEn", {"a.xml", "en"}, Command::Window, {"a.xml", "en"}, false},
        ParseCase{"WindowFileE", {"a.xml", "e"}, Command::Window, {"a.xml", "e"}, false},
        ParseCase{
            "WindowFileUpperEnIsGerman", {"a.xml", "EN"}, Command::Window, {"a.xml", "EN"}, true},
        ParseCase{"WindowEmptyFileN", {"", "n"}, Command::Window, {"", "n"}, false},
        ParseCase{"WindowModelList", {"Alpha,xyz"}, Command::Window, {"Alpha,xyz"}, true},
        ParseCase{
            "WindowFileAfterSeparator", {"--", "--odd.xml"}, Command::Window, {"--odd.xml"}, true},
        ParseCase{"WindowTooManyArguments", {"a", "b", "c"}, Command::Usage, {}, std::nullopt},
        ParseCase{
            "UnknownOptionIsUsage", {"--chek", "model.xml"}, Command::Usage, {}, std::nullopt},
        ParseCase{
            "UnknownOptionAfterFileIsUsage", {"a.xml", "--x"}, Command::Usage, {}, std::nullopt},
        ParseCase{"SingleDashIsAFile", {"-a.xml"}, Command::Window, {"-a.xml"}, true},
        ParseCase{"Help", {"--help"}, Command::Help, {}, std::nullopt},
        ParseCase{"ShortHelp", {"-h"}, Command::Help, {}, std::nullopt},
        ParseCase{"Dump", {"--dump", "a.xml"}, Command::Dump, {"a.xml"}, true},
        ParseCase{"DumpEn", {"--dump", "a.xml", "en"}, Command::Dump, {"a.xml"}, false},
        ParseCase{"DumpAFileNamedEn", {"--dump", "en"}, Command::Dump, {"en"}, true},
        ParseCase{"DumpEIsNoLanguage", {"--dump", "a.xml", "e"}, Command::Usage, {}, std::nullopt},
        ParseCase{"DumpWithoutFile", {"--dump"}, Command::Usage, {}, std::nullopt},
        ParseCase{"DumpDashFile", {"--dump", "--", "--x.xml"}, Command::Dump, {"--x.xml"}, true},
        ParseCase{
            "NormaliseEn", {"--normalise", "b.xml", "en"}, Command::Normalise, {"b.xml"}, false},
        ParseCase{"Catalogue", {"--catalogue"}, Command::Catalogue, {}, true},
        ParseCase{"CatalogueEn", {"--catalogue", "en"}, Command::Catalogue, {}, false},
        ParseCase{"CatalogueWithFile", {"--catalogue", "x"}, Command::Usage, {}, std::nullopt},
        ParseCase{"ScreenshotNoFile",
                  {"--screenshot", "p.png"},
                  Command::Screenshot,
                  {},
                  std::nullopt,
                  "p.png"},
        ParseCase{"ScreenshotFileEn",
                  {"--screenshot", "p.png", "a.xml", "en"},
                  Command::Screenshot,
                  {"a.xml", "en"},
                  false,
                  "p.png"},
        ParseCase{"ScreenshotWithoutPng", {"--screenshot"}, Command::Usage, {}, std::nullopt}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.Name); });

TEST(ResolveStartArgument, ExistingFilesAreFilesAndOtherArgumentsModelNames) {
    const std::set<std::string> existing = {"model.xml", "C:\\M\\a,b.xml", "dir/with,comma.xml"};
    const auto exists = [&](const std::string& p) { return existing.count(p) > 0; };
    struct Case {
        std::string Argument;
        bool Linux;
        std::string Path;
        std::string Model;
    };
    const Case cases[] = {
        // An existing file is that file, whatever it holds.
        {"model.xml", true, "model.xml", ""},
        {"C:\\M\\a,b.xml", false, "C:\\M\\a,b.xml", ""},
        {"dir/with,comma.xml", true, "dir/with,comma.xml", ""},
        // Everything else by the model-name rules.
        {"Alpha", false, "D:\\Models\\Alpha\\Alpha.xml", "Alpha"},
        {"Alpha,xyz", false, "D:\\Models\\Alpha\\Alpha.xml", "Alpha"},
        {"Alpha", true, "D:/Models/Alpha/Alpha.xml", "Alpha"},
        {"C:/x/y.xml", false, "C:\\x\\y.xml", "C:/x/y.xml"},
        {"/home/u/m/", true, "/home/u/m", "/home/u/m/"},
        {"missing.xml", true, "D:/Models/missing.xml/missing.xml.xml", "missing.xml"},
    };
    for (const Case& c : cases) {
        const StartFile f = ResolveStartArgument(c.Argument, "D:\\Models\\", c.Linux, exists);
        EXPECT_EQ(f.Path, c.Path) << c.Argument;
        EXPECT_EQ(f.ModelName, c.Model) << c.Argument;
    }
    EXPECT_THROW(ResolveStartArgument(std::string(70000, 'a'), "", true, exists), RangeError);
}

TEST(ModelFolderOf, TheFolderAboveTheModelsFolder) {
    EXPECT_EQ(ModelFolderOf("/home/u/Models/Alpha/Alpha.xml"), "/home/u/Models/");
    EXPECT_EQ(ModelFolderOf("C:\\Models\\Alpha\\Alpha.xml"), "C:\\Models\\");
}
