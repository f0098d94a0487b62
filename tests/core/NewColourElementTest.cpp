/*
 * Checks where a new colour or texture element lands in a parameter table and what its row and
 * source text hold. TableOf builds a table from plain captions, mostly those of LoadedCaptions,
 * and AddColourElement inserts into it and returns the position used. ColourElementPosition and
 * FirstFreeColourIndex are also called directly, before the insertion, because the new row changes
 * the table they read. An unknown tag or a full table must leave the row count as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingSink.h"
#include "paramfile/RowTable.h"
#include "platform/Errors.h"
#include "tools/NewColourElement.h"

using namespace kt;

namespace {

// A table as loading leaves it: each row's source names its caption, header rows have none.
RowTable TableOf(const std::vector<Text>& captions) {
    RowTable t;
    for (const Text& c : captions) {
        const std::size_t i = t.AppendRow(c, "", false);
        // A dash anywhere in the caption empties the source, so "Visual-Old" gets none, just like
        // "- Rotor -", while "Scale" gets "<Scale>".
        t.SetRowSource(i, c.find('-') == Text::npos ? "<" + c + ">" : "");
    }
    return t;
}

// Head of ten element rows, then a header at 10 ... The caption at 3 holds "-" but lies above
// row 10, where the search starts.
std::vector<Text> LoadedCaptions() {
    return {"project", "ModelName", "Author",    "Visual-Old",      "Scale",
            "Offset",  "Version",   "Mass",      "CenterOfGravity", "Inertia",
            "Length",  "Height",    "- Rotor -", "MainRotorRPM",    "/project"};
}

}  // namespace

// The sources built by TableOf hold no color attribute, so the ColorShape case expects index 0.
TEST(NewColourElement, KindsAndSources) {
    const struct {
        int tag;
        const char* name;
        const char* source;
    } cases[] = {
        {0, "ColorShape",
         "<ColorShape edit=\"yes\" group=\"0\" color=\"0\">ColorShape</ColorShape>"},
        {1, "Color", "<Color edit=\"yes\" group=\"0\">Color</Color>"},
        {2, "TextureShape",
         "<TextureShape edit=\"yes\" group=\"0\" texture=\"0\">TextureShape</TextureShape>"},
        {3, "Texture", "<Texture edit=\"yes\" group=\"0\">Texture</Texture>"},
    };
    for (const auto& c : cases) {
        RowTable t = TableOf(LoadedCaptions());
        test::RecordingSink sink;
        const auto pos = AddColourElement(t, c.tag, sink);
        ASSERT_TRUE(pos.has_value()) << c.tag;
        const Row& row = t.At(*pos);
        EXPECT_EQ(row.Caption, c.name);
        EXPECT_EQ(row.Value(), c.name);
        EXPECT_EQ(row.Mark(), "new");
        EXPECT_TRUE(row.Checked);
        EXPECT_EQ(t.GetRowSource(*pos), c.source);
        EXPECT_TRUE(sink.Messages.empty());
    }
}

// A new ColorShape was saved with color="0", an index already used: a duplicate index colours
// nothing of its own. It gets the first index that no element uses.
TEST(NewColourElement, AColorShapeGetsTheFirstFreeColourIndex) {
    // In the third case 0, 1 and 3 are taken in mixed order, which leaves the gap at 2. In the
    // last one neither "x" nor 99999 occupies 0.
    const struct {
        std::vector<Text> sources;
        const char* index;
    } cases[] = {
        {{}, "0"},
        {{"<ColorShape edit=\"yes\" color=\"0\">1,1,1</ColorShape>"}, "1"},
        {{"<ColorShape color=\"1\">a</ColorShape>", "<ColorShape color=\"0\">b</ColorShape>",
          "<ColorShape color=\"3\">c</ColorShape>"},
         "2"},
        {{"<ColorShape color=\"x\">a</ColorShape>", "<ColorShape color=\"99999\">b</ColorShape>"},
         "0"},
    };
    for (const auto& c : cases) {
        RowTable t = TableOf(LoadedCaptions());
        for (std::size_t i = 0; i < c.sources.size(); ++i) {
            // The captions of these rows stay "ModelName", "Author" and so on, so the used indices
            // must be read from the source text. The rows also lie above row 10, in the head that
            // the position search skips.
            t.SetRowSource(i + 1, c.sources[i]);
        }
        EXPECT_EQ(FirstFreeColourIndex(t), c.index);
        test::RecordingSink sink;
        const auto pos = AddColourElement(t, kColorShapeTag, sink);
        ASSERT_TRUE(pos.has_value());
        EXPECT_EQ(t.GetRowSource(*pos), "<ColorShape edit=\"yes\" group=\"0\" color=\"" +
                                            Text(c.index) + "\">ColorShape</ColorShape>");
    }
}

// Known tags run from 0 to 3; 4 and -1 are their nearest neighbours outside.
TEST(NewColourElement, UnknownTagAddsNothing) {
    RowTable t = TableOf(LoadedCaptions());
    test::RecordingSink sink;
    EXPECT_FALSE(AddColourElement(t, 4, sink).has_value());
    EXPECT_FALSE(AddColourElement(t, -1, sink).has_value());
    EXPECT_EQ(t.Count(), LoadedCaptions().size());
}

// The first insertion at 12 pushes the header to 13. The second search finds it there and inserts
// at 13, so new elements stand in the order they were added.
TEST(NewColourElement, TwoColorShapesStackAboveTheSameHeader) {
    RowTable t = TableOf(LoadedCaptions());
    test::RecordingSink sink;
    const auto first = AddColourElement(t, kColorShapeTag, sink);
    const std::uint32_t firstId = t.At(*first).Id;
    const auto second = AddColourElement(t, kColorShapeTag, sink);
    EXPECT_EQ(*first, 12u);
    EXPECT_EQ(*second, 13u);
    EXPECT_EQ(t.At(12).Id, firstId);
    EXPECT_EQ(t.At(14).Caption, "- Rotor -");
    EXPECT_EQ(t.GetRowSource(14), "");
    // The rows below moved down together with their sources.
    EXPECT_EQ(t.At(15).Caption, "MainRotorRPM");
    // Two insertions shift rows 13 and 14 to 15 and 16; row 11 lies above them and keeps its
    // place.
    EXPECT_EQ(t.GetRowSource(15), "<MainRotorRPM>");
    EXPECT_EQ(t.GetRowSource(16), "</project>");
    EXPECT_EQ(t.GetRowSource(11), "<Height>");
}

TEST(NewColourElement, PositionRule) {
    std::vector<Text> noHeader = LoadedCaptions();
    noHeader[12] = "Rotor";
    std::vector<Text> headerAt10 = LoadedCaptions();
    headerAt10[10] = "- Visual -";
    std::vector<Text> dashedName = LoadedCaptions();
    dashedName[11] = "Tail-Boom";
    const struct {
        const char* what;
        std::vector<Text> captions;
        std::size_t expected;
    } cases[] = {
        {"first header from row 10 on", LoadedCaptions(), 12},
        {"header exactly at row 10", headerAt10, 10},
        {"element name with a dash counts", dashedName, 11},
        {"no header from row 10 on: before the closing row", noHeader, 14},
        {"short table: before its last row", {"project", "- A -", "x", "/project"}, 3},
        {"one row", {"project"}, 0},
        {"empty table", {}, 0},
    };
    // In the short table the search from row 10 misses the header in row 1, which gives 4 - 1 = 3.
    // The empty table must yield 0 without that subtraction, as an unsigned 0 - 1 would wrap
    // round.
    for (const auto& c : cases) {
        RowTable t = TableOf(c.captions);
        EXPECT_EQ(ColourElementPosition(t), c.expected) << c.what;
        test::RecordingSink sink;
        const auto pos = AddColourElement(t, kTextureTag, sink);
        ASSERT_TRUE(pos.has_value()) << c.what;
        EXPECT_EQ(*pos, c.expected) << c.what;
        EXPECT_EQ(t.Count(), c.captions.size() + 1) << c.what;
        // Calling back() on an empty vector is undefined, hence the check.
        if (!c.captions.empty()) {
            EXPECT_EQ(t.At(t.Count() - 1).Caption, c.captions.back()) << c.what;
        }
    }
}

// The header at 20 gives the insertion a valid place, so the error stems from the row count.
// Finding it still at 20 shows that no row above it was added or lost.
TEST(NewColourElement, FullTableRaisesAndKeepsTheTable) {
    std::vector<Text> captions(kMaxRows, "Row");
    captions[20] = "- Group -";
    RowTable t = TableOf(captions);
    test::RecordingSink sink;
    EXPECT_THROW(AddColourElement(t, kColorTag, sink), TableFullError);
    EXPECT_EQ(t.Count(), kMaxRows);
    EXPECT_EQ(t.At(20).Caption, "- Group -");
}
