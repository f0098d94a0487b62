// NormaliseOrder keeps look-up structures to avoid walking the table for every row. This test
// holds the walk in its plain form, step by step, and checks that both give the same table on
// many generated tables and catalogues (colour runs, face blocks, repeated names, letter case,
// an element listed after itself).

#include <gtest/gtest.h>

#include <random>

#include "RecordingSink.h"
#include "TableText.h"
#include "catalogue/Catalogue.h"
#include "platform/Ttunit.h"
#include "table/Normalise.h"

using namespace kt;
using kt::test::RecordingSink;
using kt::test::TableLines;

namespace {

// The plain walk: the successor is looked up by scanning the catalogue, its first row is
// sought from row 4 for every row, and it is pulled only from below the row after the current
// one (a row never moves behind itself).
void PlainNormaliseOrder(RowTable& table, const Catalogue& catalogue, bool& orderChanged,
                         MessageSink& sink) {
    if (table.Count() < 5) {
        return;
    }
    std::size_t index = 4;
    while (index < table.Count()) {
        Text name = table.At(index).Caption;
        const Text lower = LowerAscii(name);
        if (lower == "face") {
            ++index;
            while (index < table.Count() &&
                   Contains(",face,/face,area,position,normal,cw,",
                            "," + LowerAscii(table.At(index).Caption) + ",")) {
                ++index;
            }
            if (index >= table.Count()) {
                return;
            }
            name = LowerAscii(table.At(index).Caption);
        } else if (lower == "colorshape" || lower == "textureshape") {
            for (const char* key : {"<colorshape>", "<color>", "<textureshape>", "<texture>"}) {
                std::size_t f = 0;
                do {
                    f = FindRowFrom(table, key, index + 1);
                    if (f == index + 1) {
                        ++index;
                    } else if (f > index + 1) {
                        MoveRowAfter(table, f, index, orderChanged, sink);
                        ++index;
                    }
                } while (f != 0);
            }
            name = "texture";
        }
        const Text next = NextDocumentedElement(catalogue, name);
        const std::size_t f = FindRowFrom(table, next, 4);
        if (f != 0 && f > index + 1) {
            MoveRowAfter(table, f, index, orderChanged, sink);
        }
        ++index;
    }
}

const std::vector<Text> kNames = {"A",       "b",     "B",          "C",      "d",
                                  "E",       "Face",  "Position",   "Normal", "CW",
                                  "Area",    "/Face", "ColorShape", "Color",  "TextureShape",
                                  "texture", "Mass",  "Rotor"};

struct Case {
    RowTable Table;
    Catalogue Docs;
};

Case Generate(std::mt19937& rng) {
    std::uniform_int_distribution<std::size_t> pick(0, kNames.size() - 1);
    std::uniform_int_distribution<int> rows(0, 40);
    std::uniform_int_distribution<int> entries(0, 14);
    Case c;
    const int n = rows(rng);
    for (int i = 0; i < n; ++i) {
        const Text name = kNames[pick(rng)];
        const std::size_t at = c.Table.AppendRow(name, DecimalText(i), i % 3 == 0);
        c.Table.SetRowSource(at, "<" + name + ">" + DecimalText(i) + "</" + name + ">");
    }
    const int m = entries(rng);
    for (int i = 0; i < m; ++i) {
        // Now and then a group entry, which names no element.
        c.Docs.DescriptionTable[c.Docs.DescriptionCount++] =
            rng() % 7 == 0 ? "!Gruppe!G" : "<" + kNames[pick(rng)] + ">\\format{f} text";
    }
    return c;
}

}  // namespace

TEST(NormaliseOrder, GivesTheTableOfThePlainWalk) {
    std::mt19937 rng(20261216);
    for (int round = 0; round < 3000; ++round) {
        Case fast = Generate(rng);
        Case plain{fast.Table, fast.Docs};
        RecordingSink sink;
        bool fastChanged = false;
        bool plainChanged = false;
        NormaliseOrder(fast.Table, fast.Docs, fastChanged, sink);
        PlainNormaliseOrder(plain.Table, plain.Docs, plainChanged, sink);
        ASSERT_EQ(TableLines(fast.Table), TableLines(plain.Table)) << "round " << round;
        ASSERT_EQ(fastChanged, plainChanged) << "round " << round;
        EXPECT_TRUE(sink.Messages.empty());
    }
}
