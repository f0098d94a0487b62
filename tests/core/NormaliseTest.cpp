#include <gtest/gtest.h>

#include "RecordingSink.h"
#include "catalogue/Catalogue.h"
#include "platform/Errors.h"
#include "table/Normalise.h"

using namespace kt;
using kt::test::RecordingSink;

namespace {

Catalogue MakeCatalogue(const std::vector<Text>& entries, const Text& groupStarts = "") {
    Catalogue c;
    for (const Text& e : entries) {
        c.DescriptionTable[c.DescriptionCount++] = e;
    }
    c.GroupStarts = groupStarts;
    return c;
}

// Rows with the given captions; each row's source names its caption so that a test can see
// that sources travel with their rows.
RowTable MakeTable(const std::vector<Text>& captions) {
    RowTable t;
    for (const Text& c : captions) {
        const std::size_t i = t.AppendRow(c, "v" + c, false);
        t.SetRowSource(i, "<" + c + ">v" + c + "</" + c + ">");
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

std::vector<Text> Marks(const RowTable& t) {
    std::vector<Text> out;
    for (std::size_t i = 0; i < t.Count(); ++i) {
        out.push_back(t.At(i).Mark());
    }
    return out;
}

// Every element row still has its own value and source; header rows have neither.
void ExpectRowsIntact(const RowTable& t) {
    for (std::size_t i = 0; i < t.Count(); ++i) {
        const Row& r = t.At(i);
        if (StartsWith(r.Caption, "- ")) {
            EXPECT_EQ(r.Value(), "") << i;
            EXPECT_EQ(t.GetRowSource(i), "") << i;
        } else {
            EXPECT_EQ(r.Value(), "v" + r.Caption) << i;
            EXPECT_EQ(t.GetRowSource(i),
                      "<" + r.Caption + ">v" + r.Caption + "</" + r.Caption + ">")
                << i;
        }
    }
}

struct Normalised {
    RowTable table;
    RecordingSink sink;
    bool orderChanged = false;
    Normalised(const std::vector<Text>& captions, const Catalogue& c) : table(MakeTable(captions)) {
        NormaliseOrder(table, c, orderChanged, sink);
    }
};

const std::vector<Text> kHead = {"?xml", "project", "ModelName", "Author"};

std::vector<Text> WithHead(std::vector<Text> body) {
    std::vector<Text> all = kHead;
    all.insert(all.end(), body.begin(), body.end());
    all.push_back("/project");
    return all;
}

}  // namespace

TEST(NextDocumentedElement, Lookup) {
    Catalogue c = MakeCatalogue({"<Alpha>\\format{f} a", "<Beta> b", "!Gruppe!Zwei", "<Gamma> g"});
    c.DescriptionTable[4] = "<Stale> from an earlier load";
    EXPECT_EQ(NextDocumentedElement(c, "ALPHA"), "<Beta>");
    EXPECT_EQ(NextDocumentedElement(c, "beta"), "!Gruppe!Zwei>");
    EXPECT_EQ(NextDocumentedElement(c, "Gamma"), ">");  // the last entry has no successor
    EXPECT_EQ(NextDocumentedElement(c, "Alph"), "");
    EXPECT_EQ(NextDocumentedElement(Catalogue{}, "Alpha"), "");

    Catalogue full;
    for (int i = 0; i < 701; ++i) {
        full.DescriptionTable[i] = "<E" + std::to_string(i) + ">";
    }
    full.DescriptionCount = 701;
    EXPECT_EQ(NextDocumentedElement(full, "E699"), "<E700>");
    EXPECT_EQ(NextDocumentedElement(full, "E700"), "");
}

TEST(FindRowFrom, MatchesLowerCaseCaptionFromStart) {
    const RowTable t = MakeTable({"?xml", "project", "Mass", "mass", "/project"});
    EXPECT_EQ(FindRowFrom(t, "<MASS>", 0), 2u);
    EXPECT_EQ(FindRowFrom(t, "<mass>", 3), 3u);
    EXPECT_EQ(FindRowFrom(t, "<mass>", 4), 0u);
    EXPECT_EQ(FindRowFrom(t, "<mass>", 9), 0u);
    EXPECT_EQ(FindRowFrom(t, "mass", 0), 0u);
}

TEST(MoveRowAfter, MovesRowWithSourceMarkAndCheckBox) {
    RowTable t = MakeTable({"a", "b", "c", "d", "e"});
    t.At(3).Checked = true;
    const std::uint32_t idB = t.At(1).Id;
    const std::uint32_t idD = t.At(3).Id;
    RecordingSink sink;
    bool changed = false;
    MoveRowAfter(t, 3, 0, changed, sink);
    EXPECT_EQ(Captions(t), (std::vector<Text>{"a", "d", "b", "c", "e"}));
    EXPECT_EQ(Marks(t), (std::vector<Text>{"", "pos", "", "", ""}));
    EXPECT_TRUE(t.At(1).Checked);
    EXPECT_EQ(t.At(2).Id, idB);  // the rows it passed stay the same rows
    EXPECT_NE(t.At(1).Id, idD);  // the moved row counts as inserted anew
    EXPECT_TRUE(changed);
    ExpectRowsIntact(t);

    MoveRowAfter(t, 2, 2, changed, sink);  // changes places with the row below
    EXPECT_EQ(Captions(t), (std::vector<Text>{"a", "d", "c", "b", "e"}));
    ExpectRowsIntact(t);
}

TEST(MoveRowAfter, LastRowBehindItselfStaysInTable) {
    RowTable t = MakeTable({"a", "b", "c"});
    RecordingSink sink;
    bool changed = false;
    MoveRowAfter(t, 2, 2, changed, sink);
    EXPECT_EQ(Captions(t), (std::vector<Text>{"a", "b", "c"}));
    EXPECT_FALSE(changed);
    EXPECT_TRUE(sink.Messages.empty());
    ExpectRowsIntact(t);

    MoveRowAfter(t, 0, 2, changed, sink);  // downwards: behind the row that stood at 2
    EXPECT_EQ(Captions(t), (std::vector<Text>{"b", "c", "a"}));
    ExpectRowsIntact(t);
    EXPECT_THROW(MoveRowAfter(t, 3, 1, changed, sink), RangeError);
    EXPECT_EQ(t.Count(), 3u);
}

TEST(NormaliseOrder, AlreadyOrderedMovesNothing) {
    const Catalogue c = MakeCatalogue({"<A>", "<B>", "<C>", "<D>"});
    Normalised n(WithHead({"A", "B", "C", "D"}), c);
    EXPECT_FALSE(n.orderChanged);
    EXPECT_EQ(Captions(n.table), WithHead({"A", "B", "C", "D"}));
    EXPECT_EQ(Marks(n.table), std::vector<Text>(9, ""));
}

TEST(NormaliseOrder, PullsDocumentedSuccessor) {
    const Catalogue c = MakeCatalogue({"<A>", "<B>", "<C>"});
    Normalised n(WithHead({"A", "C", "b"}), c);
    EXPECT_TRUE(n.orderChanged);
    EXPECT_EQ(Captions(n.table), WithHead({"A", "b", "C"}));
    EXPECT_EQ(Marks(n.table), (std::vector<Text>{"", "", "", "", "", "pos", "", ""}));
    ExpectRowsIntact(n.table);

    // An element that already stands above its predecessor stays there.
    Normalised above(WithHead({"C", "X", "A", "B"}), c);
    EXPECT_FALSE(above.orderChanged);
}

TEST(NormaliseOrder, GathersColourAndTextureRun) {
    const Catalogue c = MakeCatalogue(
        {"<ColorShape>", "<Color>", "<TextureShape>", "<Texture>", "<Visual>", "<Mass>"});
    Normalised n(WithHead({"ColorShape", "TextureShape", "Color", "Texture", "ColorShape", "Mass",
                           "Visual"}),
                 c);
    EXPECT_EQ(Captions(n.table), WithHead({"ColorShape", "ColorShape", "Color", "TextureShape",
                                           "Texture", "Visual", "Mass"}));
    // Texture shape and texture already followed when the run reached them.
    EXPECT_EQ(Marks(n.table),
              (std::vector<Text>{"", "", "", "", "", "pos", "pos", "", "", "pos", "", ""}));
    EXPECT_TRUE(n.orderChanged);
    ExpectRowsIntact(n.table);
}

TEST(NormaliseOrder, StepsOverFaceBlocks) {
    // The documentation lists the face members in another order; the blocks stay as they are,
    // and the row after them pulls its successor.
    const Catalogue c = MakeCatalogue(
        {"<Face>", "<Area>", "<CW>", "<Normal>", "<Position>", "<HStabArea>", "<VFinArea>"});
    const std::vector<Text> block = {"Face", "Position", "Normal", "CW", "Area", "/Face"};
    std::vector<Text> body = block;
    body.insert(body.end(), block.begin(), block.end());
    body.insert(body.end(), {"HStabArea", "Other", "VFinArea"});
    Normalised n(WithHead(body), c);
    std::vector<Text> expected = block;
    expected.insert(expected.end(), block.begin(), block.end());
    expected.insert(expected.end(), {"HStabArea", "VFinArea", "Other"});
    EXPECT_EQ(Captions(n.table), WithHead(expected));
    ExpectRowsIntact(n.table);

    // A block that reaches the end of the table ends the pass.
    Normalised end({"?xml", "project", "a", "b", "Face", "Position", "/Face"}, c);
    EXPECT_FALSE(end.orderChanged);
}

TEST(NormaliseOrder, FirstFourRowsAndSmallTablesStay) {
    const Catalogue c = MakeCatalogue({"<A>", "<B>", "<C>"});
    Normalised small({"C", "B", "A", "/project"}, c);
    EXPECT_EQ(Captions(small.table), (std::vector<Text>{"C", "B", "A", "/project"}));
    EXPECT_FALSE(small.orderChanged);

    Normalised head({"?xml", "A", "C", "B", "X"}, c);
    EXPECT_EQ(Captions(head.table), (std::vector<Text>{"?xml", "A", "C", "B", "X"}));
}

TEST(NormaliseOrder, ElementDocumentedAfterItselfIsNotLost) {
    // The same element twice in a row in the documentation: pulling "the next one" would find
    // the current row itself and push it down to the end of the table.
    const Catalogue c = MakeCatalogue({"<A>", "<A>", "<B>"});
    const std::vector<Text> rows = WithHead({"A", "X", "Y"});
    Normalised n(rows, c);
    EXPECT_EQ(Captions(n.table), rows);
    EXPECT_TRUE(n.sink.Messages.empty());
    EXPECT_FALSE(n.orderChanged);
    ExpectRowsIntact(n.table);

    // Also as the run's last row, whose name is taken as "texture".
    const Catalogue run = MakeCatalogue({"<ColorShape>", "<Texture>", "<ColorShape>"});
    const std::vector<Text> runRows = WithHead({"ColorShape", "Z", "Mass"});
    Normalised r(runRows, run);
    EXPECT_EQ(Captions(r.table), runRows);
    EXPECT_TRUE(r.sink.Messages.empty());
}

TEST(NormaliseOrder, SuccessorIsThatOfTheFirstMatchingEntry) {
    // The first entry of a name decides, whatever its case; a caption holding ">" matches an
    // entry across the entry's first ">" (its successor here is D).
    const Catalogue c = MakeCatalogue({"<A>", "<B>", "<a>", "<C>", "<x>y>", "<D>"});
    Normalised n(WithHead({"A", "C", "B", "x>y", "E", "D"}), c);
    EXPECT_EQ(Captions(n.table), WithHead({"A", "B", "C", "x>y", "D", "E"}));
    ExpectRowsIntact(n.table);
}

TEST(NormaliseOrder, FirstRowOfTheSuccessorFromRowFourDecides) {
    const Catalogue c = MakeCatalogue({"<A>", "<B>"});
    // The first B stands above A, so the B below A is not pulled.
    Normalised above(WithHead({"B", "A", "X", "B"}), c);
    EXPECT_EQ(Captions(above.table), WithHead({"B", "A", "X", "B"}));
    EXPECT_FALSE(above.orderChanged);
    // Of two B below A the first one is pulled.
    Normalised below(WithHead({"A", "X", "b", "B"}), c);
    EXPECT_EQ(Captions(below.table), WithHead({"A", "b", "X", "B"}));
    EXPECT_EQ(Marks(below.table)[5], "pos");
    ExpectRowsIntact(below.table);
}

struct Headed {
    RowTable table;
    RecordingSink sink;
    Headed(const std::vector<Text>& captions, const Text& groupStarts)
        : table(MakeTable(captions)) {
        InsertGroupHeaders(table, MakeCatalogue({}, groupStarts), sink);
    }
};

TEST(InsertGroupHeaders, OneHeaderPerGroupAndRauch) {
    Headed h({"?xml", "project", "ColorShape", "Color", "Mass", "MotorPower", "/project"},
             "<colorshape>Visuelle Darstellung;<mass>Masse, Geometrie etc.;<motorpower>Antrieb;");
    EXPECT_EQ(Captions(h.table),
              (std::vector<Text>{"?xml", "project", "- Visuelle Darstellung -", "ColorShape",
                                 "Color", "- Masse, Geometrie etc. -", "Mass", "- Antrieb -",
                                 "MotorPower", "- Rauch -", "/project"}));
    ExpectRowsIntact(h.table);
    EXPECT_FALSE(h.table.At(2).Checked);

    Headed rauch({"?xml", "project", "Smoke", "Mass", "/project"}, "<smoke>Rauch;<mass>Masse;");
    EXPECT_EQ(Captions(rauch.table), (std::vector<Text>{"?xml", "project", "- Rauch -", "Smoke",
                                                        "- Masse -", "Mass", "/project"}));
}

TEST(InsertGroupHeaders, RepeatedGroupStartGetsOneHeader) {
    // Several colour shapes gathered into one run: one header above the run keeps the group
    // together for the group filter.
    Headed colours(
        {"?xml", "project", "ColorShape", "ColorShape", "Color", "colorshape", "Mass", "/project"},
        "<colorshape>Visuelle Darstellung;<mass>Masse;");
    EXPECT_EQ(Captions(colours.table),
              (std::vector<Text>{"?xml", "project", "- Visuelle Darstellung -", "ColorShape",
                                 "ColorShape", "Color", "colorshape", "- Masse -", "Mass",
                                 "- Rauch -", "/project"}));

    // Two starts of Rumpf: only the first gets a header; the row directly after the second one
    // still gets its own.
    Headed rumpf(
        {"?xml", "project", "FuselageDrag", "Face", "FuselageDrag", "HStabArea", "/project"},
        "<fuselagedrag>Rumpf;<hstabarea>Leitwerke;");
    EXPECT_EQ(
        Captions(rumpf.table),
        (std::vector<Text>{"?xml", "project", "- Rumpf -", "FuselageDrag", "Face", "FuselageDrag",
                           "- Leitwerke -", "HStabArea", "- Rauch -", "/project"}));
}

TEST(InsertGroupHeaders, EdgeRows) {
    // Row 0 is never examined; the last row only in a table of two rows.
    Headed first({"Mass", "project", "Mass", "/project"}, "<mass>Masse;<project>Wurzel;");
    EXPECT_EQ(Captions(first.table),
              (std::vector<Text>{"Mass", "- Wurzel -", "project", "- Masse -", "Mass", "- Rauch -",
                                 "/project"}));

    Headed two({"?xml", "Mass"}, "<mass>Masse;");
    EXPECT_EQ(Captions(two.table), (std::vector<Text>{"?xml", "- Masse -", "- Rauch -", "Mass"}));

    Headed one({"?xml"}, "<?xml>Masse;");
    EXPECT_EQ(Captions(one.table), std::vector<Text>{"?xml"});

    Headed last({"?xml", "project", "Mass", "/project"}, "<mass>Masse;</project>Ende;");
    EXPECT_EQ(Captions(last.table),
              (std::vector<Text>{"?xml", "project", "- Masse -", "Mass", "- Rauch -", "/project"}));
}
