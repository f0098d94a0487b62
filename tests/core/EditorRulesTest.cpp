#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <optional>
#include <vector>

#include "platform/Errors.h"
#include "platform/Ttunit.h"
#include "table/EditorRules.h"

using namespace kt;

namespace {

Catalogue MakeCatalogue(std::initializer_list<Text> entries) {
    Catalogue catalogue;
    for (const Text& e : entries) {
        catalogue.DescriptionTable[catalogue.DescriptionCount++] = e;
    }
    return catalogue;
}

// A number in the C locale, the whole text and nothing else (as QLocale::c().toDouble).
bool CNumber(const Text& t) {
    double d = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
    return !t.empty() && ec == std::errc() && end == t.data() + t.size();
}

// A German number format: "," is the decimal separator, "." is not accepted.
bool GermanNumber(const Text& t) {
    if (t.find('.') != Text::npos) {
        return false;
    }
    Text c = t;
    const auto comma = c.find(',');
    if (comma != Text::npos) {
        c[comma] = '.';
    }
    return CNumber(c);
}

Row MakeRow(const Text& caption, const Text& value, bool checked = true) {
    Row row;
    row.Caption = caption;
    row.SubItems = {value};
    row.Checked = checked;
    return row;
}

const Catalogue kCatalogue = MakeCatalogue({
    "!Gruppe!Masse und Geometrie",
    "<Mass>\\format{f} Masse des Modells#in kg",
    "<Name>\\format{s} Name des Modells",
    "<Position>\\format{f,f,f} Lage des Schwerpunkts",
    "<Pitch>\\format{f,f} Einstellwinkel",
    "<Model>\\format{s,s} Anzeige und Datei",
    "<Quad>\\format{f,f,f,f} vier Werte",
    "<Six>\\format{f,f,f,f,f,f} sechs Werte",
    "<Rotor> Der Hauptrotor",
});

EditorPlan Plan(const Text& caption, const Text& source, bool checked = true, bool german = true) {
    return PlanEditor(kCatalogue, MakeRow(caption, InnerValue(source), checked), source,
                      LanguageOf(german), '.', CNumber);
}

Text Src(const Text& name, const Text& value, const Text& attributes = " edit=\"yes\"") {
    return "<" + name + attributes + ">" + value + "</" + name + ">";
}

}  // namespace

TEST(EditorRules, DescriptionForMatchesNameIgnoringCase) {
    EXPECT_EQ(DescriptionFor(kCatalogue, "Mass"), "\\format{f} Masse des Modells#in kg");
    EXPECT_EQ(DescriptionFor(kCatalogue, "MASS"), "\\format{f} Masse des Modells#in kg");
    EXPECT_EQ(DescriptionFor(kCatalogue, "Mas"), "");
    EXPECT_EQ(DescriptionFor(kCatalogue, "- Masse und Geometrie -"), "");
    EXPECT_EQ(DescriptionFor(kCatalogue, "Rotor"), " Der Hauptrotor");

    // Only slots below DescriptionCount count; the first match wins; at most 1000 characters.
    Catalogue c = MakeCatalogue({"<A>first", "<a>second", "<Long>" + Text(1200, 'x')});
    c.DescriptionTable[3] = "<Stale>old";
    EXPECT_EQ(DescriptionFor(c, "a"), "first");
    EXPECT_EQ(DescriptionFor(c, "Stale"), "");
    EXPECT_EQ(DescriptionFor(c, "Long"), Text(1000, 'x'));
}

TEST(EditorRules, InnerValue) {
    EXPECT_EQ(InnerValue("<Mass edit=\"yes\">4.2</Mass>"), "4.2");
    EXPECT_EQ(InnerValue("<Rotor edit=\"no\">"), "");
    EXPECT_EQ(InnerValue("<Note>a\r\nb</Note>"), "a\r\nb");
    EXPECT_EQ(InnerValue(""), "");
    // The closing tag must lie within 1000 characters behind the first ">".
    EXPECT_EQ(InnerValue("<M>" + Text(1000, '1') + "</M>"), "");
    EXPECT_EQ(InnerValue("<M>" + Text(998, '1') + "</M>"), Text(998, '1'));
}

TEST(EditorRules, FormatFieldCount) {
    EXPECT_EQ(FormatFieldCount(""), 1);
    EXPECT_EQ(FormatFieldCount(" {f}"), 1);
    EXPECT_EQ(FormatFieldCount(" {f,f,f}"), 3);
    EXPECT_EQ(FormatFieldCount(" {f,,f}"), 1);  // counting stops before the first empty part
    EXPECT_EQ(FormatFieldCount("f,f,"), 2);
    Text hint = "f";
    for (int i = 1; i < 255; ++i) {
        hint += ",f";
    }
    EXPECT_EQ(FormatFieldCount(hint), 255);
    EXPECT_THROW(FormatFieldCount(hint + ",f"), OverflowError);
    // The editor's overflow names the element whose hint has too many parts.
    try {
        PlanEditor(MakeCatalogue({"<Big>\\format{" + hint + ",f}"}), MakeRow("Big", "1"),
                   Src("Big", "1"), Language::German, '.', CNumber);
        ADD_FAILURE() << "no OverflowError";
    } catch (const OverflowError& e) {
        EXPECT_EQ(Text(e.what()),
                  "Integer overflow: die Formatangabe von Big hat mehr als 255 Teile");
    }
}

TEST(EditorRules, SplitHelp) {
    const HelpParts mass = SplitHelp("\\format{f} Masse des Modells#in kg");
    EXPECT_EQ(mass.FormatHint, " {f}");
    EXPECT_EQ(mass.Help, " Masse des Modells\r\nin kg");

    const HelpParts plain = SplitHelp(
        " Gr\xC3\xB6\xC3\x9F"
        "e \xE2\x80\x93 \xC3\x84\xC3\x96\xC3\x9C\xC3\xA4\xC3\xBC");
    EXPECT_EQ(plain.FormatHint, "");
    EXPECT_EQ(plain.Help,
              " Gr\xF6\xDF"
              "e - \xC4\xD6\xDC\xE4\xFC");

    // A "}" closer to the start than the format command gives a hint of a blank only.
    const HelpParts early = SplitHelp("a}rest");
    EXPECT_EQ(early.FormatHint, " ");
    EXPECT_EQ(early.Help, "rest");

    // The help text after the hint is at most 1000 characters.
    EXPECT_EQ(SplitHelp("\\format{f}" + Text(1100, 'y')).Help, Text(1000, 'y'));
}

TEST(EditorRules, GroupFieldText) {
    EXPECT_EQ(GroupFieldText("<Mass edit=\"yes\" group=\"12\">4.2</Mass>"), "12");
    EXPECT_EQ(GroupFieldText("<Mass group=\"1234567\">4.2</Mass>"), "12345");
    EXPECT_EQ(GroupFieldText("<Mass>4.2</Mass>"), "");
}

TEST(EditorPlan, SingleNumberPanel) {
    const EditorPlan p = Plan("Mass", Src("Mass", "4.2"));
    EXPECT_EQ(p.Panel, EditorPanel::Single);
    EXPECT_EQ(p.FieldTexts[0], "4.2");
    EXPECT_EQ(p.EditorValue, "4.2");
    EXPECT_EQ(p.CaptionLabel, "Mass {f}");
    EXPECT_EQ(p.FormatHint, " {f}");
    EXPECT_EQ(p.HelpText, " Masse des Modells\r\nin kg ");
    EXPECT_EQ(p.FieldMaxLengths[0], 8);
    EXPECT_EQ(p.FieldWidths[0], 75);
    EXPECT_EQ(p.ExtraKeyChars, ".");
    EXPECT_FALSE(p.ReadOnly);
    EXPECT_FALSE(p.GroupVisible);

    const EditorPlan ro = Plan("Mass", Src("Mass", "4.2", " edit=\"no\""), false);
    EXPECT_EQ(ro.Panel, EditorPanel::Single);
    EXPECT_TRUE(ro.ReadOnly);

    // The value is converted with the user's decimal separator.
    const EditorPlan de = PlanEditor(kCatalogue, MakeRow("Mass", "4.2"), Src("Mass", "4.2"),
                                     Language::German, ',', GermanNumber);
    EXPECT_EQ(de.Panel, EditorPanel::Single);
    EXPECT_EQ(de.FieldTexts[0], "4.2");
}

TEST(EditorPlan, SingleTextModeAndLongText) {
    const EditorPlan p = Plan("Name", Src("Name", "Rotor"));
    EXPECT_EQ(p.Panel, EditorPanel::Single);
    EXPECT_EQ(p.FieldWidths[0], 150);
    EXPECT_EQ(p.FieldMaxLengths[0], 0);
    EXPECT_EQ(p.ExtraKeyChars, kAcceptAllKeys);

    EXPECT_EQ(Plan("Name", Src("Name", Text(24, 'a'))).Panel, EditorPanel::Single);
    const EditorPlan longText = Plan("Name", Src("Name", Text(25, 'a')));
    EXPECT_EQ(longText.Panel, EditorPanel::Memo);
    EXPECT_EQ(longText.FieldTexts[0], Text(25, 'a'));
    EXPECT_EQ(longText.CaptionLabel, "Name {s}");
    EXPECT_EQ(longText.ExtraKeyChars, "");  // set by the single fill before it falls back
}

TEST(EditorPlan, SingleFallsBackToMemoForNonNumbers) {
    // No catalogue entry: empty hint, help pane a single blank.
    const EditorPlan p = Plan("Unknown", Src("Unknown", "abc"));
    EXPECT_EQ(p.Panel, EditorPanel::Memo);
    EXPECT_EQ(p.HelpText, " ");
    EXPECT_EQ(p.FormatHint, "");
    EXPECT_EQ(p.CaptionLabel, "Unknown");
    EXPECT_EQ(p.ExtraKeyChars, "");

    const EditorPlan f = Plan("Mass", Src("Mass", "4,2"));
    EXPECT_EQ(f.Panel, EditorPanel::Memo);
    EXPECT_EQ(f.ExtraKeyChars, ".");

    // "edit" in the source and an empty value without hint: an empty memo panel.
    const EditorPlan empty = Plan("Note", Src("Note", ""));
    EXPECT_EQ(empty.Panel, EditorPanel::Memo);
    EXPECT_EQ(empty.FieldTexts[0], "");

    // A value whose closing tag lies more than 1000 characters on is shown as empty.
    const EditorPlan tooLong = Plan("Mass", Src("Mass", Text(1001, '1')));
    EXPECT_EQ(tooLong.EditorValue, "");
    EXPECT_EQ(tooLong.Panel, EditorPanel::Memo);
    EXPECT_EQ(tooLong.FieldTexts[0], "");
}

struct MultiCase {
    const char* caption;
    const char* value;
    bool german;
    std::array<const char*, 5> captions;
    std::array<bool, 5> visible;
    int height;
    int width12;
    int maxLength12;
    const char* extraKeys;  // nullptr: the NUL that accepts everything
};

TEST(EditorPlan, MultiValueCaptionsSizesAndVisibility) {
    const MultiCase cases[] = {
        {"Position",
         "1.5,0,-2",
         true,
         {"X-Wert (<>)", "Y-Wert (^)", "Z-Wert (v)", "Wert4", "Wert5"},
         {true, true, true, false, false},
         129,
         98,
         8,
         "."},
        {"Position",
         "1.5,0,-2",
         false,
         {"X-value (<>)", "Y-value (^)", "Z-value (v)", "value4", "value5"},
         {true, true, true, false, false},
         129,
         98,
         8,
         "."},
        {"Pitch",
         "-5,12",
         true,
         {"Pitch min", "Pitch max", "Wert3", "Wert4", "Wert5"},
         {true, true, false, false, false},
         99,
         98,
         8,
         "."},
        {"Pitch",
         "-5,12",
         false,
         {"Pitch min", "Pitch max", "value3", "value4", "value5"},
         {true, true, false, false, false},
         99,
         98,
         8,
         "."},
        {"Model",
         "Falke,falke.obj",
         true,
         {"Anzeige", "Datei", "Wert3", "Wert4", "Wert5"},
         {true, true, false, false, false},
         99,
         150,
         25,
         nullptr},
        {"Model",
         "Falke,falke.obj",
         false,
         {"Title", "File", "value3", "value4", "value5"},
         {true, true, false, false, false},
         99,
         150,
         25,
         nullptr},
        {"Quad",
         "1,2,3,4",
         true,
         {"Wert1", "Wert2", "Wert3", "Wert4", "Wert5"},
         {true, true, true, true, false},
         190,
         98,
         8,
         "."},
        // More fields than the hint names: the extra field is shown as well.
        {"Position",
         "1,2,3,4",
         true,
         {"X-Wert (<>)", "Y-Wert (^)", "Z-Wert (v)", "Wert4", "Wert5"},
         {true, true, true, true, false},
         129,
         98,
         8,
         "."},
        {"Pitch",
         "1,2,,4,5",
         true,
         {"Pitch min", "Pitch max", "Wert3", "Wert4", "Wert5"},
         {true, true, false, true, true},
         99,
         98,
         8,
         "."},
    };
    for (const MultiCase& c : cases) {
        const EditorPlan p = Plan(c.caption, Src(c.caption, c.value), true, c.german);
        SCOPED_TRACE(Text(c.caption) + " " + c.value);
        ASSERT_EQ(p.Panel, EditorPanel::Multi);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(p.FieldCaptions[i], c.captions[i]) << i;
            EXPECT_EQ(p.FieldVisible[i], c.visible[i]) << i;
            EXPECT_EQ(p.FieldTexts[i], FieldOf(c.value, ",", static_cast<std::uint16_t>(i + 1)));
        }
        EXPECT_EQ(p.PanelHeight, c.height);
        EXPECT_EQ(p.FieldWidths, (std::array<int, 5>{c.width12, c.width12, 98, 92, 92}));
        EXPECT_EQ(p.FieldMaxLengths, (std::array<int, 5>{c.maxLength12, c.maxLength12, 8, 5, 5}));
        EXPECT_EQ(p.ExtraKeyChars, c.extraKeys ? Text(c.extraKeys) : kAcceptAllKeys);
    }
}

TEST(EditorPlan, MultiFallsBackToMemo) {
    // First field not a number, outside pair mode: memo, and the key filter stays as it was.
    const EditorPlan text = Plan("Position", Src("Position", "a,1,2"));
    EXPECT_EQ(text.Panel, EditorPanel::Memo);
    EXPECT_FALSE(text.ExtraKeyChars.has_value());
    EXPECT_EQ(text.FieldTexts[0], "a,1,2");
    EXPECT_EQ(text.CaptionLabel, "Position {f,f,f}");

    // Six value fields, or a hint with six parts.
    EXPECT_EQ(Plan("Position", Src("Position", "1,2,3,4,5,6")).Panel, EditorPanel::Memo);
    const EditorPlan six = Plan("Six", Src("Six", "1,2,3,4,5,6"));
    EXPECT_EQ(six.Panel, EditorPanel::Memo);
    EXPECT_FALSE(six.ExtraKeyChars.has_value());
    EXPECT_EQ(Plan("Six", Src("Six", "1")).Panel, EditorPanel::Memo);
}

TEST(EditorPlan, RowsWithoutEditor) {
    // Container element: no edit attribute, empty value; the help text is still there.
    const EditorPlan container = Plan("Rotor", "<Rotor>");
    EXPECT_EQ(container.Panel, EditorPanel::None);
    EXPECT_EQ(container.HelpText, " Der Hauptrotor ");
    EXPECT_EQ(container.EditorValue, "");

    const EditorPlan header = Plan("- Masse und Geometrie -", "");
    EXPECT_EQ(header.Panel, EditorPanel::None);
    EXPECT_EQ(header.HelpText, " ");

    const EditorPlan question = Plan("Mass", Src("Mass", "?4"));
    EXPECT_EQ(question.Panel, EditorPanel::None);
    EXPECT_EQ(question.EditorValue, "?4");
    EXPECT_FALSE(question.ExtraKeyChars.has_value());

    // A value without edit attribute still gets its editor.
    EXPECT_EQ(Plan("Mass", "<Mass>4.2</Mass>").Panel, EditorPanel::Single);
}

TEST(EditorPlan, GroupField) {
    const EditorPlan single = Plan("Mass", Src("Mass", "4.2", " edit=\"no\" group=\"12\""), false);
    EXPECT_TRUE(single.GroupVisible);
    EXPECT_EQ(single.GroupText, "12");
    EXPECT_EQ(single.FieldWidths[0], 120);
    EXPECT_TRUE(single.ReadOnly);

    EXPECT_EQ(Plan("Name", Src("Name", "Rotor", " edit=\"yes\" group=\"3\"")).FieldWidths[0], 120);

    const EditorPlan multi =
        Plan("Position", Src("Position", "1,2,3", " edit=\"yes\" group=\"1234567\""));
    EXPECT_EQ(multi.Panel, EditorPanel::Multi);
    EXPECT_TRUE(multi.GroupVisible);
    EXPECT_EQ(multi.GroupText, "12345");
    EXPECT_EQ(multi.FieldWidths[0], 98);

    const EditorPlan memo = Plan("Six", Src("Six", "x", " edit=\"yes\" group=\"7\""));
    EXPECT_EQ(memo.Panel, EditorPanel::Memo);
    EXPECT_TRUE(memo.GroupVisible);
    EXPECT_EQ(memo.GroupText, "7");
}

TEST(EditorPlan, ReadOnlyFieldsSayWhyInTheInterfaceLanguage) {
    EXPECT_EQ(Plan("Mass", Src("Mass", "4.2")).ReadOnlyTip, "");
    const Text source = Src("Mass", "4.2", " edit=\"no\"");
    EXPECT_EQ(Plan("Mass", source, false, true).ReadOnlyTip,
              "Schreibgesch\xFCtzt: der Schreibschutz l\xE4sst sich nur im Expertenmodus "
              "aufheben.");
    EXPECT_EQ(Plan("Mass", source, false, false).ReadOnlyTip,
              "Write-protected: the write protection can only be lifted in expert mode.");
    Row added = MakeRow("Mass", "1", false);
    added.SetMark("new");
    EXPECT_EQ(PlanEditor(kCatalogue, added, source, Language::English, '.', CNumber).ReadOnlyTip,
              "Added from the documentation and not yet accepted: lift the write protection "
              "in expert mode, then enter a value.");
    EXPECT_TRUE(
        Contains(PlanEditor(kCatalogue, added, source, Language::German, '.', CNumber).ReadOnlyTip,
                 "noch nicht \xFC"
                 "bernommen"));
}

TEST(KeyFilter, NumberField) {
    bool armed = false;
    auto accept = [&](char c, const Text& field = "", int sel = 0) {
        return AcceptKey(c, ".", armed, field, sel);
    };
    for (char c : Text("0123456789-.\b\t")) {
        EXPECT_TRUE(accept(c)) << int(c);
    }
    for (char c : Text("aZ,+e \r\x01")) {
        EXPECT_FALSE(accept(c)) << int(c);
    }
    EXPECT_FALSE(accept('.', "4.2", 3));
    EXPECT_TRUE(accept('.', "42", 1));
    EXPECT_FALSE(accept('-', "-4", 0));  // only once
    EXPECT_FALSE(accept('-', "4", 1));   // only as first character
    EXPECT_TRUE(accept('-', "4", 0));

    // Without "f" in the hint a "." is rejected.
    EXPECT_FALSE(AcceptKey('.', "", armed, "", 0));
}

// A comma typed or pasted into a number field is its decimal point; a paste that the filter
// would change in any other way is refused whole ("0,85" once became 085, "-3.5e2" -3.52).
TEST(KeyFilter, PasteIsJudgedWholeAsTyping) {
    struct Case {
        Text Clip;
        Text Extra;
        Text Field;
        int Caret;
        std::optional<Text> Inserted;
    };
    const std::vector<Case> cases = {
        {"0,85", ".", "", 0, Text("0.85")},
        {"0.85", ".", "", 0, Text("0.85")},
        {"-3.5e2", ".", "", 0, std::nullopt},
        {"1,5", "", "", 0, std::nullopt},     // an integer field has no decimal point
        {"2,5", ".", "1.", 2, std::nullopt},  // a second decimal point
        {"-2", ".", "1", 1, std::nullopt},    // a minus only at the start
        {"-2", ".", "1", 0, Text("-2")},
        {"123456789", ".", "", 0, std::nullopt},  // longer than the field takes
        {"a,b c", kAcceptAllKeys, "", 0, Text("a,b c")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PasteAsTyped(c.Clip, c.Extra, c.Field, c.Caret, 8), c.Inserted) << c.Clip;
    }
}

TEST(KeyFilter, TypedCommaIsTheDecimalPointOfANumberField) {
    EXPECT_EQ(TypedChar(',', ".", false), '.');
    EXPECT_EQ(TypedChar(',', "", false), '.');  // and then refused where "." is
    EXPECT_EQ(TypedChar(',', ".", true), ',');  // Ctrl before it asks for the comma itself
    EXPECT_EQ(TypedChar(',', kAcceptAllKeys, false), ',');
    EXPECT_EQ(TypedChar('5', ".", false), '5');
}

TEST(KeyFilter, CommaAfterCtrlAndAcceptAll) {
    bool armed = true;
    EXPECT_TRUE(AcceptKey(',', "", armed, "1", 1));
    EXPECT_FALSE(armed);
    EXPECT_FALSE(AcceptKey(',', "", armed, "1,", 2));

    // Any other typed character disarms the comma, accepted or not.
    armed = true;
    EXPECT_TRUE(AcceptKey('5', ".", armed, "", 0));
    EXPECT_FALSE(armed);
    armed = true;
    EXPECT_FALSE(AcceptKey('x', ".", armed, "", 0));
    EXPECT_FALSE(armed);

    // A single NUL accepts everything and leaves the comma permission alone.
    armed = true;
    for (char c : Text("x,.-\r")) {
        EXPECT_TRUE(AcceptKey(c, kAcceptAllKeys, armed, "-.", 3));
    }
    EXPECT_TRUE(armed);
}

// A colour element just added holds its name, which is no number: it opened the text box. It
// opens the panel of its format with empty fields, and its name stays the value to replace.
TEST(EditorRules, ANewColourElementOpensThePanelOfItsFormat) {
    Row added = MakeRow("Position", "Position");
    added.SetMark("new");
    const Text source = Src("Position", "Position", " edit=\"yes\" group=\"0\" color=\"2\"");
    const EditorPlan plan = PlanEditor(kCatalogue, added, source, Language::German, '.', CNumber);
    EXPECT_EQ(plan.Panel, EditorPanel::Multi);
    EXPECT_EQ(plan.FieldTexts, (std::array<Text, 5>{}));
    EXPECT_EQ(plan.FieldCaptions[0], "X-Wert (<>)");
    EXPECT_EQ(plan.EditorValue, "Position");
    EXPECT_EQ(plan.ExtraKeyChars, Text("."));
    // Without the mark the name is an ordinary text value.
    EXPECT_EQ(Plan("Position", source).Panel, EditorPanel::Memo);
}
