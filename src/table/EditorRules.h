#pragma once
// The plain rules of the editor area: catalogue lookup, help text, the choice and fill of the
// editor panel for the selected row (as a plan that the panels apply), and the key filter of
// the value and group fields.

#include <array>
#include <functional>
#include <optional>

#include "catalogue/Catalogue.h"
#include "paramfile/RowTable.h"

namespace kt {

// The catalogue entry text behind "<name>" (name compared ignoring ASCII case; first matching
// slot of 0..DescriptionCount-1), at most 1000 characters; "" when no slot matches.
Text DescriptionFor(const Catalogue& catalogue, const Text& name);

// The value between the first ">" of source and the first "</" within the 1000 characters
// behind it (line breaks kept); "" when those 1000 characters hold no "</".
Text InnerValue(const Text& source);

// The number of comma-separated parts of a format hint up to the first empty part: 1 for ""
// or a hint without comma. Raises OverflowError for a 256th part (the count is a byte).
int FormatFieldCount(const Text& hint);

// A catalogue entry text split into format hint and help text.
struct HelpParts {
    Text FormatHint;  // " " + the characters 8 to the first "}" (" {f,f,f}"); "" without "}"
    Text Help;        // the rest (at most 1000 characters), "#" -> CR LF, UTF-8 umlauts and
                      // en dash -> Windows-1252 umlauts and "-"
};
HelpParts SplitHelp(const Text& description);

// The group number shown in a group field: the 5 characters behind the first `group="` of
// source, cut before the next double quote; "" when source has no "group=".
Text GroupFieldText(const Text& source);

// ExtraKeyChars that makes the key filter accept every character: exactly one NUL.
inline const Text kAcceptAllKeys(1, '\0');

enum class EditorPanel {
    None,    // nothing_panel1
    Single,  // edit1valpanel: edit1val, group1edit
    Multi,   // edit3valpanel: edit3val1..5, Wert1..5, group3edit
    Memo,    // memopanel: Memo1, groupedit
};

// Designed geometry of the multi-value panel that the plan's panel height follows.
constexpr std::array<int, 5> kWertLabelTops{42, 73, 103, 133, 164};  // Wert1..Wert5
constexpr int kWertLabelHeight = 16;
constexpr int kPanelBottomMargin = 10;  // panel ends this far below its last caption

// Everything Timer1Timer does for a selected row, as data. The UI hides the other panels,
// shows Panel, applies the members that belong to it, sets EditedRow to the row and
// EditorValue, shows HelpText, moves the focus when FocusEditor is set and clears FocusEditor.
struct EditorPlan {
    EditorPanel Panel = EditorPanel::None;
    Text HelpText;          // help pane RichEdit: cleaned description + " " (" " without entry)
    Text FormatHint;        // " {f}" or ""
    Text EditorValue;       // InnerValue(source), set for every panel including None
    Text CaptionLabel;      // l11 / l31 / mempanel: row caption + FormatHint
    bool ReadOnly = false;  // value fields and group field read-only (check box cleared)
    // Why the fields are read-only, in the interface language (see ReadOnlyTip); "" when not.
    Text ReadOnlyTip;
    // New ExtraKeyChars ("." for "f" hints, "", or kAcceptAllKeys); empty: leave it as it was
    // (memo fill and no editor; a single-value fill that falls back to memo still sets it).
    std::optional<Text> ExtraKeyChars;

    // Field i: Single [0] edit1val; Multi [0..4] edit3val1..5; Memo [0] Memo1.
    std::array<Text, 5> FieldTexts{};
    // Multi: edit3val1..5 and their labels Wert1..5 (fields 1 and 2 always visible).
    std::array<bool, 5> FieldVisible{};
    // Multi: captions of Wert1..Wert5.
    std::array<Text, 5> FieldCaptions{};
    // Single [0] edit1val: 150 text mode, else 75; 120 when the group field is visible.
    // Multi: edit3val1/2 98 (150 in pair mode), edit3val3..5 as designed 98, 92, 92.
    std::array<int, 5> FieldWidths{};
    // Maximum lengths, 0 = no limit. Single [0]: 0 in text mode, else 8. Multi: edit3val1/2 8
    // (25 in pair mode), edit3val3..5 as designed 8, 5, 5.
    std::array<int, 5> FieldMaxLengths{};
    // Multi: height of edit3valpanel, 10 pixels below the last caption (190, 129 or 99).
    std::optional<int> PanelHeight;

    // The group field of the chosen panel and its label: visible when source has "group=";
    // read-only with ReadOnly; GroupText goes into the field and its hint.
    bool GroupVisible = false;
    Text GroupText;
};

// Why a row's editor is read-only, in the interface language: an element added from the
// documentation (row mark "new") has not been accepted yet; any other is write-protected.
Text ReadOnlyTip(const Row& row, Language language);

// Plans the editor for a selected row (Timer1Timer with SelectedRow set; for no row the UI
// shows nothing_panel1 and a help pane of " " and keeps EditedRow/EditorValue). source is the
// row source of the row's source row (ListView1 row at the source position for a FilterView
// row). convertsToFloat tells whether a text converts completely to a number in the user's
// number format; decimalSeparator is that format's separator. No editor for an empty value
// without "edit" in source or of a header row, nor for a value beginning "?"; otherwise the
// single panel for one hint part, the multi panel for 2..5, the memo panel for 6 or more and
// for values that the chosen panel cannot show. Raises OverflowError naming the element for a
// hint of 256 or more parts before anything is decided (the editor stays as it was).
EditorPlan PlanEditor(const Catalogue& catalogue, const Row& selectedRow, const Text& source,
                      Language language, char decimalSeparator,
                      const std::function<bool(const Text&)>& convertsToFloat);

// True when value is the placeholder of an element just added from the new-element menu: the
// row is marked "new" and its value is its own name.
bool IsNewElementPlaceholder(const Row& row, const Text& value);

// Key filter edit3val1KeyPress: true when the typed character c is accepted. extraKeyChars
// kAcceptAllKeys accepts everything (commaArmed untouched). Otherwise "," is accepted when
// commaArmed; else c must be in extraKeyChars + "-01234567890" + backspace + tab, a "-" only
// when fieldText has none and selectionStart (0-based) is 0, a "." only when fieldText has
// none. commaArmed is cleared in both of these cases.
bool AcceptKey(char c, const Text& extraKeyChars, bool& commaArmed, const Text& fieldText,
               int selectionStart);

// The character that a key typed into a field stands for: in a number field (extraKeyChars not
// kAcceptAllKeys) a "," is the decimal point "." unless commaArmed lets a comma through, since
// each value of a panel has a field of its own. Any other character stays as typed.
char TypedChar(char c, const Text& extraKeyChars, bool commaArmed);

// What a paste of clip at caret into fieldText inserts when it is judged as typing: each
// character through TypedChar (no comma armed) and AcceptKey. None when the filter would refuse
// any character of it, or when the field would then hold more than maxLength characters: such
// a paste is refused whole rather than changed into another value.
std::optional<Text> PasteAsTyped(const Text& clip, const Text& extraKeyChars, const Text& fieldText,
                                 int caret, std::size_t maxLength);

}  // namespace kt
