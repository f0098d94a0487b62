/*
 * Checks two rules about a table row: which colours it is drawn in, and what has to happen after
 * its check box changes. Rows are built in memory and handed to the rule together with the expert
 * flag and, for the check box, the row's source text. The rules answer with a value whose fields
 * are compared, so no table or window takes part and the tests do not depend on their order. An
 * empty optional in an answer means that nothing is to be set, which is different from false or an
 * empty text.
 */
#include <gtest/gtest.h>

#include <vector>

#include "table/RowRules.h"

using namespace kt;

namespace {

// The length of subItems matters as well as its content: {} is a row without a value entry, {""} a
// row whose value is empty. Entry 0 is the value and entry 1 the mark, such as "new" or "pos".
Row MakeRow(const Text& caption, std::vector<Text> subItems, bool checked) {
    Row row;
    row.Caption = caption;
    row.SubItems = std::move(subItems);
    row.Checked = checked;
    return row;
}

// The expected text colour of a row for which the rule names none.
std::optional<Rgb> Default() {
    return std::nullopt;
}

}  // namespace

// The text colour has an expectation for each mode, the background a single one because it must
// not depend on expert mode.
struct ColourCase {
    const char* name;
    Row row;
    std::optional<Rgb> textExpertOff;
    std::optional<Rgb> textExpertOn;
    std::optional<Rgb> background;
};

TEST(RowColours, EveryRowStateInBothModes) {
    // Mark and header are judged separately: "- G -" with {"", "new"} takes its text colour from
    // the mark, orange or red, and still gets the aqua background of a header. A header needs both
    // the dashed caption and an empty or absent value, so "- x -" with the value "1" is coloured
    // like an ordinary element.
    const ColourCase cases[] = {
        {"header row", MakeRow("- Antrieb -", {""}, false), kBlack, kBlack, kAqua},
        {"header row without value entry", MakeRow("- Antrieb -", {}, false), kBlack, kBlack,
         kAqua},
        {"header row checked", MakeRow("- Antrieb -", {""}, true), kBlack, kBlack, kAqua},
        {"dash caption with value is an element", MakeRow("- x -", {"1"}, true), Default(),
         Default(), std::nullopt},
        {"dash caption with value, protected", MakeRow("- x -", {"1"}, false), kGrey, kWhite,
         std::nullopt},
        {"single dash is no header", MakeRow("-x", {""}, true), Default(), Default(), std::nullopt},
        {"write-protected", MakeRow("Mass", {"4.2"}, false), kGrey, kWhite, std::nullopt},
        {"writable", MakeRow("Mass", {"4.2"}, true), Default(), Default(), std::nullopt},
        {"new protected", MakeRow("Mass", {"", "new"}, false), kOrange, kRed, std::nullopt},
        {"new writable", MakeRow("Mass", {"", "new"}, true), kOrange, kRed, std::nullopt},
        {"pos protected", MakeRow("Mass", {"1", "pos"}, false), kLime, kLime, std::nullopt},
        {"pos writable", MakeRow("Mass", {"1", "pos"}, true), kLime, kLime, std::nullopt},
        {"empty mark", MakeRow("Mass", {"1", ""}, true), Default(), Default(), std::nullopt},
        {"new header keeps aqua", MakeRow("- G -", {"", "new"}, false), kOrange, kRed, kAqua},
        {"mark is case-sensitive", MakeRow("Mass", {"1", "NEW"}, true), Default(), Default(),
         std::nullopt},
        {"value new is no mark", MakeRow("Mass", {"new"}, true), Default(), Default(),
         std::nullopt},
        {"header row with an empty mark", MakeRow("- Antrieb -", {"", ""}, false), kBlack, kBlack,
         kAqua},
    };
    for (const ColourCase& c : cases) {
        const RowColours off = RowColoursFor(c.row, false);
        const RowColours on = RowColoursFor(c.row, true);
        EXPECT_EQ(off.Foreground, c.textExpertOff) << c.name;
        EXPECT_EQ(on.Foreground, c.textExpertOn) << c.name;
        EXPECT_EQ(off.Background, c.background) << c.name;
        EXPECT_EQ(on.Background, c.background) << c.name;
    }
}

namespace {
// The two sources differ only in the edit value, so switching one must give exactly the other.
const Text kYesSource = "<Mass edit=\"yes\">4.2</Mass>";
const Text kNoSource = "<Mass edit=\"no\">4.2</Mass>";
}  // namespace

TEST(CheckBoxRule, RowsThatNeverKeepACheckBox) {
    // These rows get the same answer in both modes, so each case runs with expert off and on.
    for (bool expert : {false, true}) {
        // No value entry at all: nothing happens.
        const CheckBoxAction none =
            CheckBoxActionFor(MakeRow("?xml", {}, true), false, kYesSource, expert);
        // An empty SetChecked leaves the box as it is, although this row was passed in as checked.
        EXPECT_FALSE(none.SetChecked.has_value());
        EXPECT_FALSE(none.NewSource.has_value());
        EXPECT_FALSE(none.EnableSave);

        // "!" is cleared without Busy, before the source is looked at.
        const CheckBoxAction bang =
            CheckBoxActionFor(MakeRow("Mass", {"!"}, true), false, kYesSource, expert);
        // Comparing the optional with false also fails when it is empty, so this demands an
        // explicit clearing.
        EXPECT_EQ(bang.SetChecked, false);
        EXPECT_FALSE(bang.BusyAroundSet);
        EXPECT_FALSE(bang.NewSource.has_value());

        // Header row (empty value, empty source), empty value, source without "edit".
        const Row rows[] = {MakeRow("- Antrieb -", {""}, true), MakeRow("Rotor", {""}, true),
                            MakeRow("Mass", {"4.2"}, true)};
        // Paired with rows by index. Rotor has an edit attribute but no value, Mass a value but no
        // edit attribute, so each shows one condition that is enough to clear the box.
        const Text sources[] = {"", "<Rotor edit=\"yes\">", "<Mass>4.2</Mass>"};
        for (int i = 0; i < 3; ++i) {
            const CheckBoxAction a = CheckBoxActionFor(rows[i], false, sources[i], expert);
            EXPECT_EQ(a.SetChecked, false) << i;
            EXPECT_TRUE(a.BusyAroundSet) << i;
            EXPECT_FALSE(a.NewSource.has_value()) << i;
            EXPECT_FALSE(a.EnableSave) << i;
        }
    }
    // "edit" is looked for case-sensitively.
    EXPECT_EQ(
        CheckBoxActionFor(MakeRow("Mass", {"1"}, true), false, "<Mass EDIT=\"yes\">1</Mass>", true)
            .SetChecked,
        false);
}

TEST(CheckBoxRule, OutsideExpertModeTheCheckBoxOnlyShowsTheProtection) {
    struct Case {
        bool checked;
        Text source;
        bool expected;
    };
    // The source decides and the box follows it, whatever its state was. A value other than yes,
    // here "maybe", counts as protected and clears the box.
    const Case cases[] = {
        {false, kYesSource, true},  // a click that cleared it is undone
        {true, kNoSource, false},   // a click that set it is undone
        {true, kYesSource, true},
        {true, "<Mass edit=\"maybe\">4.2</Mass>", false},
    };
    for (const Case& c : cases) {
        const CheckBoxAction a =
            CheckBoxActionFor(MakeRow("Mass", {"4.2"}, c.checked), false, c.source, false);
        EXPECT_EQ(a.SetChecked, c.expected) << c.source;
        EXPECT_TRUE(a.BusyAroundSet);
        // The source stays untouched in this mode, so there is nothing new to save either.
        EXPECT_FALSE(a.NewSource.has_value());
        EXPECT_FALSE(a.EnableSave);
        EXPECT_FALSE(a.MirrorToListRow);
    }
}

TEST(CheckBoxRule, ExpertModeSwitchesTheEditAttribute) {
    // Here the direction is reversed: the box decides and the source follows. A checked box over
    // edit="no" gives edit="yes", and the box itself needs no correction.
    const CheckBoxAction set =
        CheckBoxActionFor(MakeRow("Mass", {"4.2"}, true), false, kNoSource, true);
    EXPECT_FALSE(set.SetChecked.has_value());
    EXPECT_EQ(set.NewSource, kYesSource);
    EXPECT_TRUE(set.EnableSave);
    EXPECT_FALSE(set.MirrorToListRow);

    // The source from the first step is fed back with the box cleared, so two switches must end at
    // the text they began with.
    const CheckBoxAction back =
        CheckBoxActionFor(MakeRow("Mass", {"4.2"}, false), false, *set.NewSource, true);
    EXPECT_EQ(back.NewSource, kNoSource);
    EXPECT_TRUE(back.EnableSave);

    // Only the first occurrence is switched.
    const CheckBoxAction first = CheckBoxActionFor(MakeRow("Mass", {"4.2"}, false), false,
                                                   "<a edit=\"yes\"><b edit=\"yes\">4.2</b>", true);
    EXPECT_EQ(first.NewSource, "<a edit=\"no\"><b edit=\"yes\">4.2</b>");

    // Check box already agreeing with the source: nothing to do.
    for (const auto& [checked, source] : {std::pair{true, kYesSource}, {false, kNoSource}}) {
        const CheckBoxAction a =
            CheckBoxActionFor(MakeRow("Mass", {"4.2"}, checked), false, source, true);
        EXPECT_FALSE(a.SetChecked.has_value());
        // No new source is reported instead of an identical one, and saving is not enabled for a
        // change that alters nothing.
        EXPECT_FALSE(a.NewSource.has_value());
        EXPECT_FALSE(a.EnableSave);
    }
}

TEST(CheckBoxRule, ExpertModeWithNeitherFormKeepsSourceButEnablesSave) {
    // "editable" contains "edit", so the row is not treated as one without the attribute. Neither
    // edit="yes" nor edit="no" occurs in it, so there is nothing to replace and the same text
    // comes back as the new source.
    const Text source = "<Mass editable=\"1\">4.2</Mass>";
    const CheckBoxAction a = CheckBoxActionFor(MakeRow("Mass", {"4.2"}, true), false, source, true);
    EXPECT_FALSE(a.SetChecked.has_value());  // stays set
    EXPECT_EQ(a.NewSource, source);
    EXPECT_TRUE(a.EnableSave);
}

TEST(CheckBoxRule, FilterViewRowIsMirroredToItsListRow) {
    const Row filterRow = MakeRow("Mass", {"4.2", ""}, true);
    // The second argument says that the row belongs to the filter view. The source is switched as
    // for a list row, and the mirror flag is added so that the list row can be brought into line.
    const CheckBoxAction a = CheckBoxActionFor(filterRow, true, kNoSource, true);
    EXPECT_EQ(a.NewSource, kYesSource);
    EXPECT_TRUE(a.MirrorToListRow);
    EXPECT_TRUE(a.EnableSave);

    // Outside expert mode a FilterView row is only set back, nothing is mirrored.
    const CheckBoxAction off = CheckBoxActionFor(filterRow, true, kNoSource, false);
    EXPECT_EQ(off.SetChecked, false);
    EXPECT_FALSE(off.MirrorToListRow);
}
