/*
 * Checks how a value is held against the format hint of its element, from the single steps up to
 * the warning for a table row. A hint such as {f,f,f} comes from a catalogue entry and is looked
 * up by element name; FindValueMisfit compares a value with it, and MisfitText puts the misfit
 * into words. RowFormatWarning joins these steps for one row and its source text. Where a value
 * fits, or none can be taken from the source, the answer is nullopt. The tests share helpers but
 * no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <optional>

#include "RecordingSink.h"
#include "catalogue/Catalogue.h"
#include "tools/ValueFormat.h"

using namespace kt;

namespace {

// Expected is nullopt where the value fits. Value is passed on untrimmed, since blanks count: " 1"
// is no decimal number.
struct FormatCase {
    const char* Hint;
    const char* Value;
    std::optional<ValueMisfit> Expected;
};

// Which numbers matter depends on the kind. PartCount carries expected and found, such as 3 and 2
// for "1,2" under {f,f,f}; NotDecimal and NotInteger carry only the part, counted from 1. Empty
// leaves all three at 0.
std::optional<ValueMisfit> Misfit(MisfitKind kind, std::size_t expected = 0, std::size_t found = 0,
                                  std::size_t part = 0) {
    return ValueMisfit{kind, expected, found, part};
}

// The entries keep their order in the table. The lookup test needs that, because two of its
// entries name the same element and the first must win.
Catalogue MakeCatalogue(const std::vector<Text>& entries) {
    Catalogue c;
    for (const Text& e : entries) {
        c.DescriptionTable[c.DescriptionCount++] = e;
    }
    return c;
}

}  // namespace

TEST(FindValueMisfit, PartsNumbersAndEmptyValues) {
    const FormatCase cases[] = {
        // No hint: anything goes.
        {"", "abc", std::nullopt},
        // Decimal parts: digits, one ".", "-" only first, at least one digit.
        {" {f}", "0.82", std::nullopt},
        {" {f}", "-.5", std::nullopt},
        {" {f}", "5.", std::nullopt},
        {" {f}", "12", std::nullopt},
        {" {f}", "1.2.3", Misfit(MisfitKind::NotDecimal, 0, 0, 1)},
        {" {f}", "1-2", Misfit(MisfitKind::NotDecimal, 0, 0, 1)},
        {" {f}", "-", Misfit(MisfitKind::NotDecimal, 0, 0, 1)},
        {" {f}", ".", Misfit(MisfitKind::NotDecimal, 0, 0, 1)},
        {" {f}", " 1", Misfit(MisfitKind::NotDecimal, 0, 0, 1)},
        {" {f}", "1e3", Misfit(MisfitKind::NotDecimal, 0, 0, 1)},
        {" {f}", "", Misfit(MisfitKind::Empty)},
        // Part counts, more and fewer; the count comes before the parts.
        {" {f,f,f}", "1,2,3", std::nullopt},
        {" {f,f,f}", "1,2", Misfit(MisfitKind::PartCount, 3, 2)},
        {" {f,f,f}", "1,2,3,4", Misfit(MisfitKind::PartCount, 3, 4)},
        {" {f,f,f}", "x,2", Misfit(MisfitKind::PartCount, 3, 2)},
        {" {f,f,f}", "1,,3", Misfit(MisfitKind::NotDecimal, 0, 0, 2)},
        {" {f,f}", "-3,1.1.1", Misfit(MisfitKind::NotDecimal, 0, 0, 2)},
        {"{f,f}", "1,2", std::nullopt},  // without the blank in front
        // A hint without "f" or "s" asks for integers.
        {" {i}", "2", std::nullopt},
        {" {i}", "-2", std::nullopt},
        {" {i}", "2.5", Misfit(MisfitKind::NotInteger, 0, 0, 1)},
        {" {i,i}", "2,x", Misfit(MisfitKind::NotInteger, 0, 0, 2)},
        {" {i}", "", Misfit(MisfitKind::Empty)},
        // Text: a one-part text takes commas and emptiness; a pair needs two parts.
        {" {s}", "Falke, 450", std::nullopt},
        {" {s}", "", std::nullopt},
        {" {s,s}", "a.wav,b.wav", std::nullopt},
        {" {s,s}", "a.wav", Misfit(MisfitKind::PartCount, 2, 1)},
        {" {s,f}", "Titel,x", std::nullopt},  // "s" anywhere: text
        // Line breaks are no digits.
        {" {f}", "1\r\n2", Misfit(MisfitKind::NotDecimal, 0, 0, 1)},
    };
    for (const FormatCase& c : cases) {
        // EXPECT_EQ lets the loop go on after a failure, so one run reports each failing case;
        // hint and value tell which one it was.
        EXPECT_EQ(FindValueMisfit(c.Hint, c.Value), c.Expected)
            << "hint '" << c.Hint << "' value '" << c.Value << "'";
    }
}

// The opening "{f" and 255 further ",f" make 256 parts. Against a hint that is checked, the single
// part "x" would be a PartCount misfit, so nullopt shows that the check is skipped altogether.
TEST(FindValueMisfit, AHintOf256PartsIsNotChecked) {
    Text hint = "{f";
    for (int i = 1; i < 256; ++i) {
        hint += ",f";
    }
    EXPECT_EQ(FindValueMisfit(hint + "}", "x"), std::nullopt);
}

// The hint goes in with its leading blank and is shown without it. The noun follows the number
// found: 2 gives "parts" and "Teile", 1 gives "part" and "Teil".
TEST(MisfitText, NamesValueHintAndReasonInEitherLanguage) {
    EXPECT_EQ(
        MisfitText(ValueMisfit{MisfitKind::PartCount, 3, 2}, " {f,f,f}", "1,2", Language::English),
        "The value \"1,2\" has 2 parts, the format {f,f,f} asks for 3");
    EXPECT_EQ(
        MisfitText(ValueMisfit{MisfitKind::PartCount, 3, 2}, " {f,f,f}", "1,2", Language::German),
        "Der Wert \"1,2\" hat 2 Teile, das Format {f,f,f} verlangt 3");
    EXPECT_EQ(
        MisfitText(ValueMisfit{MisfitKind::PartCount, 2, 1}, " {s,s}", "a.wav", Language::English),
        "The value \"a.wav\" has 1 part, the format {s,s} asks for 2");
    EXPECT_EQ(
        MisfitText(ValueMisfit{MisfitKind::PartCount, 3, 1}, " {f,f,f}", "2", Language::German),
        "Der Wert \"2\" hat 1 Teil, das Format {f,f,f} verlangt 3");
    // The text follows the misfit it is handed and does not judge the value again: "1.1" would
    // pass as a decimal, yet part 2 is reported. The part is named because the hint has two; for a
    // one-part hint the whole value is named instead.
    EXPECT_EQ(MisfitText(ValueMisfit{MisfitKind::NotDecimal, 0, 0, 2}, " {f,f}", "-3,1.1",
                         Language::English),
              "Part 2 (\"1.1\") of \"-3,1.1\" is not a decimal number (format {f,f}: digits, one "
              "\".\", \"-\" only first)");
    EXPECT_EQ(
        MisfitText(ValueMisfit{MisfitKind::NotInteger, 0, 0, 1}, " {i}", "2.5", Language::German),
        "Der Wert \"2.5\" ist keine ganze Zahl (Format {i}: Ziffern, \"-\" nur vorn)");
    EXPECT_EQ(MisfitText(ValueMisfit{MisfitKind::Empty}, " {f}", "", Language::English),
              "The value is empty, the format {f} asks for numbers");
    // A long or multi-line value is shown on one line and cut.
    const Text text = MisfitText(ValueMisfit{MisfitKind::NotDecimal, 0, 0, 1}, " {f}",
                                 "a\r\n" + Text(60, 'b'), Language::English);
    // The value has 63 characters, line break included. The dots must stand right before the
    // closing quote, which shows that the value was cut and not merely flattened.
    EXPECT_EQ(text.find('\n'), Text::npos);
    EXPECT_NE(text.find("...\""), Text::npos);
}

TEST(ElementValue, TheEditorsValueOrNoneWithoutClosingTag) {
    EXPECT_EQ(ElementValue("<Mass edit=\"yes\">0.82</Mass>"), Text("0.82"));
    // An empty element has a value, the empty text. That differs from nullopt, which means that no
    // value can be taken from the source.
    EXPECT_EQ(ElementValue("<Mass edit=\"yes\"></Mass>"), Text(""));
    EXPECT_EQ(ElementValue("<Notes>a\r\nb</Notes>"), Text("a\r\nb"));
    // Text behind the element's own closing tag, here the end of the parent, does not become part
    // of the value.
    EXPECT_EQ(ElementValue("<Position>1,2,3</Position>\r\n</MainRotor>"), Text("1,2,3"));
    EXPECT_EQ(ElementValue("<MainRotor>"), std::nullopt);
    EXPECT_EQ(ElementValue("<Hitch />"), std::nullopt);
    // The closing tag is there, but the source is 1213 characters long. Such a length gives no
    // value rather than a cut one.
    EXPECT_EQ(ElementValue("<Long>" + Text(1200, 'x') + "</Long>"), std::nullopt);
}

TEST(FormatHints, LooksUpAsTheEditorDoes) {
    const Catalogue c = MakeCatalogue({"<Mass>\\format{f} Masse", "!Gruppe!Rotor",
                                       "<mass>\\format{s} zweiter Eintrag", "<Notes> Text",
                                       "<Contacts/> Kontakte", "<Floats /> leer"});
    const FormatHints hints(c);
    // The entry has "\format{f}" without a blank, but the hint comes back with one in front. That
    // is why most hints in the tests above start with a blank.
    EXPECT_EQ(hints.HintFor("MASS"), " {f}");  // case ignored, the first entry wins
    // Notes has an entry without a format, so the empty hint here does not mean that the element
    // is undocumented; Documents tells the two apart.
    EXPECT_EQ(hints.HintFor("Notes"), "");
    EXPECT_EQ(hints.HintFor("Rotor"), "");
    // A slash at the end of the name, in the entry or in the question, makes no difference, nor
    // does the blank in "<Floats />".
    for (const char* known : {"Mass", "notes", "Contacts/", "Contacts", "Floats", "Floats/"}) {
        EXPECT_TRUE(hints.Documents(known)) << known;
    }
    EXPECT_FALSE(hints.Documents("Gruppe"));
    EXPECT_FALSE(hints.Documents("Wingspan"));
    EXPECT_TRUE(FormatHints().Empty());
}

TEST(RowFormatWarning, OnlyRowsOfTheFileWithAMisfit) {
    // The catalogue is a temporary and gone after this statement, so FormatHints must keep what it
    // needs and not refer back to it.
    const FormatHints hints(MakeCatalogue({"<Mass>\\format{f} Masse"}));
    Row row;
    row.Caption = "Mass";
    row.SubItems = {"abc"};
    EXPECT_EQ(RowFormatWarning(hints, row, "<Mass edit=\"yes\">abc</Mass>", Language::English),
              Text("The value \"abc\" is not a decimal number (format {f}: digits, one \".\", "
                   "\"-\" only first)"));
    EXPECT_EQ(RowFormatWarning(hints, row, "<Mass edit=\"yes\">0.8</Mass>", Language::German),
              std::nullopt);
    // A new row is not part of the file; a header row no element.
    row.SubItems = {"Gruppe!", "new"};
    EXPECT_EQ(RowFormatWarning(hints, row, "<Mass edit=\"no\" >Gruppe!</Mass>", Language::German),
              std::nullopt);
    Row header;
    header.Caption = "- Mass -";
    EXPECT_EQ(RowFormatWarning(hints, header, "", Language::German), std::nullopt);
}
