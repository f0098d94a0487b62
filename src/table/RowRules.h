#pragma once
// The plain rules of the two list views: the colour of a row and what a change of a row does
// to its check box and its row source. The list views apply the results; these functions
// touch no table.

#include <cstdint>
#include <optional>

#include "paramfile/RowTable.h"

namespace kt {

struct Rgb {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    bool operator==(const Rgb&) const = default;
};

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kAqua{0, 255, 255};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kGrey{128, 128, 128};
constexpr Rgb kYellow{255, 255, 0};  // the window's font colour: the lists' default text colour
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kOrange{255, 128, 128};  // font colour of the hidden label "orange" (light red)
constexpr Rgb kLime{0, 255, 0};

// Colours of one row, both columns. An empty colour means the list's own: default text
// (kYellow) or the list background.
struct RowColours {
    std::optional<Rgb> Foreground;  // text colour
    std::optional<Rgb> Background;
};

// ListView1CustomDrawItem: black on aqua for a group header row (caption begins "- " and value
// empty), else grey (white in expert mode) text for a cleared check box, else default; then a
// "new" mark gives red (light red outside expert mode) and a "pos" mark lime, each only when
// the row has at least two value entries.
RowColours RowColoursFor(const Row& row, bool expertMode);

// What ListView1Change does to a row after its own first steps, which stay with the list view:
// do nothing while Busy is set; restart Timer1; make the row SelectedRow (stop for none).
// Every member left empty/false means: nothing to do.
struct CheckBoxAction {
    std::optional<bool> SetChecked;  // new check box state of the changed row
    bool BusyAroundSet = false;      // set Busy while SetChecked is applied (false for a "!" row)
    std::optional<Text> NewSource;   // SetRowSource of the source row with this text
    bool MirrorToListRow = false;    // give the ListView1 source row the row's check box state
    bool EnableSave = false;         // enable save_it
};

// The check-box rule for a changed row of ListView1 (inFilterView false) or FilterView.
// source is the row source of the row's source row (for a FilterView row the ListView1 row at
// its source position). A row without value entry: nothing; value "!": clear without Busy;
// empty value or no "edit" in source: clear; outside expert mode: show edit="yes"; in expert
// mode a changed check box switches edit="no"/edit="yes" in source (unchanged when neither
// form is there) and enables save.
CheckBoxAction CheckBoxActionFor(const Row& row, bool inFilterView, std::string_view source,
                                 bool expertMode);

}  // namespace kt
