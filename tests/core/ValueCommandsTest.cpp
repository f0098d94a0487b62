/*
 * Tests looking up elements by address and the commands that print and change values in a model
 * file. Documentation loads the catalogue that the lookup needs, while Scratch copies a model into
 * a temporary folder, runs the commands on the copy and keeps their output. A set is judged by its
 * exit code, its error text, the bytes of the file and whether a backup appeared. Here 0 means
 * done, 3 that a name or value was refused, and 1 that the state of the file itself forbids
 * writing. Names and values go in as UTF-8, while the file holds Windows-1252.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "RecordingSink.h"
#include "TestFiles.h"
#include "catalogue/Catalogue.h"
#include "cli/ValueCommands.h"
#include "platform/LineReader.h"
#include "platform/StdFileStore.h"
#include "platform/Ttunit.h"
#include "platform/Utf8.h"
#include "tools/ElementAddress.h"
#include "tools/ModelRows.h"

using namespace kt;
using kt::test::ReadBytes;
using kt::test::RecordingSink;
using kt::test::TempFolder;
using kt::test::WriteBytes;

namespace {

const std::string kProgram = std::string(KT_TEST_DATA) + "/modelcheck/program/";
// The tests rely on the exact content of this file: line numbers such as 9 for Mass, values such
// as 0.82 and 0.36, and the order in which equal values occur. An edit to it has to be followed
// here.
const std::string kModel = std::string(KT_TEST_DATA) + "/modelcheck/model.xml";

// Only the catalogue is returned; the items and messages that loading also yields are dropped.
Catalogue Documentation(const std::string& folder = kProgram) {
    Catalogue c;
    std::vector<Text> items;
    RecordingSink sink;
    LoadDocumentation(folder, Language::German, c, items, sink);
    return c;
}

// A copy of a file in a temporary folder, and the batch around it.
class Scratch {
  public:
    // The file named by from is only read. The commands work on the copy, which is called
    // model.xml whatever the source was called.
    explicit Scratch(const std::string& from = kModel, std::string program = kProgram)
        : program_(std::move(program)) {
        original = ReadBytes(from);
        WriteBytes(Path(), original);
    }
    std::string Path() const { return folder_.Path() + "model.xml"; }
    std::string Now() const { return ReadBytes(Path()); }
    // Looks only for the folder next to the model, so it tells whether a backup was made, not what
    // it holds.
    bool HasBackup() const { return std::filesystem::exists(folder_.Path() + "backup"); }

    // Returns the exit code of the command. The error text is emptied first, so a search in err
    // finds only what this call wrote.
    int Set(const std::vector<std::string>& assignments, SetOptions options = {},
            bool german = false) {
        err.str("");
        const BatchEnvironment env{program_, files_, [this] { return "12:00:" + Tick(); }};
        return SetCommand(Path(), assignments, options, LanguageOf(german), env, err);
    }
    int Get(const std::vector<std::string>& names, bool german = false) {
        // Both streams are emptied, since a test may call Get twice and then expect no output at
        // all from the second call.
        out.str("");
        err.str("");
        const BatchEnvironment env{program_, files_, [] { return Text("12:00:00"); }};
        return GetCommand(Path(), names, LanguageOf(german), OutputFormat::Text, env, out, err);
    }

    // The bytes of the source file, not those of the copy after a test has altered it; such tests
    // keep a string of their own to compare with.
    std::string original;
    std::ostringstream out;
    std::ostringstream err;

  private:
    // Each save gets a backup name of its own.
    std::string Tick() {
        ++ticks_;
        // Pads to two digits: the third call gives 03 and so the time 12:00:03.
        return (ticks_ < 10 ? "0" : "") + std::to_string(ticks_ % 100);
    }
    TempFolder folder_;
    std::string program_;
    StdFileStore files_;
    int ticks_ = 0;
};

// original with the first occurrence of from replaced by to.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // If from does not occur, the check reports it by its text, and replace then throws
    // std::out_of_range for the position npos, which ends the test as failed.
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

}  // namespace

TEST(FindElement, ByNamePathRowAndWhyNot) {
    const Catalogue c = Documentation();
    const std::vector<Text> lines = ReadTextFileLines(kModel);
    const ModelRows model = ReadModelRows(lines, c, Language::German);
    // Gives the file line of the element found, or -1 for any other outcome, be it ambiguous,
    // missing or unknown.
    auto lineOf = [&](const Text& name) -> long {
        const AddressResult r = FindElement(model, name);
        return r.Outcome == AddressOutcome::Found ? static_cast<long>(model.File[r.Row].Line) : -1;
    };
    EXPECT_EQ(lineOf("Mass"), 9);
    EXPECT_EQ(lineOf("mASS"), 9);
    // The last parts of a path are enough to name an element, and the root may be given with or
    // without the slash in front.
    EXPECT_EQ(lineOf("TailRotor/Position"), 21);
    EXPECT_EQ(lineOf("project/MainRotor/Radius"), 18);
    EXPECT_EQ(lineOf("/project/TailRotor/Radius"), 22);
    EXPECT_EQ(lineOf("/TailRotor/Radius"), -1);  // "/" anchors at the root
    EXPECT_EQ(lineOf("Hitch"), 31);
    // "#N" is the row as --dump numbers it.
    const std::size_t massRow = *model.File[FindElement(model, "Mass").Row].Shown;
    EXPECT_EQ(lineOf("#" + std::to_string(massRow)), 9);

    const AddressResult position = FindElement(model, "Position");
    // The message below is built from this result and lists its candidates, so any other outcome
    // ends the test.
    ASSERT_EQ(position.Outcome, AddressOutcome::Ambiguous);
    const Text why = AddressProblem(model, "Position", position, Language::English);
    EXPECT_NE(why.find("matches 2 elements"), Text::npos) << why;
    EXPECT_NE(why.find("\n  MainRotor/Position  #"), Text::npos) << why;
    EXPECT_NE(why.find("\n  TailRotor/Position  #"), Text::npos) << why;
    // Two colour runs: the same name twice, told apart by their index.
    EXPECT_EQ(FindElement(model, "ColorShape").Candidates.size(), 2u);
    // The index counts from 1: with two candidates, [2] is the second.
    EXPECT_EQ(lineOf("ColorShape[2]"), 5);

    // Neither a name that is unknown to both file and documentation, nor a row number past the
    // end, nor a # without digits names anything.
    EXPECT_EQ(FindElement(model, "Wingspan").Outcome, AddressOutcome::NotFound);
    EXPECT_EQ(FindElement(model, "#9999").Outcome, AddressOutcome::NotFound);
    EXPECT_EQ(FindElement(model, "#").Outcome, AddressOutcome::NotFound);
    // A documented element the file lacks, and a group header row.
    const ModelRows lacking =
        ReadModelRows({"<?xml version=\"1.0\"?>", "<project>", "<Mass>1</Mass>", "</project>"}, c,
                      Language::German);
    // Missing differs from NotFound: the documentation knows TipLoss and only this small file
    // lacks it.
    EXPECT_EQ(FindElement(lacking, "TipLoss").Outcome, AddressOutcome::Missing);
    // The position j is the number that # takes, so each header row and each row added from the
    // documentation is addressed directly and has to give its own outcome.
    for (std::size_t j = 0; j < lacking.Shown.size(); ++j) {
        if (lacking.Shown[j].Header) {
            EXPECT_EQ(FindElement(lacking, "#" + std::to_string(j)).Outcome,
                      AddressOutcome::Header);
        }
        if (lacking.Shown[j].New) {
            EXPECT_EQ(FindElement(lacking, "#" + std::to_string(j)).Outcome,
                      AddressOutcome::Missing);
        }
    }
}

TEST(GetCommand, PrintsValuesInUtf8OrNothing) {
    Scratch s;
    EXPECT_EQ(s.Get({"Mass", "MainRotor/Radius", "Notes", "Author"}), 0);
    // Each value takes one line of output, so the line break within Notes is printed as the
    // characters \r\n. The single byte FC for the umlaut in the file comes out as the two bytes C3
    // BC.
    EXPECT_EQ(s.out.str(), "0.82\n0.36\nErste Zeile\\r\\nzweite Zeile\nJ\xC3\xBCrgen Beispiel\n");
    // Mass alone would succeed, but one bad name holds back all values. Both bad names are
    // reported, not just the first.
    EXPECT_EQ(s.Get({"Mass", "Position", "Wingspan"}), 3);
    EXPECT_EQ(s.out.str(), "");
    EXPECT_NE(s.err.str().find("kovan-tavi: Position: \"Position\" matches 2 elements"),
              std::string::npos)
        << s.err.str();
    EXPECT_NE(s.err.str().find("kovan-tavi: Wingspan: No element or row \"Wingspan\""),
              std::string::npos)
        << s.err.str();
}

TEST(SetCommand, ChangesOnlyTheBytesOfTheValuesAfterABackup) {
    Scratch s;
    ASSERT_EQ(s.Set({"Mass=0.9", "MainRotor/Radius=0.4", "ModelName=Falke \xE2\x82\xAC"}), 0)
        << s.err.str();
    // The expected file is built from the original by replacing bytes, so any other change, in
    // spacing, line ends or attributes, would show. The brackets in the patterns keep a match out
    // of attribute values.
    std::string want = Replaced(s.original, ">0.82<", ">0.9<");
    want = Replaced(want, ">0.36<", ">0.4<");
    // The euro sign arrives as three bytes of UTF-8 and is stored as the single byte 80.
    want = Replaced(want, ">Test, Modell<", ">Falke \x80<");
    EXPECT_EQ(s.Now(), want);
    EXPECT_TRUE(s.HasBackup());
    // Setting a value to what it is writes nothing.
    const auto before = std::filesystem::last_write_time(s.Path());
    EXPECT_EQ(s.Set({"Mass=0.9"}), 0);
    // The time of the last write is compared because rewriting the same bytes could not be seen in
    // the content.
    EXPECT_EQ(std::filesystem::last_write_time(s.Path()), before);
}

// Several cases pair a valid Mass=0.9 with a bad assignment: the good one must not reach the file
// either.
TEST(SetCommand, AllOrNothingWithAReasonForEachRefusal) {
    struct Case {
        std::vector<std::string> Assignments;
        // The first flag alone does not lift the format check, as Mass=abc with {true, false}
        // shows; with both set the same value is stored.
        SetOptions Options;
        const char* Reason;  // in the error output
    };
    // Cases with both options set show what no option lifts: a character without a byte, an
    // element without a value of its own, a row that is not in the file and a line that would grow
    // too long.
    const Case cases[] = {
        {{"Mass=0.9", "Position=1,2,3"}, {}, "Position: \"Position\" matches 2 elements"},
        {{"Mass=0.9", "Wingspan=3"}, {}, "No element or row"},
        {{"Author=Anna"}, {}, "write-protected (not edit=\"yes\"); --expert changes it"},
        {{"Mass=abc"}, {}, "is not a decimal number (format {f}: digits"},
        {{"Offset=1,2"}, {}, "has 2 parts, the format {f,f,f} asks for 3; --force"},
        {{"Mass=abc"}, {true, false}, "not a decimal number"},
        {{"ModelName=\xE2\x98\x83"}, {true, true}, "cannot store: \xE2\x98\x83 (U+2603)"},
        {{"ModelName=\xFC"}, {}, "no UTF-8 text"},
        {{"ModelName="}, {}, "An empty value is not stored"},
        {{"ModelName=a\nb"}, {}, "line break"},
        {{"ModelName=a</b"}, {}, "\"<\" or \">\""},
        {{"MainRotor=1"}, {true, true}, "has no value between its tags"},
        {{"Hitch=1"}, {true, true}, "has no value between its tags"},
        {{"#0=1"}, {true, true}, "#0: The row is no element of the file (?xml)"},
        {{"Mass=0.9", "/project/Mass=1.0"}, {}, "Two values for one element (also named as Mass)"},
        // Read back, the line would be cut off behind 5000 characters, the closing tag with it.
        {{"Mass=0.9", "ModelName=" + std::string(6000, 'x')},
         {true, true},
         "longer than a line can be"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that a backup or change left by one cannot blur the
        // checks of the next.
        Scratch s;
        EXPECT_EQ(s.Set(c.Assignments, c.Options), 3) << c.Reason;
        EXPECT_NE(s.err.str().find(c.Reason), std::string::npos) << s.err.str();
        EXPECT_EQ(s.Now(), s.original) << c.Reason;
        EXPECT_FALSE(s.HasBackup()) << c.Reason;
    }
    // The options take what they promise, and no more.
    Scratch s;
    EXPECT_EQ(s.Set({"Author=Anna", "Mass=abc"}, SetOptions{true, true}), 0) << s.err.str();
    EXPECT_EQ(s.Now(),
              Replaced(Replaced(s.original, ">J\xFCrgen Beispiel<", ">Anna<"), ">0.82<", ">abc<"));
}

// A write in place that was cut short left its copy of the old content: --set names it and
// touches nothing until it is dealt with. A copy that holds what the file holds just goes.
#ifndef _WIN32  // Windows replaces a file by a rename and never writes one in place
TEST(SetCommand, AnInterruptedSaveIsNamedAndLeftAlone) {
    Scratch s;
    const std::string copy = s.Path().substr(0, s.Path().size() - std::string("model.xml").size()) +
                             ".model.xml.~previous";
    // The first 200 bytes stand for a write that broke off, while the copy still holds the whole
    // content.
    const std::string mixed = s.original.substr(0, 200);
    WriteBytes(copy, s.original);
    WriteBytes(s.Path(), mixed);
    EXPECT_EQ(s.Set({"Mass=0.9"}), 1);
    EXPECT_NE(s.err.str().find("An earlier save was interrupted"), std::string::npos)
        << s.err.str();
    // The message has to give the path of the copy, since it holds the only complete content and
    // the user must be able to find it.
    EXPECT_NE(s.err.str().find(copy), std::string::npos) << s.err.str();
    EXPECT_EQ(s.Now(), mixed);
    EXPECT_EQ(ReadBytes(copy), s.original);
    EXPECT_FALSE(s.HasBackup());

    // File and copy now agree, so nothing can be lost: the set goes through and the copy
    // disappears.
    WriteBytes(s.Path(), s.original);
    EXPECT_EQ(s.Set({"Mass=0.9"}), 0) << s.err.str();
    EXPECT_EQ(s.Now(), Replaced(s.original, ">0.82<", ">0.9<"));
    EXPECT_FALSE(std::filesystem::exists(copy));
}
#endif

TEST(SetCommand, AMissingElementIsTheWindowsJob) {
    Scratch s;
    // The line is removed together with its line end. TipLoss is still documented, so the reason
    // differs from the one for an unknown name.
    WriteBytes(s.Path(), Replaced(s.original, "<TipLoss edit=\"yes\">0.03</TipLoss>\r\n", ""));
    const std::string before = s.Now();
    EXPECT_EQ(s.Set({"TipLoss=0.1"}), 3);
    EXPECT_NE(s.err.str().find("adding missing elements is the editor's job"), std::string::npos)
        << s.err.str();
    EXPECT_EQ(s.Now(), before);
}

TEST(SetCommand, FilesThatAWriteWouldChangeElsewhereAreLeftAlone) {
    struct Case {
        const char* Name;
        // Turns the original bytes into a variant with one peculiarity. The assignment is the same
        // valid Mass=0.9 each time, so the refusal can only come from the file.
        std::function<std::string(const std::string&)> Make;
        const char* Reason;
    };
    auto lf = [](std::string text) {
        std::string out;
        for (char c : text) {
            if (c != '\r') {
                out.push_back(c);
            }
        }
        return out;
    };
    const Case cases[] = {
        {"LF line ends", lf, "lines end in LF alone"},
        {"no line end at the end", [](const std::string& t) { return t.substr(0, t.size() - 2); },
         "no line end"},
        {"a byte 26 at the end", [](const std::string& t) { return t + "\x1a"; }, "byte 26"},
        {"a lone CR", [](const std::string& t) { return Replaced(t, "Erste", "Er\rste"); },
         "a CR in line 14 that separates text"},
        {"a filter element",
         [](const std::string& t) { return Replaced(t, "<Mass", "<filter>1</filter>\r\n<Mass"); },
         "filter element"},
    };
    for (const Case& c : cases) {
        Scratch s;
        WriteBytes(s.Path(), c.Make(s.original));
        const std::string before = s.Now();
        // Exit code 1 rather than 3, since nothing is wrong with the name or the value.
        EXPECT_EQ(s.Set({"Mass=0.9"}), 1) << c.Name;
        EXPECT_NE(s.err.str().find(c.Reason), std::string::npos) << c.Name << ": " << s.err.str();
        EXPECT_EQ(s.Now(), before) << c.Name;
        EXPECT_FALSE(s.HasBackup()) << c.Name;
    }
}

// Setting a value and then its old value again gives back the file byte for byte, and the
// file in between differs only in that value, for every element of the files that has one.
TEST(SetCommand, SettingTheOldValueAgainGivesBackTheOriginalBytes) {
    for (const auto& [file, program] :
         {std::pair<std::string, std::string>(kModel, kProgram),
          std::pair<std::string, std::string>(KT_SAMPLE_DIR "/Falke/Falke.xml", KT_DOC_DIR)}) {
        Scratch s(file, program);
        // The rows are read once and serve for the whole loop, which works because each round puts
        // the original bytes back before the next begins.
        const ModelRows model =
            ReadModelRows(SplitTextLines(s.original), Documentation(program), Language::German);
        int tried = 0;
        for (std::size_t i = 0; i < model.File.size(); ++i) {
            const Text source(model.Rows.GetRowSource(i));
            // The value lies between the first > and the </ after it. For <A>0.82</A> open is 2
            // and close is 7, so old takes 7 - 2 - 1 = 4 characters from position 3.
            const std::size_t open = source.find('>');
            const std::size_t close = source.find("</", open);
            // A source without a line break passes the last condition because find then returns
            // npos, which is larger than any position.
            if (model.File[i].Name.empty() || open == Text::npos || close == Text::npos ||
                close == open + 1 || source.find("\r\n") < close) {
                continue;  // no value, or one that spans lines (no --set takes a line break)
            }
            const Text old = source.substr(open + 1, close - open - 1);
            // The row number stays unambiguous where two elements share a name.
            const std::string name = "#" + std::to_string(*model.File[i].Shown);
            // A number, a list of three and a text with an umlaut; with both options set each
            // element has to accept all of them, whatever its format.
            for (const std::string next : {"7", "-0.5,1,2", "neu \xC3\xA4"}) {
                SCOPED_TRACE(file + " " + name + " " + next);
                ASSERT_EQ(s.Set({name + "=" + next}, SetOptions{true, true}), 0) << s.err.str();
                // Only the value changed: the row's line holds the new value, all else stays.
                const Text stored = Win1252FromUtf8(next).Converted;
                // The inner call changes the value within the row's source, and the outer one puts
                // that source back into the file. Searching for the whole source keeps an equal
                // value in another row from being hit.
                EXPECT_EQ(s.Now(), Replaced(s.original, source,
                                            Replaced(source, ">" + old + "<", ">" + stored + "<")));
                // The old value was cut from Windows-1252 text, but assignments are read as UTF-8,
                // so it is converted first.
                ASSERT_EQ(s.Set({name + "=" + Utf8FromWin1252(old)}, SetOptions{true, true}), 0)
                    << s.err.str();
                EXPECT_EQ(s.Now(), s.original);
                ++tried;
            }
        }
        // Guards against a loop that skips nearly everything and so proves nothing: at three
        // values per element, more than 40 tries need at least 14 elements.
        EXPECT_GT(tried, 40) << file;
    }
}
