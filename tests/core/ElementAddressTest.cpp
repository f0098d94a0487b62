/*
 * Checks how the elements of an XML model get addresses and how a name given by a user leads back
 * to one element. Lines go through Read into a ModelRows, whose File entries and Rows share one
 * index; ElementAddresses returns a list with that same index. ValuesByAddress joins the two into
 * a map, so two versions of a model can be compared by address instead of by line. LineOf goes the
 * other way, from a name through FindElement to a line number.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "tools/ElementAddress.h"
#include "tools/ModelRows.h"

using namespace kt;

namespace {

// A model with nested elements, two colour runs, two face blocks and a multi-line value.
const std::vector<Text> kModel = {
    "<?xml version=\"1.0\" encoding=\"windows-1252\"?>",
    "<project>",
    "<ColorShape edit=\"yes\" group=\"1\" color=\"0\">0.8,0.1,0.1</ColorShape>",
    "<Color edit=\"yes\" group=\"1\">0.9,0.9,0.9</Color>",
    "<Mass edit=\"yes\">0.82</Mass>",
    "<Description edit=\"yes\">two",
    "lines</Description>",
    "<ColorShape edit=\"yes\" group=\"1\" color=\"1\">0.1,0.1,0.1</ColorShape>",
    "<Color edit=\"yes\" group=\"1\">0.2,0.2,0.2</Color>",
    "<RotorHead>",
    "  <Hinge edit=\"yes\">0.01</Hinge>",
    "</RotorHead>",
    "<Face>",
    "<Position>0.12,0,0</Position>",
    "<CW>0.8</CW>",
    "</Face>",
    "<Face>",
    "<Position>0,0.08,0</Position>",
    "<CW>1.1</CW>",
    "</Face>",
    "<Hitch />",
    "</project>",
};

// The empty catalogue leaves the lines themselves as the only model data a test passes in, so the
// expected addresses can be read off the XML above.
ModelRows Read(const std::vector<Text>& lines) {
    return ReadModelRows(lines, Catalogue{}, Language::English);
}

// Every element's address with its value: what a comparison pairs.
std::map<Text, Text> ValuesByAddress(const std::vector<Text>& lines) {
    // The same i indexes addresses, File and Rows below, so the three must keep equal length and
    // order.
    const ModelRows model = Read(lines);
    const std::vector<Text> addresses = ElementAddresses(model.File);
    std::map<Text, Text> values;
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        // Entries such as a closing tag have an empty address. They are skipped, since several of
        // them would collide on the key "".
        if (!addresses[i].empty()) {
            // emplace keeps the first value and reports false for a second one under the same key,
            // which turns a duplicate address into a test failure instead of a silent overwrite.
            EXPECT_TRUE(values.emplace(addresses[i], model.Rows.At(i).Value()).second)
                << "address twice: " << addresses[i];
        }
    }
    return values;
}

// The line of the element that name finds, or -1.
long LineOf(const ModelRows& model, const Text& name) {
    // Ambiguous and NotFound both end as -1 here, so a test that must tell them apart has to look
    // at Outcome too. The cast to a signed type makes room for the -1.
    const AddressResult r = FindElement(model, name);
    return r.Outcome == AddressOutcome::Found ? static_cast<long>(model.File[r.Row].Line) : -1;
}

}  // namespace

TEST(ElementAddresses, NameEveryElementOnceWithAnIndexForRepeatedNames) {
    const ModelRows model = Read(kModel);
    const std::vector<Text> addresses = ElementAddresses(model.File);
    ASSERT_EQ(addresses.size(), model.File.size());
    std::map<std::uint32_t, Text> byLine;
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        byLine[model.File[i].Line] = addresses[i];
    }
    const std::map<std::uint32_t, Text> expected = {
        {1, ""},
        {2, "/project"},
        {3, "ColorShape[1]"},
        {4, "Color[1]"},
        {5, "Mass"},
        {6, "Description"},
        {8, "ColorShape[2]"},
        {9, "Color[2]"},
        {10, "RotorHead"},
        {11, "RotorHead/Hinge"},
        {13, "Face[1]"},
        {14, "Face[1]/Position"},
        {15, "Face[1]/CW"},
        {16, ""},
        {17, "Face[2]"},
        {18, "Face[2]/Position"},
        {19, "Face[2]/CW"},
        {20, ""},
        {21, "Hitch"},
        {22, ""},
    };
    EXPECT_EQ(byLine, expected);
    // Each address finds its own element again.
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        if (!addresses[i].empty()) {
            EXPECT_EQ(LineOf(model, addresses[i]), static_cast<long>(model.File[i].Line))
                << addresses[i];
        }
    }
}

TEST(ElementAddresses, StayWhenRowsMoveAndOthersComeAndGo) {
    const std::map<Text, Text> before = ValuesByAddress(kModel);
    // Mass moved to the end, the second colour run before the first element, a new element and
    // a third element of a repeated name behind the others.
    std::vector<Text> moved = kModel;
    // Must come before the insertions: index 4 is Mass only while the list is unchanged, and the
    // Wingspan line put in at index 2 would shift it to 5.
    moved.erase(moved.begin() + 4);  // Mass
    // end() - 1 is the closing project tag, so the new line lands just inside the project as its
    // last element.
    moved.insert(moved.end() - 1, "<Mass edit=\"yes\">0.82</Mass>");
    moved.insert(moved.begin() + 2, "<Wingspan>1</Wingspan>");
    moved.insert(moved.end() - 1, "<Hitch />");
    const std::map<Text, Text> after = ValuesByAddress(moved);
    // Only the old addresses are walked, so elements that were added don't disturb the comparison;
    // they are counted separately below.
    for (const auto& [address, value] : before) {
        // A name that occurs once has no index. The second Hitch makes the first one "Hitch[1]",
        // the one old address expected to change.
        const auto found = after.find(address == "Hitch" ? Text("Hitch[1]") : address);
        // ASSERT stops the test here, because the next line would otherwise dereference the end
        // iterator.
        ASSERT_NE(found, after.end()) << address;
        EXPECT_EQ(found->second, value) << address;
    }
    EXPECT_EQ(after.count("Wingspan"), 1u);
    EXPECT_EQ(after.count("Hitch[2]"), 1u);
}

TEST(ElementAddresses, RepeatedNamesAreCountedWithinTheirParent) {
    const std::map<Text, Text> values = ValuesByAddress({
        "<project>",
        "<Rotor>",
        "<Blade>1</Blade>",
        "<Blade>2</Blade>",
        "</Rotor>",
        "<Rotor>",
        "<Blade>3</Blade>",
        "</Rotor>",
        "<Tail>",
        "<Blade>4</Blade>",
        "</Tail>",
        "<rotor>5</rotor>",
        "</project>",
    });
    // The count belongs to the parent and ignores case: Blade starts again in the second Rotor and
    // in Tail, and "rotor" is the third Rotor although Tail stands between. The address keeps the
    // element's own spelling.
    const std::map<Text, Text> expected = {
        {"/project", ""},
        {"Rotor[1]", ""},
        {"Rotor[1]/Blade[1]", "1"},
        {"Rotor[1]/Blade[2]", "2"},
        {"Rotor[2]", ""},
        {"Rotor[2]/Blade", "3"},
        {"Tail", ""},
        {"Tail/Blade", "4"},
        {"rotor[3]", "5"},
    };
    EXPECT_EQ(values, expected);
}

TEST(ElementAddresses, StartAtTheTopWhenTheFileHasMoreThanOneTopElement) {
    const std::map<Text, Text> values = ValuesByAddress({
        "<project>",
        "<Mass>1</Mass>",
        "</project>",
        "<Extra>",
        "<Mass>2</Mass>",
        "</Extra>",
    });
    // With a single top element, addresses below it leave it out, as in "Mass". Here two elements
    // stand at the top, so the full path is needed to keep the two Mass elements apart.
    const std::map<Text, Text> expected = {
        {"/project", ""}, {"/project/Mass", "1"}, {"/Extra", ""}, {"/Extra/Mass", "2"}};
    EXPECT_EQ(values, expected);
}

TEST(FindElement, ByAddressTailOrPathFromTheTop) {
    const ModelRows model = Read(kModel);
    struct Case {
        const char* name;
        long line;  // -1: no single element
        AddressOutcome outcome;
    };
    const Case cases[] = {
        {"Color[2]", 9, AddressOutcome::Found},
        {"color[2]", 9, AddressOutcome::Found},
        {"Color", -1, AddressOutcome::Ambiguous},
        {"Color[3]", -1, AddressOutcome::NotFound},
        {"Color[0]", -1, AddressOutcome::NotFound},
        {"Color[x]", -1, AddressOutcome::NotFound},
        {"Color[]", -1, AddressOutcome::NotFound},
        {"Mass", 5, AddressOutcome::Found},
        {"Mass[1]", 5, AddressOutcome::Found},
        {"Mass[2]", -1, AddressOutcome::NotFound},
        {"Hinge", 11, AddressOutcome::Found},
        {"RotorHead/Hinge", 11, AddressOutcome::Found},
        {"project/RotorHead/Hinge", 11, AddressOutcome::Found},
        {"/project/RotorHead/Hinge", 11, AddressOutcome::Found},
        {"/RotorHead/Hinge", -1, AddressOutcome::NotFound},
        {"Face[2]/Position", 18, AddressOutcome::Found},
        {"/project/Face[2]/CW", 19, AddressOutcome::Found},
        {"Face[3]/Position", -1, AddressOutcome::NotFound},
        {"Position", -1, AddressOutcome::Ambiguous},
        {"Face/Position", -1, AddressOutcome::Ambiguous},
        {"Face[1]", 13, AddressOutcome::Found},
        {"/project", 2, AddressOutcome::Found},
        {"Description", 6, AddressOutcome::Found},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindElement(model, c.name).Outcome, c.outcome) << c.name;
        EXPECT_EQ(LineOf(model, c.name), c.line) << c.name;
    }
}

TEST(FindElement, AnAmbiguousNameListsTheAddressesThatTellTheElementsApart) {
    const ModelRows model = Read(kModel);
    const AddressResult colour = FindElement(model, "Color");
    ASSERT_EQ(colour.Outcome, AddressOutcome::Ambiguous);
    const Text why = AddressProblem(model, "Color", colour, Language::English);
    EXPECT_NE(why.find("\n  Color[1]  #"), Text::npos) << why;
    // One search string spans the end of the first entry and the start of the second, which proves
    // that they follow each other in file order with nothing between.
    EXPECT_NE(why.find("(line 4)\n  Color[2]  #"), Text::npos) << why;
}
