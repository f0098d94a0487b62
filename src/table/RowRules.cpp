#include "table/RowRules.h"

#include "platform/Ttunit.h"

namespace kt {

namespace {
const Text kEditYes = "edit=\"yes\"";
const Text kEditNo = "edit=\"no\"";
}  // namespace

RowColours RowColoursFor(const Row& row, bool expertMode) {
    RowColours colours;
    const Rgb dim = expertMode ? kWhite : kGrey;
    if (Copy(row.Caption, 1, 2) == "- " && row.Value().empty()) {
        colours.Background = kAqua;
        colours.Foreground = kBlack;
    } else if (!row.Checked) {
        colours.Foreground = dim;
    }
    if (row.SubItems.size() >= 2 && row.SubItems[1] == "new") {
        colours.Foreground = kRed;
        if (!expertMode) {
            colours.Foreground = kOrange;
        }
    }
    if (row.SubItems.size() >= 2 && row.SubItems[1] == "pos") {
        colours.Foreground = kLime;
    }
    return colours;
}

CheckBoxAction CheckBoxActionFor(const Row& row, bool inFilterView, std::string_view source,
                                 bool expertMode) {
    CheckBoxAction action;
    if (row.SubItems.empty()) {
        return action;
    }
    // The change that this clearing causes meets the same "!" value and changes nothing more,
    // so Busy is not needed here.
    if (row.Value() == "!") {
        action.SetChecked = false;
        return action;
    }
    if (row.Value().empty() || !Contains(source, "edit")) {
        action.SetChecked = false;
        action.BusyAroundSet = true;
        return action;
    }
    const bool writable = Contains(source, kEditYes);
    if (!expertMode) {
        // Outside expert mode the check box only shows the write protection: a click on it is
        // undone at once.
        action.SetChecked = writable;
        action.BusyAroundSet = true;
        return action;
    }
    if (row.Checked == writable) {
        return action;
    }
    Text s(source);
    if (row.Checked) {
        ReplaceFirst(s, kEditNo, kEditYes);
    } else {
        ReplaceFirst(s, kEditYes, kEditNo);
    }
    action.NewSource = std::move(s);
    action.MirrorToListRow = inFilterView;
    action.EnableSave = true;
    return action;
}

}  // namespace kt
