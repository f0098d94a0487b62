/*
 * Checks which rows of a table a group filter or a search shows. FilterPositions picks positions
 * in the RowTable, ShownRows::Assign takes them over, and Shown turns the resulting rows into
 * texts that can be compared. Fill joins the first two steps. The last test looks at the bare
 * positions, without a view.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Errors.h"
#include "table/FilterRules.h"

using namespace kt;

namespace {

// One row of a test table. The default arguments let most rows leave out mark and check state; in
// the initialisers the name inside std::move is the parameter, not the field.
struct Line {
    Line(Text caption, Text value, Text source, Text mark = "", bool checked = false)
        : caption(std::move(caption)),
          value(std::move(value)),
          source(std::move(source)),
          mark(std::move(mark)),
          checked(checked) {}
    Text caption;
    Text value;
    Text source;
    Text mark;
    bool checked;
};

RowTable MakeList(const std::vector<Line>& lines) {
    RowTable list;
    for (const Line& l : lines) {
        // AppendRow returns the index of the new row, which the source text and the mark are then
        // attached to.
        const std::size_t i = list.AppendRow(l.caption, l.value, l.checked);
        list.SetRowSource(i, l.source);
        if (!l.mark.empty()) {
            list.At(i).SetMark(l.mark);
        }
    }
    return list;
}

// caption|value|mark|source position|checked, one text per FilterView row as it shows it.
std::vector<Text> Shown(const RowTable& list, const ShownRows& view) {
    std::vector<Text> out;
    for (std::size_t i = 0; i < view.Count(); ++i) {
        const Row r = view.RowAt(list, i);
        // The optional is dereferenced unchecked, so each row in the view must have a source
        // position. A heading made by a search has one too, and it reads 0.
        const Text pos = std::to_string(*SourcePositionOf(list, view.RefAt(i)));
        out.push_back(r.Caption + "|" + r.Value() + "|" + r.Mark() + "|" + pos +
                      (r.Checked ? "|x" : "|-"));
    }
    return out;
}

// FilterView showing what filterText shows of list.
void Fill(const RowTable& list, const Text& filterText, bool search, ShownRows& view) {
    // Assign replaces what the view held, so a test may fill the same view several times.
    view.Assign(list, FilterPositions(list, filterText, search));
}

// Positions count from 0, so "- Masse -" is 2, "- Antrieb -" 4 and "- Servos -" 8. Rows captioned
// "- Name -" are the group headers. "Mass" is spelled differently in captions and sources on
// purpose of the search tests below.
const RowTable kList = MakeList({
    {"?xml", "", "<?xml version=\"1.0\"?>"},
    {"Version", "2", "<Version edit=\"yes\">2</Version>", "", true},
    {"- Masse -", "", ""},
    {"Mass", "4.2", "<Mass edit=\"yes\">4.2</Mass>", "pos", true},
    {"- Antrieb -", "", ""},
    {"Motor", "Kontronik", "<Motor edit=\"no\">Kontronik</Motor>"},
    {"MASSTRAEGHEIT", "0.1", "<MASSTRAEGHEIT edit=\"yes\">0.1</MASSTRAEGHEIT>", "new", true},
    {"Akku", "6s", "<Akku edit=\"yes\" note=\"Mass\">6s</Akku>", "", true},
    {"- Servos -", "", ""},
    {"Servo1", "0.12", "<Servo1 edit=\"yes\" note=\"zur mass\">0.12</Servo1>", "", true},
    {"Servo2", "0.12", "<Servo2 edit=\"yes\">0.12</Servo2>"},
});

}  // namespace

TEST(FilterMode, EveryFilterBoxEntryIsAGroup) {
    // Entry 0 and the -1 of an empty selection both mean the full list; the positive entries tried
    // below keep their own number as the group.
    EXPECT_EQ(FilterModeForEntry(0), (FilterMode{FilterKind::Full, 0}));
    EXPECT_EQ(FilterModeForEntry(-1), (FilterMode{FilterKind::Full, 0}));
    for (int k : {1, 16, 98, 99, 100, 255, 256, 700}) {
        EXPECT_EQ(FilterModeForEntry(k), (FilterMode{FilterKind::Group, k})) << k;
    }
    EXPECT_EQ(kSearchFilter.Kind, FilterKind::Search);

    // The mode decides which of the two texts is used: the group name for a group, the search term
    // for a search, neither for the full list. The result is in lower case, and the blank after
    // "Mass" survives.
    EXPECT_EQ(FilterTextFor(FilterModeForEntry(99), "AntRieb", "Mass "), "antrieb");
    EXPECT_EQ(FilterTextFor(kSearchFilter, "AntRieb", "Mass "), "mass ");
    EXPECT_EQ(FilterTextFor(FilterModeForEntry(0), "AntRieb", "Mass"), "");
}

TEST(FilterPositions, GroupRunsFromItsHeaderToTheNextHeader) {
    ShownRows view;
    Fill(kList, "antrieb", false, view);
    // The run starts at header 4 and stops before header 8. Motor is shown although it is not
    // checked, so the check state plays no part, and the header keeps its real position 4.
    EXPECT_EQ(Shown(kList, view), (std::vector<Text>{
                                      "- Antrieb -|||4|-",
                                      "Motor|Kontronik||5|-",
                                      "MASSTRAEGHEIT|0.1|new|6|x",
                                      "Akku|6s||7|x",
                                  }));

    // Group names are compared ignoring case; the last group runs to the last row.
    const RowTable upper = MakeList({{"?xml", "", ""},
                                     {"- SERVOS -", "", ""},
                                     {"Servo1", "1", "<Servo1 edit=\"yes\">1</Servo1>", "", true}});
    Fill(upper, "servos", false, view);
    EXPECT_EQ(Shown(upper, view), (std::vector<Text>{"- SERVOS -|||1|-", "Servo1|1||2|x"}));
    Fill(kList, "servos", false, view);
    EXPECT_EQ(Shown(kList, view),
              (std::vector<Text>{"- Servos -|||8|-", "Servo1|0.12||9|x", "Servo2|0.12||10|-"}));
}

TEST(FilterPositions, GroupWithoutHeaderRowOrEmptyListShowsNothing) {
    ShownRows view;
    Fill(kList, "masse", false, view);
    // The view must hold two rows first, so that the zero after the next Fill shows that an
    // unknown group clears it.
    ASSERT_EQ(view.Count(), 2u);

    Fill(kList, "heckrotor", false, view);
    EXPECT_EQ(view.Count(), 0u);

    const RowTable empty;
    Fill(empty, "antrieb", false, view);
    EXPECT_EQ(view.Count(), 0u);
}

TEST(FilterPositions, SearchShowsHitsUnderOneHeadingPerGroup) {
    ShownRows view;
    Fill(kList, "mass", true, view);
    // Captions in any case; row sources only in lower case ("Mass" in Akku's source does not
    // count, "mass" in Servo1's does). Version lies before the first header: no heading.
    EXPECT_EQ(Shown(kList, view), (std::vector<Text>{
                                      "- Masse -|||0|-",
                                      "Mass|4.2|pos|3|x",
                                      "- Antrieb -|||0|-",
                                      "MASSTRAEGHEIT|0.1|new|6|x",
                                      "- Servos -|||0|-",
                                      "Servo1|0.12||9|x",
                                  }));

    Fill(kList, "version", true, view);
    EXPECT_EQ(Shown(kList, view), (std::vector<Text>{"Version|2||1|x"}));

    // The XML declaration at position 0 is never a hit.
    Fill(kList, "xml", true, view);
    // Both the caption "?xml" and the source contain the term, so only the rule for position 0
    // keeps the row out.
    EXPECT_EQ(view.Count(), 0u);
}

TEST(FilterPositions, SearchNeverMatchesHeaderRowsNorAnEmptyTerm) {
    ShownRows view;
    Fill(kList, "antrieb", true, view);
    // The word occurs only in the caption of header row 4, which can become a heading above hits
    // but is not a hit itself.
    EXPECT_EQ(view.Count(), 0u);

    Fill(kList, "", true, view);
    EXPECT_EQ(view.Count(), 0u);

    // The search term is not trimmed.
    Fill(kList, "servo1 ", true, view);
    // The caption "Servo1" has no blank after it, and the source, which does, has a capital S. A
    // trimmed term would have found row 9.
    EXPECT_EQ(view.Count(), 0u);
}

// The views are positions in the document: a heading names its header row's own position,
// which the copies could only give as "0".
TEST(FilterPositions, GroupAndSearchGiveDocumentPositions) {
    using P = ShownPosition;
    // The flag is true for a heading that a search puts above its hits. Row 7 is absent, since its
    // source has only "Mass" with a capital.
    EXPECT_EQ(
        FilterPositions(kList, "mass", true),
        (std::vector<P>{{2, true}, {3, false}, {4, true}, {6, false}, {8, true}, {9, false}}));
    // In a group the header is an ordinary row of the run, so its flag stays false.
    EXPECT_EQ(FilterPositions(kList, "masse", false), (std::vector<P>{{2, false}, {3, false}}));
    EXPECT_TRUE(FilterPositions(RowTable(), "mass", true).empty());
}
