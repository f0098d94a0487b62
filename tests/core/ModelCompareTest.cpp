/*
 * Checks the comparison of two models, given as lines, as files or as a loaded table, and the
 * carrying over of single differences from one element's source to another. Most comparison cases
 * start from kBase, change some lines with With and pass both versions through ReadModelRows and
 * CompareModels. Spelled turns the results into short strings, so a case states kind, address and
 * both values, and the order of the results counts as well. The last tests hand such differences
 * to TakenSource, which rewrites source text from them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "catalogue/Catalogue.h"
#include "platform/Errors.h"
#include "platform/LineReader.h"
#include "table/LoadDocument.h"
#include "tools/ModelCompare.h"
#include "tools/ModelRows.h"

using namespace kt;
using kt::test::TempFolder;
using kt::test::WriteBytes;

namespace {

const std::vector<Text> kBase = {
    "<?xml version=\"1.0\" encoding=\"windows-1252\"?>",
    "<project>",
    "<ColorShape edit=\"yes\" group=\"1\" color=\"0\">0.8,0.1,0.1</ColorShape>",
    "<Color edit=\"yes\" group=\"1\">0.9,0.9,0.9</Color>",
    "<ColorShape edit=\"yes\" group=\"1\" color=\"1\">0.1,0.1,0.1</ColorShape>",
    "<Color edit=\"yes\" group=\"1\">0.2,0.2,0.2</Color>",
    "<Mass edit=\"yes\" group=\"0\">0.82</Mass>",
    "<Description edit=\"yes\">two",
    "lines</Description>",
    "<RotorHead>",
    "  <Hinge edit=\"yes\">0.01</Hinge>",
    "</RotorHead>",
    "<Face>",
    "<Position>0.12,0,0</Position>",
    "<CW>0.8</CW>",
    "</Face>",
    "<Face>",
    "<Position>0,0.08,0</Position>",
    "<CW>1.1</CW>",
    "</Face>",
    "<Hitch />",
    "</project>",
};

// kBase with the line holding `from` replaced by `to` (several lines with "\n", none with "").
std::vector<Text> With(const Text& from, const Text& to, std::vector<Text> lines = kBase) {
    // The first line that holds `from` is the one replaced, so the text has to be specific:
    // "<Color" would hit a ColorShape line before it reached a Color line. `lines` is a copy,
    // which leaves kBase as it is and lets calls be nested for several edits.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(from) != Text::npos) {
            lines.erase(lines.begin() + static_cast<long>(i));
            std::size_t at = i;
            // Splits `to` at its line breaks. For "a\nb" the parts start at 0 and 2; then start
            // becomes 4, past the size of 3, and the loop ends. Without the test for an empty
            // `to`, start <= 0 would hold once and leave an empty line where the line should
            // vanish.
            for (std::size_t start = 0; !to.empty() && start <= to.size();) {
                const std::size_t end = std::min(to.find('\n', start), to.size());
                lines.insert(lines.begin() + static_cast<long>(at++),
                             to.substr(start, end - start));
                start = end + 1;
            }
            return lines;
        }
    }
    // Non-fatal on purpose: the fatal FAIL() does not compile in a function that returns a value.
    // The caller goes on with unchanged lines.
    ADD_FAILURE() << "no line holds " << from;
    return lines;
}

// The quotes keep an empty value apart from a missing one: a third face block spells as none "",
// because the block row exists in the second model but has no text of its own.
std::string Shown(const std::optional<Text>& value) {
    return value ? "\"" + *value + "\"" : "none";
}

// One difference as the tests spell it: "KIND ADDRESS[@ATTRIBUTE] FIRST SECOND".
std::string Spelled(const ElementDifference& d) {
    // Indexed by the number of the DifferenceKind, so the names must stay in the order of that
    // enumeration.
    static const char* kinds[] = {"value", "only-first", "only-second", "attribute", "moved"};
    std::string text = kinds[static_cast<int>(d.Kind)] + std::string(" ") + d.Address;
    if (!d.Attribute.empty()) {
        text += "@" + d.Attribute;
    }
    // A moved element has the same content on both sides, so its two line numbers take the place
    // of the values.
    if (d.Kind == DifferenceKind::Moved) {
        return text + " " + std::to_string(d.FirstLine) + " " + std::to_string(d.SecondLine);
    }
    return text + " " + Shown(d.First) + " " + Shown(d.Second);
}

std::vector<std::string> Compared(const std::vector<Text>& a, const std::vector<Text>& b,
                                  bool order = false) {
    // An empty catalogue keeps documentation out of it: the rows come from the lines alone.
    const ModelRows first = ReadModelRows(a, Catalogue{}, Language::English);
    const ModelRows second = ReadModelRows(b, Catalogue{}, Language::English);
    std::vector<std::string> out;
    for (const ElementDifference& d : CompareModels(first, second, CompareOptions{order})) {
        out.push_back(Spelled(d));
    }
    return out;
}

}  // namespace

TEST(CompareModels, FindsWhatDiffersElementByElement) {
    struct Case {
        const char* what;
        std::vector<Text> second;  // compared with kBase
        std::vector<std::string> expected;
    };
    // Results are expected in file order, whatever order the edits were made in: in the attribute
    // case ColorShape[2] comes before Mass. A block that exists on one side gives one difference
    // for itself and one for its child, and the lines of a multi-line value are joined with \r\n.
    const Case cases[] = {
        {"equal", kBase, {}},
        {"changed value",
         With("<Mass", "<Mass edit=\"yes\" group=\"0\">0.9</Mass>"),
         {"value Mass \"0.82\" \"0.9\""}},
        {"changed multi-line value",
         With("lines</Description>", "more lines</Description>"),
         {"value Description \"two\r\nlines\" \"two\r\nmore lines\""}},
        {"only in the second, in its place",
         With("<Mass", "<Mass edit=\"yes\" group=\"0\">0.82</Mass>\n<Wingspan>1.2</Wingspan>"),
         {"only-second Wingspan none \"1.2\""}},
        {"only in the first, after the element it follows there",
         With("<Hinge", ""),
         {"only-first RotorHead/Hinge \"0.01\" none"}},
        {"the second of two colours",
         With("0.2,0.2,0.2", "<Color edit=\"yes\" group=\"1\">0.3,0.3,0.3</Color>"),
         {"value Color[2] \"0.2,0.2,0.2\" \"0.3,0.3,0.3\""}},
        {"a value in the second face block",
         With("<CW>1.1</CW>", "<CW>1.3</CW>"),
         {"value Face[2]/CW \"1.1\" \"1.3\""}},
        {"a third face block",
         With("<Hitch />", "<Face>\n<Position>1,2,3</Position>\n</Face>\n<Hitch />"),
         {"only-second Face[3] none \"\"", "only-second Face[3]/Position none \"1,2,3\""}},
        {"write protection, group and colour attributes",
         With("<Mass", "<Mass edit=\"no\">0.82</Mass>",
              With("color=\"1\"",
                   "<ColorShape edit=\"yes\" group=\"2\" color=\"3\">0.1,0.1,0.1</ColorShape>")),
         {"attribute ColorShape[2]@group \"1\" \"2\"", "attribute ColorShape[2]@color \"1\" \"3\"",
          "attribute Mass@edit \"yes\" \"no\"", "attribute Mass@group \"0\" none"}},
        {"an attribute given only in the second",
         With("<Position>0.12", "<Position edit='yes'>0.12,0,0</Position>"),
         {"attribute Face[1]/Position@edit none \"yes\""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Compared(kBase, c.second), c.expected) << c.what;
    }
}

TEST(CompareModels, MovedRowsDifferOnlyWhenOrderIsAskedFor) {
    // Mass moved behind the face blocks, the rotor head block before the colours.
    std::vector<Text> moved = With("<Mass", "");
    // Without its old line Mass lies one index lower for all that follows, so Hitch is at index
    // 19; Mass takes that place and Hitch goes to 20.
    moved = With("<Hitch", "<Mass edit=\"yes\" group=\"0\">0.82</Mass>\n<Hitch />", moved);
    // The rotor head block has also moved up by one, from indices 9 to 11 to 8 to 10. The end of
    // the erased range is exclusive.
    moved.erase(moved.begin() + 8, moved.begin() + 11);  // the rotor head block
    moved.insert(moved.begin() + 2,
                 {"<RotorHead>", "  <Hinge edit=\"yes\">0.01</Hinge>", "</RotorHead>"});
    EXPECT_EQ(Compared(kBase, moved), std::vector<std::string>{});
    EXPECT_EQ(Compared(kBase, moved, true),
              (std::vector<std::string>{"moved RotorHead 10 3", "moved RotorHead/Hinge 11 4",
                                        "moved Mass 7 20"}));
}

TEST(CompareModels, LineEndsMakeNoDifference) {
    TempFolder folder;
    Text crlf;
    Text lf;
    for (const Text& line : kBase) {
        crlf += line + "\r\n";
        lf += line + "\n";
    }
    WriteBytes(folder.Path() + "crlf.xml", crlf);
    // The byte 0x1A is the old DOS end-of-file mark; at the end of the file it must not show up as
    // a difference either.
    WriteBytes(folder.Path() + "lf.xml", lf + "\x1a");
    const ModelRows a = ReadModelForComparison(folder.Path() + "crlf.xml", Language::English);
    const ModelRows b = ReadModelForComparison(folder.Path() + "lf.xml", Language::English);
    EXPECT_TRUE(CompareModels(a, b, CompareOptions{true}).empty());
}

TEST(CompareModels, ReadsOnlyWhatTheEditorOpens) {
    TempFolder folder;
    // The length is given because the text holds zero bytes: built from the bare literal, the
    // string would end after three bytes. FF FE is the byte order mark of UTF-16, little endian.
    WriteBytes(folder.Path() + "utf16.xml", std::string("\xFF\xFE<\0p\0", 6));
    EXPECT_THROW(ReadModelForComparison(folder.Path() + "utf16.xml", Language::English),
                 InOutError);
    EXPECT_THROW(ReadModelForComparison(folder.Path() + "missing.xml", Language::English),
                 InOutError);
    // A folder in place of a file must give the same error type as a missing file.
    EXPECT_THROW(ReadModelForComparison(folder.Path(), Language::English), InOutError);
}

TEST(CompareModels, AnOpenTableComparesAsTheFileItWouldWrite) {
    // In documentation order, with group headers and the documented elements it lacks.
    Catalogue documentation;
    std::vector<Text> items;
    QuietSink quiet;
    LoadDocumentation(std::string(KT_TEST_DATA) + "/modelcheck/program/", Language::English,
                      documentation, items, quiet);
    const std::unique_ptr<LoadedDocument> doc =
        LoadParameterLines(kBase, documentation, Language::English, quiet);
    // Guards the point of the test: if loading had added no rows, the comparison below would not
    // show that added elements are left out.
    ASSERT_TRUE(doc->NewElementsAdded);
    const TableAsFile asFile = ReadTableForComparison(doc->Table, Language::English);
    const ModelRows onDisk = ReadModelRows(kBase, Catalogue{}, Language::English);
    // Order is not asked for here, since the table stands in documentation order and the file does
    // not.
    EXPECT_TRUE(CompareModels(asFile.Model, onDisk).empty());
    // TableRow leads from a row of the file model back to its row in the open table. It needs one
    // entry per model row, or the loop below would pair the wrong rows or miss some.
    ASSERT_EQ(asFile.TableRow.size(), asFile.Model.File.size());
    for (std::size_t i = 0; i < asFile.TableRow.size(); ++i) {
        EXPECT_EQ(doc->Table.GetRowSource(asFile.TableRow[i]), asFile.Model.Rows.GetRowSource(i));
    }
}

TEST(TagAttribute, ReadsTheOpeningTagOnly) {
    struct Case {
        const char* source;
        const char* name;
        std::optional<Text> expected;
    };
    // The name must match as a whole, so "noedit" does not answer for "edit", and text after the
    // tag's ">" is not searched. Spaces around "=" and single quotes are accepted; a value without
    // its closing quote counts as no value.
    const Case cases[] = {
        {"<Mass edit=\"yes\" group=\"0\">1</Mass>", "group", Text("0")},
        {"<Mass edit=\"yes\" group=\"0\">1</Mass>", "edit", Text("yes")},
        {"<Mass  edit = 'no' >1</Mass>", "edit", Text("no")},
        {"<Mass>edit=\"yes\"</Mass>", "edit", std::nullopt},
        {"<Mass noedit=\"yes\">1</Mass>", "edit", std::nullopt},
        {"<ColorShape group=\"1\" color=\"12\">x</ColorShape>", "color", Text("12")},
        {"<Mass edit=\"yes", "edit", std::nullopt},
        {"no tag", "edit", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TagAttribute(c.source, c.name), c.expected) << c.source;
    }
}

TEST(TakenSource, TakingEveryDifferenceOfAnElementGivesTheOtherSource) {
    struct Case {
        std::vector<Text> here;
        std::vector<Text> there;
    };
    // Covers attributes that change, appear or vanish, values that gain or lose lines, and
    // elements without content. The fifth case gives two differences, value 1 to 2 and group none
    // to 3, which together must yield <Mass edit="yes" group="3">2</Mass>.
    const Case cases[] = {
        {{"<Mass edit=\"yes\">0.82</Mass>"}, {"<Mass edit=\"yes\">0.9</Mass>"}},
        {{"<Notes edit=\"yes\">one", "two</Notes>"}, {"<Notes edit=\"yes\">one</Notes>"}},
        {{"<Notes edit=\"yes\">one</Notes>"}, {"<Notes edit=\"yes\">one", "two", "three</Notes>"}},
        {{"<Mass edit=\"yes\" group=\"0\">1</Mass>"}, {"<Mass edit=\"no\" group=\"2\">1</Mass>"}},
        {{"<Mass edit=\"yes\">1</Mass>"}, {"<Mass edit=\"yes\" group=\"3\">2</Mass>"}},
        {{"<Mass edit=\"yes\" group=\"3\">1</Mass>"}, {"<Mass edit=\"yes\">1</Mass>"}},
        {{"<Position>1</Position>"}, {"<Position edit=\"yes\">1</Position>"}},
        {{"<Hitch />"}, {"<Hitch edit=\"yes\" />"}},
        {{"<Hitch edit=\"yes\" />"}, {"<Hitch />"}},
        {{"<Texture group=\"2\" texture=\"0\">a.bmp</Texture>"},
         {"<Texture group=\"2\" texture=\"1\">b.bmp</Texture>"}},
    };
    for (const Case& c : cases) {
        // The project line becomes row 0, so the element under test is row 1 on both sides, even
        // when its text spans several lines.
        std::vector<Text> a = {"<project>"};
        a.insert(a.end(), c.here.begin(), c.here.end());
        a.push_back("</project>");
        std::vector<Text> b = {"<project>"};
        b.insert(b.end(), c.there.begin(), c.there.end());
        b.push_back("</project>");
        const ModelRows here = ReadModelRows(a, Catalogue{}, Language::English);
        const ModelRows there = ReadModelRows(b, Catalogue{}, Language::English);
        const std::vector<ElementDifference> differences = CompareModels(here, there);
        ASSERT_FALSE(differences.empty()) << c.there.front();
        Text source(here.Rows.GetRowSource(1));
        for (const ElementDifference& d : differences) {
            const std::optional<Text> taken =
                TakenSource(source, there.Rows.GetRowSource(*d.SecondRow), d);
            ASSERT_TRUE(taken.has_value()) << c.there.front();
            // The result is the input for the next difference, so the changes add up in one
            // source.
            source = *taken;
        }
        // Compares the whole source text, so quotes and spacing have to agree too, not just the
        // values.
        EXPECT_EQ(source, there.Rows.GetRowSource(1)) << c.here.front();
    }
}

TEST(TakenSource, TakesOneDifferenceAndLeavesTheRest) {
    const Text here = "<Mass edit=\"yes\" group=\"0\">0.82</Mass>";
    const Text there = "<Mass edit=\"no\" group=\"2\">0.9</Mass>";
    // Kind is all that is set, so the new text 0.9 can only come from the source in `there`.
    ElementDifference value;
    value.Kind = DifferenceKind::Value;
    EXPECT_EQ(TakenSource(here, there, value), Text("<Mass edit=\"yes\" group=\"0\">0.9</Mass>"));
    ElementDifference group;
    group.Kind = DifferenceKind::Attribute;
    group.Attribute = "group";
    group.First = "0";
    group.Second = "2";
    EXPECT_EQ(TakenSource(here, there, group), Text("<Mass edit=\"yes\" group=\"2\">0.82</Mass>"));
    ElementDifference moved;
    // A move changes no text within the element, so there is no source to give back.
    moved.Kind = DifferenceKind::Moved;
    EXPECT_EQ(TakenSource(here, there, moved), std::nullopt);
    EXPECT_EQ(TakenSource("no tag", there, value), std::nullopt);
}
