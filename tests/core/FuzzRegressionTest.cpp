// Replays every input the fuzzer found (tests/data/fuzz) and the sample files through the same
// pipeline and checks as the fuzz target, so the normal test run keeps them fixed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CorePipelineCheck.h"

using namespace kt;
namespace fs = std::filesystem;

namespace {

std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string Bytes(const fs::path& path) {
    return ReadFileBytes(path.string());
}

}  // namespace

TEST(FuzzRegression, EveryFindingPassesTheChecks) {
    const std::vector<fs::path> files = FilesIn(fs::path(KT_TEST_DATA) / "fuzz");
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const check::PipelineOutcome outcome = check::CheckCorePipeline(Bytes(file));
        EXPECT_EQ(outcome.Finding, "");
    }
}

// The samples as seeds: the model file with each documentation, and each file alone.
TEST(FuzzRegression, SampleFilesPassTheChecksAndWriteBack) {
    const std::string model = Bytes(fs::path(KT_SAMPLE_DIR) / "Falke" / "Falke.xml");
    const std::string sep(check::kPartSeparator);
    for (const fs::path& doc : FilesIn(KT_DOC_DIR)) {
        SCOPED_TRACE(doc.filename().string());
        // Flags, row 5, FilterBox entry 2, then values, group, search term, second values.
        const char flags = doc.extension() == ".txt" ? check::kPlainDocumentation : 0;
        const std::string edit = std::string{flags, '\x05', '\0', '\x02'} + "1,2,3|7|rotor|4";
        const std::string input = Bytes(doc) + sep + model + sep + edit;
        const check::PipelineOutcome outcome = check::CheckCorePipeline(input);
        EXPECT_EQ(outcome.Finding, "");
        EXPECT_EQ(outcome.ProgramError, "");
        EXPECT_TRUE(outcome.RoundTripChecked);

        EXPECT_EQ(check::CheckCorePipeline(Bytes(doc)).Finding, "");
    }
    const check::PipelineOutcome alone = check::CheckCorePipeline(model);
    EXPECT_EQ(alone.Finding, "");
    EXPECT_TRUE(alone.RoundTripChecked);
}

// The write-back check applies to everything but what the writer changes by design, and it
// notices a lost, doubled, changed or reordered line.
TEST(FuzzRegression, RoundTripCheckSkipsOnlyWhatTheWriterChangesByDesign) {
    const std::string sep(check::kPartSeparator);
    struct Case {
        const char* name;
        std::string file;
        bool checked;
    };
    const std::vector<Case> cases = {
        {"plain file", "<?xml?>\n<project>\n<a>1</a>\n</project>\n", true},
        {"filter line", "<?xml?>\n<project>\n<filter>1</filter>\n</project>\n", false},
        {"faces list", "<?xml?>\n<project>\n<faces>1;2;3;4</faces>\n</project>\n", false},
        {"revision", "<?xml?>\n<project>\n<KovanRevision>5</KovanRevision>\n</project>\n", false},
        {"colour run",
         "<?xml?>\n<project>\n<a/>\n<b/>\n<ColorShape>1</ColorShape>\n<x/>\n<Color>2</Color>\n"
         "</project>\n",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const check::PipelineOutcome outcome = check::CheckCorePipeline(sep + c.file);
        EXPECT_EQ(outcome.Finding, "");
        EXPECT_EQ(outcome.RoundTripChecked, c.checked);
    }
}

TEST(FuzzRegression, WriteBackComparisonNoticesChangedLines) {
    using check::detail::WrittenBackAsRead;
    const std::vector<Text> lines = {"<a>", "x", "<b/>"};
    EXPECT_TRUE(WrittenBackAsRead("<a>\r\nx\r\n<b/>\r\n", lines, false));
    EXPECT_FALSE(WrittenBackAsRead("<a>\r\n<b/>\r\nx\r\n", lines, false));
    EXPECT_TRUE(WrittenBackAsRead("<a>\r\n<b/>\r\nx\r\n", lines, true));
    EXPECT_FALSE(WrittenBackAsRead("<a>\r\nx\r\n", lines, true));
    EXPECT_FALSE(WrittenBackAsRead("<a>\r\nx\r\nx\r\n<b/>\r\n", lines, true));
    EXPECT_FALSE(WrittenBackAsRead("<a>\r\nx\r\n<b/>", lines, true));
    EXPECT_FALSE(WrittenBackAsRead("<a>\r\ny\r\n<b/>\r\n", lines, true));
}

// Inputs beyond the fuzzer's length limit: the limits of the program end in its own errors or
// messages, never in a crash, and what is loaded is still written back as read.
TEST(FuzzRegression, InputsAtTheLimitsEndInTheProgramsOwnErrors) {
    const std::string sep(check::kPartSeparator);
    const auto elements = [](std::size_t n) {
        std::string file = "<?xml?>\n<project>\n";
        for (std::size_t i = 0; i < n; ++i) {
            file += "<e" + std::to_string(i) + " edit=\"yes\">" + std::to_string(i) + "</e" +
                    std::to_string(i) + ">\n";
        }
        return file + "</project>\n";
    };
    std::string nested = "<?xml?>\n";
    for (int i = 0; i < 40; ++i) {
        nested += "<n" + std::to_string(i) + ">\n";
    }
    for (int i = 39; i >= 0; --i) {
        nested += "</n" + std::to_string(i) + ">\n";
    }
    std::string manyEntries = "\\begin{description}\n";
    for (int i = 0; i < 720; ++i) {
        manyEntries += "\\item \\word{<e" + std::to_string(i) + ">} \\format{f} x\n";
    }
    struct Case {
        const char* name;
        std::string input;
        bool programError;
    };
    const std::vector<Case> cases = {
        {"a line past 65535 characters", sep + std::string(70000, 'x') + "<a>1</a>\n", true},
        {"more than 65535 lines", sep + std::string(65536, '\n'), true},
        {"more than 701 rows", sep + elements(700), true},
        {"the Rauch header fills the table", sep + elements(698), false},
        {"deep nesting", sep + nested, false},
        {"documentation of more than 700 entries", manyEntries + sep + elements(20), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const check::PipelineOutcome outcome = check::CheckCorePipeline(c.input);
        EXPECT_EQ(outcome.Finding, "");
        EXPECT_EQ(!outcome.ProgramError.empty(), c.programError) << outcome.ProgramError;
        EXPECT_EQ(outcome.RoundTripChecked, !c.programError);
    }
}
