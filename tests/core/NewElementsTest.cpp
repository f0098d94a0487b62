/*
 * Checks how elements that are documented but absent from a table are added as rows marked "new".
 * MakeCatalogue and MakeTable build both sides by hand, Synced runs Look_for_new_elements on them,
 * and the tests compare the resulting captions or full rows. The place of a new row depends on
 * GroupEnd, which finds the end of its group, or else on the last row, before which it is put. Two
 * tests also go through LoadParameterLines, where sorting and group headers come into play.
 */
#include <gtest/gtest.h>

#include "RecordingSink.h"
#include "TableText.h"
#include "catalogue/Catalogue.h"
#include "catalogue/NewElements.h"
#include "table/LoadDocument.h"

using namespace kt;
using kt::test::RecordingSink;
using kt::test::TableLines;

namespace {

// Entries go in as they are, without the documentation parser. "<Name>" at the start names an
// element, and "!Gruppe!Name" opens the group for the entries after it.
Catalogue MakeCatalogue(const std::vector<Text>& entries) {
    Catalogue c;
    for (const Text& e : entries) {
        c.DescriptionTable[c.DescriptionCount++] = e;
    }
    return c;
}

RowTable MakeTable(const std::vector<Text>& captions) {
    RowTable t;
    for (const Text& c : captions) {
        const std::size_t i = t.AppendRow(c, "", false);
        // Captions that start with "- " stand for group headers, which have no source. Others get
        // their caption in angle brackets, so "/project" becomes the closing tag.
        t.SetRowSource(i, StartsWith(c, "- ") ? "" : "<" + c + ">");
    }
    return t;
}

std::vector<Text> Captions(const RowTable& t) {
    std::vector<Text> out;
    for (std::size_t i = 0; i < t.Count(); ++i) {
        out.push_back(t.At(i).Caption);
    }
    return out;
}

struct Synced {
    RowTable table;
    RecordingSink sink;
    bool added;
    // Members are initialised in the order of their declaration, so table and sink exist before
    // `added` runs the search that uses both. Moving `added` up would pass it objects not yet
    // constructed.
    Synced(const std::vector<Text>& captions, const std::vector<Text>& entries,
           bool germanUi = true)
        : table(MakeTable(captions)),
          added(Look_for_new_elements(table, MakeCatalogue(entries), LanguageOf(germanUi), sink)) {}
};

// Row 2 holds an element: a header in row 2 would never be found (the search starts at row 3).
const std::vector<Text> kGroupedTable = {
    "?xml",         "project",      "ModelName", "- Visuelle Darstellung -",
    "ColorShape",   "- Gruppe A -", "Beta",      "- Rumpf -",
    "FuselageDrag", "/project"};

}  // namespace

TEST(NewElements, NothingMissingInsertsNothing) {
    Synced empty(kGroupedTable, {});
    EXPECT_FALSE(empty.added);
    EXPECT_EQ(Captions(empty.table), kGroupedTable);

    // Presence ignores case; group entries and an entry without name add nothing.
    Synced all(kGroupedTable, {"<colorshape>\\format{f,f,f} Farbe", "!Gruppe!Gruppe A", "<BETA> b",
                               "!Gruppe!Rumpf", "<fuselagedrag>", "<>"});
    EXPECT_FALSE(all.added);
    EXPECT_EQ(Captions(all.table), kGroupedTable);
}

// Entries before the first group entry belong to "Visuelle Darstellung", so Texture lands in front
// of "- Gruppe A -". The second Alpha finds the row of the first and adds nothing. In
// "!Gruppe!Rumpf!alt" the name ends at the next "!", and Hitch, whose entry holds the empty form
// <Hitch />, gets no row.
TEST(NewElements, InsertsAtEndOfGroupWithExactSource) {
    Synced s(kGroupedTable, {"<ColorShape>", "<Texture>\\format{s} Bild", "!Gruppe!Gruppe A",
                             "<Beta>", "<Alpha>", "<Alpha>", "<Gamma>", "!Gruppe!Rumpf!alt",
                             "<FuselageDrag>", "<Hitch> <Hitch />", "<Skid>"});
    EXPECT_TRUE(s.added);
    // A line reads caption, value, mark, checked and source, separated by "|". A new row whose
    // group was found has the value 1.
    EXPECT_EQ(
        TableLines(s.table),
        (std::vector<Text>{"?xml|||0|<?xml>", "project|||0|<project>", "ModelName|||0|<ModelName>",
                           "- Visuelle Darstellung -|||0|", "ColorShape|||0|<ColorShape>",
                           "Texture|1|new|0|<Texture edit=\"no\" group=\"1\" >1</Texture>",
                           "- Gruppe A -|||0|", "Beta|||0|<Beta>",
                           "Alpha|1|new|0|<Alpha edit=\"no\" >1</Alpha>",
                           "Gamma|1|new|0|<Gamma edit=\"no\" >1</Gamma>", "- Rumpf -|||0|",
                           "FuselageDrag|||0|<FuselageDrag>",
                           "Skid|1|new|0|<Skid edit=\"no\" >1</Skid>", "/project|||0|</project>"}));
    EXPECT_TRUE(s.sink.Messages.empty());
}

// With no header to go by, the value is the group name with "!" instead of 1, both in the row and
// in its source. Mass in row 2 counts as present. Going in before the last row one after the other
// keeps ColorShape ahead of Alpha.
TEST(NewElements, GroupWithoutHeaderGoesBeforeLastRow) {
    Synced s({"?xml", "project", "Mass", "Height", "Width", "Depth", "/project"},
             {"<ColorShape>", "!Gruppe!Gruppe A", "<Alpha>", "<Mass>"});
    EXPECT_EQ(TableLines(s.table),
              (std::vector<Text>{
                  "?xml|||0|<?xml>", "project|||0|<project>", "Mass|||0|<Mass>",
                  "Height|||0|<Height>", "Width|||0|<Width>", "Depth|||0|<Depth>",
                  "ColorShape|Visuelle Darstellung!|new|0|<ColorShape edit=\"no\" group=\"1\" "
                  ">Visuelle Darstellung!</ColorShape>",
                  "Alpha|Gruppe A!|new|0|<Alpha edit=\"no\" >Gruppe A!</Alpha>",
                  "/project|||0|</project>"}));

    // In English the first group is "visual appearance"; rows 0 and 1 do not count as present.
    Synced en({"Color", "- visual appearance -", "x", "/project"}, {"<Color>"}, false);
    EXPECT_EQ(Captions(en.table),
              (std::vector<Text>{"Color", "- visual appearance -", "x", "Color", "/project"}));
    // The header is there, but in row 1 of a table of four rows, so it is not used and the value
    // names the group.
    EXPECT_EQ(en.table.At(3).Value(), "visual appearance!");
}

TEST(NewElements, SmallTablesHaveNoGroupEnd) {
    // Five rows: even an existing header is not used.
    Synced s({"?xml", "project", "- Gruppe A -", "Beta", "/project"},
             {"!Gruppe!Gruppe A", "<Alpha>"});
    EXPECT_EQ(Captions(s.table),
              (std::vector<Text>{"?xml", "project", "- Gruppe A -", "Beta", "Alpha", "/project"}));
    EXPECT_EQ(s.table.At(4).Value(), "Gruppe A!");

    EXPECT_FALSE(GroupEnd(MakeTable({"a", "b", "c", "d", "e"}), "x"));
    // The header is sought from row 3 on, and without case.
    EXPECT_FALSE(GroupEnd(MakeTable({"a", "b", "- X -", "d", "e", "f"}), "x"));
    // The last row is not part of a group: the result is 5, the index of "f", and a row inserted
    // there comes right before it.
    EXPECT_EQ(GroupEnd(MakeTable({"a", "b", "c", "- X -", "e", "f"}), "x"), 5u);
    // The next header ends the group, here at index 4.
    EXPECT_EQ(GroupEnd(MakeTable({"a", "b", "c", "- X -", "- Y -", "f"}), "x"), 4u);
}

// The group="1" attribute depends on the element name alone, compared as a whole and without case:
// "COLORSHAPE" gets it, "Colors" does not. The name is written as the documentation spells it.
TEST(NewElements, ColourAndTextureGroupMarker) {
    const std::pair<const char*, const char*> cases[] = {
        {"Color", "<Color edit=\"no\" group=\"1\" >1</Color>"},
        {"COLORSHAPE", "<COLORSHAPE edit=\"no\" group=\"1\" >1</COLORSHAPE>"},
        {"texture", "<texture edit=\"no\" group=\"1\" >1</texture>"},
        {"TextureShape", "<TextureShape edit=\"no\" group=\"1\" >1</TextureShape>"},
        {"Colors", "<Colors edit=\"no\" >1</Colors>"},
        {"Mass", "<Mass edit=\"no\" >1</Mass>"},
    };
    for (const auto& [name, source] : cases) {
        // A fresh table for each name, so that the group ends at index 5, where "- Gruppe A -"
        // stands, and the new row takes that index.
        RowTable t = MakeTable(kGroupedTable);
        RecordingSink sink;
        InsertNewElement(t, "Visuelle Darstellung", name, sink);
        ASSERT_EQ(t.At(5).Caption, name);
        EXPECT_EQ(t.GetRowSource(5), source);
        EXPECT_EQ(t.At(5).Mark(), "new");
        EXPECT_FALSE(t.At(5).Checked);
    }
}

TEST(NewElements, EmptyTableGetsRowsInsteadOfFatalError) {
    RowTable t;
    RecordingSink sink;
    EXPECT_TRUE(Look_for_new_elements(t, MakeCatalogue({"<A>", "<B>"}), Language::German, sink));
    EXPECT_TRUE(sink.Messages.empty());
    // B comes first: A becomes the sole and therefore last row, and B is then put before the last
    // row.
    EXPECT_EQ(TableLines(t),
              (std::vector<Text>{
                  "B|Visuelle Darstellung!|new|0|<B edit=\"no\" >Visuelle Darstellung!</B>",
                  "A|Visuelle Darstellung!|new|0|<A edit=\"no\" >Visuelle Darstellung!</A>"}));

    // The same through the open pipeline with an empty file.
    RecordingSink loadSink;
    const auto doc =
        LoadParameterLines(std::vector<Text>{}, MakeCatalogue({"!Gruppe!Antrieb", "<Motor>"}),
                           Language::German, loadSink);
    EXPECT_TRUE(loadSink.Messages.empty());
    EXPECT_TRUE(doc->NewElementsAdded);
    // The group entry leaves no header row behind, because the file has no rows to sort under it.
    EXPECT_EQ(Captions(doc->Table), std::vector<Text>{"Motor"});
}

// Presence is looked up in the table as it stands when an entry's turn comes, not once at the
// start, so the order of the entries matters. If Beta came first, it would still be in row 1,
// where it does not count, and would be added again.
TEST(NewElements, RowPushedUpToIndexTwoCountsAsPresent) {
    // Alpha goes in before the last row and pushes Beta from row 1 to row 2, where it counts.
    Synced s({"?xml", "Beta"}, {"<Alpha>", "<Beta>"});
    EXPECT_EQ(Captions(s.table), (std::vector<Text>{"?xml", "Alpha", "Beta"}));
}

TEST(NewElements, OpenPipelineOnSmallFile) {
    Catalogue catalogue;
    std::vector<Text> filterBox;
    RecordingSink sink;
    // The items before the first \paragraph form the group "Visuelle Darstellung"; each \paragraph
    // starts a new one.
    LoadDocumentationLines(
        {"\\begin{description}", "\\item \\word{<ColorShape>} \\format{f,f,f} Farbe",
         "\\item \\word{<Color>} \\format{f,f,f} Farbwert", "\\end{description}",
         "\\paragraph{Masse}", "\\begin{description}", "\\item \\word{<Mass>} \\format{f} kg",
         "\\item \\word{<Inertia>} \\format{f,f,f} Tr\"agheit", "\\item \\word{<Hitch />} leer",
         "\\end{description}", "\\paragraph{Rauch}", "\\begin{description}",
         "\\item \\word{<SmokeColor>} \\format{f,f,f} Rauchfarbe", "\\end{description}"},
        DocumentationMode::Latex, Language::German, catalogue, filterBox, sink);
    // Color stands behind Mass here but is documented in the first group, so loading has to move
    // it up. Inertia and SmokeColor are missing.
    const auto doc = LoadParameterLines(
        {"<?xml version=\"1.0\"?>", "<project>", "<ModelName edit=\"yes\">M</ModelName>",
         "<Author edit=\"no\">A</Author>",
         "<ColorShape edit=\"yes\" group=\"1\">0,0,0</ColorShape>", "<Mass edit=\"yes\">1</Mass>",
         "<Color edit=\"yes\" group=\"1\">1,1,1</Color>", "</project>"},
        catalogue, Language::German, sink);
    EXPECT_TRUE(doc->OrderChanged);
    EXPECT_TRUE(doc->NewElementsAdded);
    // "pos" marks the moved row, Color. New rows have the value 1, not a group name, since the
    // headers are in place by then, even "- Rauch -", for which the file has no element.
    // SmokeColor gets no group attribute, as its name merely contains "Color", and Hitch is left
    // out again.
    EXPECT_EQ(TableLines(doc->Table),
              (std::vector<Text>{
                  "?xml|||0|<?xml version=\"1.0\"?>", "project|||0|<project>",
                  "ModelName|M||1|<ModelName edit=\"yes\">M</ModelName>",
                  "Author|A||0|<Author edit=\"no\">A</Author>", "- Visuelle Darstellung -|||0|",
                  "ColorShape|0,0,0||1|<ColorShape edit=\"yes\" group=\"1\">0,0,0</ColorShape>",
                  "Color|1,1,1|pos|1|<Color edit=\"yes\" group=\"1\">1,1,1</Color>",
                  "- Masse -|||0|", "Mass|1||1|<Mass edit=\"yes\">1</Mass>",
                  "Inertia|1|new|0|<Inertia edit=\"no\" >1</Inertia>", "- Rauch -|||0|",
                  "SmokeColor|1|new|0|<SmokeColor edit=\"no\" >1</SmokeColor>",
                  "/project|||0|</project>"}));
    EXPECT_TRUE(sink.Messages.empty());
}
