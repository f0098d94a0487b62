/*
 * Feeds a sample model, mostly with a line or two changed, through the model checker and compares
 * what it reports. The tests load the documentation, edit the sample's lines and reduce the
 * findings to line, kind and error flag, or to the message text. They lean on the unedited sample
 * giving no finding, so that whatever turns up comes from the edit. Further tests set the
 * checker's rows beside the table that the open command loads, and a plan shared by several files
 * beside a separate check of each.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>

#include "RecordingSink.h"
#include "catalogue/Catalogue.h"
#include "platform/LineReader.h"
#include "platform/Ttunit.h"
#include "table/LoadDocument.h"
#include "tools/ModelCheck.h"
#include "tools/ModelRows.h"

using namespace kt;
using kt::test::RecordingSink;

namespace {

const std::string kProgram = std::string(KT_TEST_DATA) + "/modelcheck/program/";
const std::string kModel = std::string(KT_TEST_DATA) + "/modelcheck/model.xml";

// EXPECT_TRUE records a failed load and carries on, so a caller can then work with an incomplete
// catalogue and add follow-up failures of its own. The item texts and whatever reached the sink
// are dropped.
Catalogue Documentation(bool german, const std::string& folder = kProgram) {
    Catalogue c;
    std::vector<Text> items;
    RecordingSink sink;
    EXPECT_TRUE(LoadDocumentation(folder, LanguageOf(german), c, items, sink));
    return c;
}

// A finding as the tests compare it: line, kind, error or not.
using Seen = std::tuple<std::uint32_t, std::string, bool>;

// Findings stay in the order CheckModelLines returns them and whole vectors are compared, so an
// extra, a lacking or a swapped finding fails the test. The message text is left out; MessageAt
// covers that.
std::vector<Seen> Check(const std::vector<Text>& lines, bool german = true) {
    const Catalogue c = Documentation(german);
    std::vector<Seen> seen;
    for (const Finding& f : CheckModelLines(lines, c, FormatHints(c), LanguageOf(german))) {
        seen.emplace_back(f.Line, f.Kind, f.Level == Severity::Error);
    }
    return seen;
}

// Reads the file again on each call, so an edit made by With stays in its own copy.
std::vector<Text> Model() {
    return ReadTextFileLines(kModel);
}

// The model with line n (from 1) replaced by the given lines.
std::vector<Text> With(std::size_t n, std::vector<Text> replacement) {
    std::vector<Text> lines = Model();
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(n - 1));
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(n - 1), replacement.begin(),
                 replacement.end());
    return lines;
}

// Returns the first finding on the line, which matters where a line has several. If there is none,
// "(none)" makes the comparison fail with a readable text.
Text MessageAt(const std::vector<Text>& lines, std::uint32_t line, bool german) {
    const Catalogue c = Documentation(german);
    for (const Finding& f : CheckModelLines(lines, c, FormatHints(c), LanguageOf(german))) {
        if (f.Line == line) {
            return f.Message;
        }
    }
    return "(none)";
}

}  // namespace

TEST(ModelCheck, TheSampleModelIsClean) {
    EXPECT_EQ(Check(Model(), true), std::vector<Seen>{});
    EXPECT_EQ(Check(Model(), false), std::vector<Seen>{});
}

TEST(ModelCheck, EachKindOfFindingAtItsLine) {
    const bool error = true;
    const bool warning = false;
    struct Case {
        const char* Name;
        std::vector<Text> Lines;
        std::vector<Seen> Expected;
    };
    const Case cases[] = {
        {"one-line element closed by another name",
         With(9, {"<Mass edit=\"yes\" group=\"0\">0.82</Mas>"}),
         {{9, "closing-tag", error}}},
        {"too few parts",
         With(10, {"<Offset edit=\"yes\">0,-0.05</Offset>"}),
         {{10, "format-parts", error}}},
        {"too many parts",
         With(10, {"<Offset edit=\"yes\">0,1,2,3</Offset>"}),
         {{10, "format-parts", error}}},
        {"no decimal number",
         With(12, {"<Pitch edit=\"yes\">-3,1.1.1</Pitch>"}),
         {{12, "format-number", error}}},
        {"no integer",
         With(11, {"<Blades edit=\"yes\">2.5</Blades>"}),
         {{11, "format-integer", error}}},
        {"empty number",
         With(22, {"  <Radius edit=\"yes\"></Radius>"}),
         {{22, "format-empty", error}}},
        {"undocumented element, and the documented one it replaced is missing",
         With(24, {"<TipLos edit=\"yes\">0.03</TipLos>"}),
         {{24, "unknown-element", warning}, {24, "missing-element", warning}}},
        {"the same element twice among one element's children",
         With(18, {"  <Radius edit=\"yes\">0.36</Radius>", "  <Radius edit=\"yes\">0.37</Radius>"}),
         {{19, "duplicate-element", warning}}},
        {"missing element, on the line of the element it would follow",
         With(24, {}),
         {{22, "missing-element", warning}}},
        {"tag error",
         With(9, {"<Mass edit=\"yes\" group=\"0\">0.82</Mass>", "stray > text"}),
         {{10, "tag", error}}},
        {"closing tag of another element; the element stays open to the end",
         With(23, {"</TailRotr>"}),
         {{23, "nesting", error}, {32, "nesting", error}, {32, "unclosed", error}}},
        {"root never closed", With(32, {}), {{31, "unclosed", error}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Check(c.Lines), c.Expected) << c.Name;
    }
}

// The counterpart of the duplicate Radius above: here names occur more than once among the
// children of one element, and the checker must stay silent.
TEST(ModelCheck, RepeatsByDesignAndFaceBlocksAreNoDuplicates) {
    // The model holds two colour runs and two face blocks with an Area each.
    const std::vector<Seen> none;
    EXPECT_EQ(Check(Model()), none);
    // A second Face child of one face block is not reported either.
    EXPECT_EQ(Check(With(26, {"<Area>0.01</Area>", "<Area>0.03</Area>"})), none);
}

// The expected German texts hold single windows-1252 bytes. A hex escape takes in each hex digit
// that follows it, so the literal is split after \xDF where "ende" comes next; before a "t" no
// split is needed.
TEST(ModelCheck, TextsInTheInterfaceLanguage) {
    const std::vector<Text> nesting = With(23, {"</TailRotr>"});
    // Element paths are written as everywhere else in the batch ("project/TailRotor").
    EXPECT_EQ(MessageAt(nesting, 23, true),
              "Das schlie\xDF"
              "ende Tag </TailRotr> schlie\xDFt nicht das offene Element project/TailRotor");
    EXPECT_EQ(MessageAt(nesting, 23, false),
              "The closing tag </TailRotr> does not close the open element project/TailRotor");
    const std::vector<Text> tag = With(9, {"<Mass edit=\"yes\">0.82</Mass>", "stray > text"});
    EXPECT_EQ(MessageAt(tag, 10, true),
              "Tag-Fehler, ein \"<\" ohne \">\" oder umgekehrt: stray > text");
    EXPECT_EQ(MessageAt(tag, 10, false),
              "Tag error, a \"<\" without \">\" or the reverse: stray > text");
    EXPECT_EQ(MessageAt(With(32, {}), 31, false),
              "Elements still open at the end of the file: project");
    EXPECT_EQ(MessageAt(With(23, {"</TailRotr>"}), 32, false),
              "The closing tag </project> does not close the open element project/TailRotor");
    EXPECT_EQ(MessageAt(With(9, {"<Mass edit=\"yes\">0.82</Mas>"}), 9, false),
              "The closing tag </Mas> does not match the opening tag <Mass>");
    EXPECT_EQ(MessageAt(With(11, {"<Blades edit=\"yes\">x</Blades>"}), 11, true),
              "Blades: Der Wert \"x\" ist keine ganze Zahl (Format {i}: Ziffern, \"-\" nur vorn)");
    EXPECT_EQ(MessageAt(With(24, {}), 22, false),
              "The documented element TipLoss is missing (the editor adds it in red)");
    EXPECT_EQ(MessageAt(With(18, {"  <Radius>1</Radius>", "  <Radius>2</Radius>"}), 19, true),
              "Das Element Radius steht mehrfach in MainRotor (zuerst in Zeile 18)");
}

TEST(ModelCheck, WithoutDocumentationOnlyTheStructureIsChecked) {
    const Catalogue none;
    const std::vector<Text> lines = With(10, {"<Offset>x</Offset>", "</Wrong>"});
    std::vector<Seen> seen;
    for (const Finding& f : CheckModelLines(lines, none, FormatHints(none), Language::English)) {
        seen.emplace_back(f.Line, f.Kind, f.Level == Severity::Error);
    }
    EXPECT_EQ(seen, (std::vector<Seen>{{11, "nesting", true}}));
}

TEST(ModelCheck, AFileTheEditorRefusesIsOneErrorWhereItStops) {
    std::vector<Text> lines = {"<?xml version=\"1.0\"?>", "<project>"};
    // The names Row1 to Row800 differ, so no repeated element gets in the way. The root is left
    // open on purpose: the single finding expected below shows that no unclosed error is added
    // once the check has stopped.
    for (int i = 1; i <= 800; ++i) {
        lines.push_back("<Row" + std::to_string(i) + ">1</Row" + std::to_string(i) + ">");
    }
    const Catalogue none;
    const std::vector<Finding> found =
        CheckModelLines(lines, none, FormatHints(none), Language::English);
    ASSERT_EQ(found.size(), 1u);
    // The declaration and <project> take the first two lines, so this is the line that holds
    // Row700.
    EXPECT_EQ(found[0].Line, 702u);  // the 702nd row
    EXPECT_STREQ(found[0].Kind, "not-opened");
    EXPECT_EQ(found[0].Level, Severity::Error);
}

TEST(ModelRows, RowsKnowTheirLineElementAndPlaceInTheEditorsTable) {
    const Catalogue c = Documentation(true);
    const std::vector<Text> lines = Model();
    const ModelRows model = ReadModelRows(lines, c, Language::German);
    ASSERT_EQ(model.File.size(), model.Rows.Count());
    // The TailRotor's Position: line 21, inside project and TailRotor.
    std::size_t found = 0;
    for (std::size_t i = 0; i < model.File.size(); ++i) {
        if (model.File[i].Line == 21) {
            found = i;
        }
    }
    EXPECT_EQ(model.File[found].Name, "Position");
    EXPECT_EQ(ElementPath(model.File[found]), "project/TailRotor/Position");
    EXPECT_EQ(model.File[0].Name, "");  // the declaration
    EXPECT_EQ(model.File[1].Name, "project");

    // Every shown row is the row the open command puts there.
    RecordingSink sink;
    for (const auto& [docFolder, file] :
         {std::pair<std::string, std::string>(kProgram, kModel),
          std::pair<std::string, std::string>(KT_DOC_DIR, KT_SAMPLE_DIR "/Falke/Falke.xml")}) {
        const Catalogue catalogue = Documentation(true, docFolder);
        const std::vector<Text> fileLines = ReadTextFileLines(file);
        const ModelRows rows = ReadModelRows(fileLines, catalogue, Language::German);
        const auto opened = LoadParameterLines(fileLines, catalogue, Language::German, sink);
        // The loop below uses j for both tables, so a difference in length has to end the test
        // here.
        ASSERT_EQ(rows.Shown.size(), opened->Table.Count()) << file;
        for (std::size_t j = 0; j < rows.Shown.size(); ++j) {
            const ShownRow& shown = rows.Shown[j];
            EXPECT_EQ(shown.Caption, opened->Table.At(j).Caption);
            EXPECT_EQ(shown.New, opened->Table.At(j).HasMark("new"));
            // A shown row has one of three origins. One from the file carries an index into Rows
            // and File, and the File entry must point back to j. One marked new has no source in
            // the file. What remains has to be a header, known by its "- " caption.
            if (shown.File) {
                EXPECT_EQ(rows.Rows.GetRowSource(*shown.File), opened->Table.GetRowSource(j));
                EXPECT_EQ(rows.File[*shown.File].Shown, j);
            } else if (!shown.New) {
                EXPECT_TRUE(StartsWith(shown.Caption, "- ")) << shown.Caption;
            }
        }
    }
}

// A run over many files works the catalogue's part out once: each file's findings must be
// those of a check of that file alone, whatever files went before it.
TEST(ModelCheck, APlanForTheRunGivesEachFileItsOwnFindings) {
    std::vector<Text> shuffled = Model();
    // Declaration, opening root tag and closing root tag keep their places; the lines between them
    // are reversed, so blocks meet their closing tag before their opening one.
    std::reverse(shuffled.begin() + 2, shuffled.end() - 1);
    std::vector<Text> tooLong = {"<?xml version=\"1.0\"?>", "<project>"};
    for (int i = 1; i <= 800; ++i) {
        tooLong.push_back("<Row" + std::to_string(i) + ">1</Row" + std::to_string(i) + ">");
    }
    // The unchanged model stands first and last. If one of the files between them, such as the
    // refused one or the empty one, left something behind in the plan, the last check would differ
    // from a check of that file alone.
    const std::vector<std::vector<Text>> files = {
        Model(), With(5, {}), shuffled, tooLong, {}, With(3, {"<Unknown>1</Unknown>"}), Model()};
    for (const bool german : {true, false}) {
        const Catalogue c = Documentation(german);
        const FormatHints hints(c);
        // The plan is built once per language, outside the loop over the files. The overload that
        // takes it gets no language of its own, so a plan cannot be carried over from German to
        // English.
        const CheckPlan plan(c, LanguageOf(german));
        for (std::size_t i = 0; i < files.size(); ++i) {
            Text bytes;
            for (const Text& line : files[i]) {
                bytes += line + "\r\n";
            }
            const std::vector<Finding> alone = CheckModelBytes(bytes, c, hints, LanguageOf(german));
            const std::vector<Finding> inRun = CheckModelBytes(bytes, plan, hints);
            // ASSERT_EQ leaves the test on a different count, since the loop below indexes both
            // vectors with k.
            ASSERT_EQ(inRun.size(), alone.size()) << "file " << i;
            for (std::size_t k = 0; k < alone.size(); ++k) {
                EXPECT_EQ(inRun[k].Line, alone[k].Line) << "file " << i;
                EXPECT_EQ(inRun[k].Level, alone[k].Level) << "file " << i;
                EXPECT_EQ(inRun[k].Message, alone[k].Message) << "file " << i;
                EXPECT_STREQ(inRun[k].Kind, alone[k].Kind) << "file " << i;
            }
        }
    }
}
