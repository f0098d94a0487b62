#include "table/EditorRules.h"

#include <algorithm>

#include "platform/Errors.h"
#include "platform/Messages.h"
#include "platform/Ttunit.h"

namespace kt {

namespace {

constexpr std::size_t kMaxDescription = 1000;
constexpr int kMaxFieldCount = 255;  // the count is a byte

// Designed sizes of the value fields.
constexpr int kSingleNumberWidth = 75;
constexpr int kSingleTextWidth = 150;
constexpr int kSingleWidthBesideGroup = 120;
constexpr int kSingleNumberMaxLength = 8;
constexpr std::array<int, 5> kMultiWidths{98, 98, 98, 92, 92};
constexpr std::array<int, 5> kMultiMaxLengths{8, 8, 8, 5, 5};
constexpr int kPairWidth = 150;
constexpr int kPairMaxLength = 25;
constexpr std::size_t kTextModeLimit = 25;  // longer texts go to the memo panel

Text WithDecimalSeparator(Text t, char decimalSeparator) {
    ReplaceFirst(t, ".", Text(1, decimalSeparator));
    return t;
}

void PlanGroupField(EditorPlan& plan, const Text& source) {
    plan.GroupVisible = Contains(source, "group=");
    if (plan.GroupVisible) {
        plan.GroupText = GroupFieldText(source);
    }
}

void PlanMemo(EditorPlan& plan, const Text& v, const Text& source) {
    plan.Panel = EditorPanel::Memo;
    plan.FieldTexts[0] = v;
    PlanGroupField(plan, source);
}

void PlanSingle(EditorPlan& plan, const Text& v, const Text& h, const Text& source,
                char decimalSeparator, const std::function<bool(const Text&)>& convertsToFloat) {
    const Text t = WithDecimalSeparator(v, decimalSeparator);
    plan.ExtraKeyChars = Contains(h, "f") ? "." : "";
    const bool textMode = Contains(h, "s") && v.size() < kTextModeLimit;
    if (textMode) {
        plan.ExtraKeyChars = kAcceptAllKeys;
    }
    // The key filter has been set already when a non-number falls back to the memo panel.
    if (!textMode && !convertsToFloat(t)) {
        PlanMemo(plan, v, source);
        return;
    }
    plan.Panel = EditorPanel::Single;
    plan.FieldTexts[0] = v;
    plan.FieldMaxLengths[0] = textMode ? 0 : kSingleNumberMaxLength;
    plan.FieldWidths[0] = textMode ? kSingleTextWidth : kSingleNumberWidth;
    PlanGroupField(plan, source);
    if (plan.GroupVisible) {
        plan.FieldWidths[0] = kSingleWidthBesideGroup;
    }
}

void PlanMulti(EditorPlan& plan, const Text& v, const Text& h, int n, const Text& source,
               Language language, char decimalSeparator,
               const std::function<bool(const Text&)>& convertsToFloat) {
    const Text t = WithDecimalSeparator(FieldOf(v, ",", 1), decimalSeparator);
    const bool pairMode = Contains(h, "s,s");
    if (!pairMode && !convertsToFloat(t)) {
        PlanMemo(plan, v, source);
        return;
    }
    if (!FieldOf(v, ",", 6).empty()) {
        PlanMemo(plan, v, source);
        return;
    }
    plan.Panel = EditorPanel::Multi;
    for (int i = 0; i < 5; ++i) {
        plan.FieldTexts[i] = FieldOf(v, ",", static_cast<std::uint16_t>(i + 1));
    }
    plan.ExtraKeyChars = Contains(h, "f") ? "." : "";
    // Fields 1 and 2 always get the size of field 3 back: a pair fill widens them.
    plan.FieldWidths = kMultiWidths;
    plan.FieldMaxLengths = kMultiMaxLengths;

    for (int i = 0; i < 5; ++i) {
        plan.FieldCaptions[i] = Say(language, Msg::CaptionValueN, {DecimalText(i + 1)});
    }
    int lastCaption = 4;
    if (n == 3) {
        plan.FieldCaptions[0] = Say(language, Msg::CaptionX);
        plan.FieldCaptions[1] = Say(language, Msg::CaptionY);
        plan.FieldCaptions[2] = Say(language, Msg::CaptionZ);
        lastCaption = 2;
    } else if (n == 2 && !pairMode) {
        plan.FieldCaptions[0] = "Pitch min";
        plan.FieldCaptions[1] = "Pitch max";
        lastCaption = 1;
    } else if (n == 2) {
        plan.FieldCaptions[0] = Say(language, Msg::CaptionTitle);
        plan.FieldCaptions[1] = Say(language, Msg::CaptionFile);
        lastCaption = 1;
        plan.FieldWidths[0] = plan.FieldWidths[1] = kPairWidth;
        plan.FieldMaxLengths[0] = plan.FieldMaxLengths[1] = kPairMaxLength;
        plan.ExtraKeyChars = kAcceptAllKeys;
    }
    plan.PanelHeight = kWertLabelTops[lastCaption] + kWertLabelHeight + kPanelBottomMargin;

    // A value with more fields than the hint names still shows them (the fourth may lie below
    // the panel's edge), so that leaving the panel writes all of them back.
    plan.FieldVisible[0] = plan.FieldVisible[1] = true;
    for (int i = 2; i < 5; ++i) {
        plan.FieldVisible[i] = !plan.FieldTexts[i].empty() || n > i;
    }
    PlanGroupField(plan, source);
}

}  // namespace

Text DescriptionFor(const Catalogue& catalogue, const Text& name) {
    const Text key = "<" + UpperAscii(name) + ">";
    const std::size_t count = catalogue.DescriptionCount;
    for (std::size_t i = 0; i < count && i < catalogue.DescriptionTable.size(); ++i) {
        const Text& entry = catalogue.DescriptionTable[i];
        if (UpperAscii(Copy(entry, 1, name.size() + 2)) == key) {
            return Copy(entry, name.size() + 3, kMaxDescription);
        }
    }
    return {};
}

Text InnerValue(const Text& source) {
    const Text behind = Copy(source, Pos(">", source) + 1, kMaxDescription);
    const std::uint16_t end = Pos("</", behind);
    if (end == 0) {
        return {};
    }
    return Copy(behind, 1, end - 1);
}

int FormatFieldCount(const Text& hint) {
    int count = 1;
    if (hint.size() > kMaxWord) {
        // Positions past 16 bits: FieldOf decides, and raises where it must.
        while (!FieldOf(hint, ",", static_cast<std::uint16_t>(count + 1)).empty()) {
            if (count == kMaxFieldCount) {
                throw OverflowError();
            }
            ++count;
        }
        return count;
    }
    // Field n (from 2) is the text between the (n-1)-th comma and the next one or the end; the
    // count ends before the first empty or missing field. One walk over the hint.
    for (std::size_t comma = hint.find(','); comma != Text::npos;) {
        const std::size_t next = hint.find(',', comma + 1);
        if ((next == Text::npos ? hint.size() : next) == comma + 1) {
            break;
        }
        if (count == kMaxFieldCount) {
            throw OverflowError();
        }
        ++count;
        comma = next;
    }
    return count;
}

HelpParts SplitHelp(const Text& description) {
    HelpParts parts;
    Text d = description;
    const std::uint16_t q = Pos("}", d);
    if (q > 0) {
        // The seven characters before the hint are the documentation's format command.
        parts.FormatHint = " " + (q >= 8 ? Copy(d, 8, q - 7) : Text());
        d = Copy(d, q + 1, kMaxDescription);
    }
    ReplaceAll(d, "#", "\r\n");
    // The documentation may be saved as UTF-8; the help pane shows Windows-1252.
    ReplaceAll(d, "\xC3\x9F", "\xDF");
    ReplaceAll(d, "\xC3\xA4", "\xE4");
    ReplaceAll(d, "\xC3\xB6", "\xF6");
    ReplaceAll(d, "\xC3\xBC", "\xFC");
    ReplaceAll(d, "\xC3\x84", "\xC4");
    ReplaceAll(d, "\xC3\x96", "\xD6");
    ReplaceAll(d, "\xC3\x9C", "\xDC");
    ReplaceAll(d, "\xE2\x80\x93", "-");
    parts.Help = std::move(d);
    return parts;
}

Text GroupFieldText(const Text& source) {
    const std::uint16_t p = Pos("group=", source);
    if (p == 0) {
        return {};
    }
    // Behind group= and its opening double quote.
    Text group = Copy(source, p + 7, 5);
    const std::uint16_t quote = Pos("\"", group);
    if (quote > 0) {
        group = Copy(group, 1, quote - 1);
    }
    return group;
}

Text ReadOnlyTip(const Row& row, Language language) {
    if (row.HasMark("new")) {
        return Say(language, Msg::TipNewElement);
    }
    return Say(language, Msg::TipWriteProtected);
}

bool IsNewElementPlaceholder(const Row& row, const Text& value) {
    return row.Mark() == "new" && !value.empty() && value == row.Caption;
}

EditorPlan PlanEditor(const Catalogue& catalogue, const Row& selectedRow, const Text& source,
                      Language language, char decimalSeparator,
                      const std::function<bool(const Text&)>& convertsToFloat) {
    EditorPlan plan;
    const HelpParts parts = SplitHelp(DescriptionFor(catalogue, selectedRow.Caption));
    const Text& h = parts.FormatHint;
    plan.FormatHint = h;
    plan.HelpText = parts.Help + " ";
    plan.ReadOnly = !selectedRow.Checked;
    if (plan.ReadOnly) {
        plan.ReadOnlyTip = ReadOnlyTip(selectedRow, language);
    }
    const bool noEditorWhenEmpty =
        !Contains(source, "edit") || StartsWith(selectedRow.Caption, "- ");
    const Text v = InnerValue(source);
    plan.EditorValue = v;
    int n = 1;
    try {
        n = FormatFieldCount(h);
    } catch (const OverflowError&) {
        // Said about a documentation entry the user cannot see: name the element it is for.
        throw OverflowError("Integer overflow: die Formatangabe von " + Trim(selectedRow.Caption) +
                            " hat mehr als " + DecimalText(kMaxFieldCount) + " Teile");
    }
    plan.CaptionLabel = selectedRow.Caption + h;

    // No editor for a container or header row, nor for a value that begins with "?".
    if ((noEditorWhenEmpty && v.empty()) || StartsWith(v, "?")) {
        plan.Panel = EditorPanel::None;
    } else if (IsNewElementPlaceholder(selectedRow, v) && n >= 2 && n <= 5) {
        // A colour or texture element just added holds its name until it has a value: the
        // panel of its format opens with empty fields (the name is what a value replaces).
        PlanMulti(plan, "0", h, n, source, language, decimalSeparator, convertsToFloat);
        plan.FieldTexts[0].clear();
    } else if (n == 1) {
        PlanSingle(plan, v, h, source, decimalSeparator, convertsToFloat);
    } else if (n >= 6) {
        PlanMemo(plan, v, source);
    } else {
        PlanMulti(plan, v, h, n, source, language, decimalSeparator, convertsToFloat);
    }
    return plan;
}

bool AcceptKey(char c, const Text& extraKeyChars, bool& commaArmed, const Text& fieldText,
               int selectionStart) {
    if (extraKeyChars == kAcceptAllKeys) {
        return true;
    }
    bool accept = false;
    if (c == ',' && commaArmed) {
        accept = true;
    } else {
        const Text allowed = extraKeyChars + "-01234567890" + "\b\t";
        accept = allowed.find(c) != Text::npos;
        if (accept && c == '-' && (Contains(fieldText, "-") || selectionStart != 0)) {
            accept = false;
        }
        if (accept && c == '.' && Contains(fieldText, ".")) {
            accept = false;
        }
    }
    commaArmed = false;
    return accept;
}

char TypedChar(char c, const Text& extraKeyChars, bool commaArmed) {
    return c == ',' && !commaArmed && extraKeyChars != kAcceptAllKeys ? '.' : c;
}

std::optional<Text> PasteAsTyped(const Text& clip, const Text& extraKeyChars, const Text& fieldText,
                                 int caret, std::size_t maxLength) {
    if (fieldText.size() + clip.size() > maxLength) {
        return std::nullopt;
    }
    Text inserted;
    for (const char typed : clip) {
        const char c = TypedChar(typed, extraKeyChars, false);
        Text now = fieldText;
        now.insert(std::min(static_cast<std::size_t>(caret), now.size()), inserted);
        const std::size_t at = static_cast<std::size_t>(caret) + inserted.size();
        bool commaArmed = false;
        if (!AcceptKey(c, extraKeyChars, commaArmed, now, static_cast<int>(at))) {
            return std::nullopt;
        }
        inserted += c;
    }
    return inserted;
}

}  // namespace kt
