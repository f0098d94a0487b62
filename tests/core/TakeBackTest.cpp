/*
 * Tests how differences between an open model and an older file are taken over into the open one.
 * A Fixture writes both versions to disk, opens one and compares it with the other; the tests look
 * up a difference by address and hand its index to the take functions. An index belongs to the
 * comparison it was found in, so after a successful take the comparison is made anew before the
 * next lookup. Results are judged by row sources, by snapshots of the whole table and, after a
 * save, by the bytes on disk.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "RecordingSink.h"
#include "SmallCatalogue.h"
#include "TestFiles.h"
#include "catalogue/Catalogue.h"
#include "document/Document.h"
#include "document/TakeBack.h"
#include "platform/LineReader.h"

using namespace kt;
using kt::test::DiskFileStore;
using kt::test::ReadBytes;
using kt::test::RecordingSink;
using kt::test::SmallCatalogue;
using kt::test::TempFolder;
using kt::test::WriteBytes;

namespace {

// Against kThere this gives seven differences: ModelName, the edit attribute of Color, the value
// and the group of Mass, Length, Inertia and Wingspan. The counts 3 and 4 in the take-all test add
// up to these seven, so a change to either text has to be carried over there.
const char* const kHere =
    "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n"
    "<project>\r\n"
    "<ModelName edit=\"yes\">Test</ModelName>\r\n"
    "<ColorShape edit=\"yes\" group=\"1\" color=\"0\">0.5,0.5,0.5</ColorShape>\r\n"
    "<Color edit=\"yes\" group=\"1\">1,1,1</Color>\r\n"
    "<Mass edit=\"yes\" group=\"0\">0.82</Mass>\r\n"
    "<Length edit=\"no\">0.64</Length>\r\n"
    "</project>\r\n";

// An earlier version: other values and attributes, an element the file has lost since (with a
// red row now), one the table has no row for, and without ModelName.
const char* const kThere =
    "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n"
    "<project>\r\n"
    "<ColorShape edit=\"yes\" group=\"1\" color=\"0\">0.5,0.5,0.5</ColorShape>\r\n"
    "<Color edit=\"no\" group=\"1\">1,1,1</Color>\r\n"
    "<Mass edit=\"yes\" group=\"2\">0.9</Mass>\r\n"
    "<Length edit=\"no\">0.7</Length>\r\n"
    "<Inertia edit=\"yes\">1,2,3</Inertia>\r\n"
    "<Wingspan edit=\"yes\">1.2</Wingspan>\r\n"
    "</project>\r\n";

struct Fixture {
    // Stays in front of path and older: members are initialized in order of declaration, and both
    // call folder.Path().
    TempFolder folder;
    Catalogue catalogue = SmallCatalogue();
    RecordingSink sink;
    DiskFileStore files;
    // A fixed clock, so that the name of the backup is known in advance: 14:05:33 turns up in it
    // as 140533.
    Document doc{[] { return Text("14:05:33"); }};
    std::string path = folder.Path() + "Test.xml";
    std::string older = folder.Path() + "Older.xml";

    Fixture() {
        WriteBytes(path, kHere);
        WriteBytes(older, kThere);
        doc.Open(path, {catalogue, Language::English, false}, sink);
    }
    // Sets the document as it is in memory, unsaved changes included, against the older file,
    // which is read from disk on each call.
    VersionComparison Compare() const {
        return CompareWithVersion(doc, ReadModelForComparison(older, Language::English),
                                  Language::English);
    }
    // The difference of this address (and attribute).
    std::size_t Find(const VersionComparison& c, const Text& address, const Text& attribute = "") {
        for (std::size_t i = 0; i < c.Differences.size(); ++i) {
            if (c.Differences[i].Address == address && c.Differences[i].Attribute == attribute) {
                return i;
            }
        }
        // ADD_FAILURE does not end the test. The caller goes on with index 0, so failures that
        // follow this message may only be its consequence.
        ADD_FAILURE() << "no difference " << address << "@" << attribute;
        return 0;
    }
    Text SourceOf(const Text& caption) const {
        for (std::size_t i = 0; i < doc.Rows().Count(); ++i) {
            if (doc.Rows().At(i).Caption == caption) {
                return Text(doc.Rows().GetRowSource(i));
            }
        }
        // A text no row source equals, so a missing row shows up as a readable mismatch in the
        // comparison.
        return "(no row)";
    }
    // A snapshot of the rows in table order. Comparing two of them also notices a row added or
    // lost, which comparing single sources would miss.
    std::vector<RowState> Table() const {
        std::vector<RowState> states;
        for (std::size_t i = 0; i < doc.Rows().Count(); ++i) {
            states.push_back(doc.StateOf(i));
        }
        return states;
    }
};

}  // namespace

TEST(TakeBack, OneValueIsOneStepOfTheHistory) {
    Fixture f;
    const std::vector<RowState> before = f.Table();
    const VersionComparison c = f.Compare();
    EXPECT_EQ(TakeDifference(f.doc, c, f.Find(c, "Mass"), false), TakeRefusal::None);
    EXPECT_EQ(f.SourceOf("Mass"), "<Mass edit=\"yes\" group=\"0\">0.9</Mass>");
    EXPECT_TRUE(f.doc.Unsaved());
    // The group is a difference of its own, still there.
    const VersionComparison after = f.Compare();
    // The value taken no longer differs, so seven differences have become six.
    EXPECT_EQ(after.Differences.size(), c.Differences.size() - 1);
    EXPECT_EQ(TakeDifference(f.doc, after, f.Find(after, "Mass", "group"), false),
              TakeRefusal::None);
    EXPECT_EQ(f.SourceOf("Mass"), "<Mass edit=\"yes\" group=\"2\">0.9</Mass>");
    // Each take was a step of its own, so two undos lead back to the start, and the document then
    // counts as saved again.
    f.doc.Undo();
    f.doc.Undo();
    EXPECT_EQ(f.Table(), before);
    EXPECT_FALSE(f.doc.Unsaved());
}

// Each case asks CanTake first and then really tries, so the two must agree on the reason. The
// snapshot and the empty history afterwards show that a refused take leaves neither a change nor
// an undo step.
TEST(TakeBack, RefusesWhatTypingWouldNotDoAndNeverDeletes) {
    Fixture f;
    const VersionComparison c = f.Compare();
    const std::vector<RowState> before = f.Table();
    struct Case {
        Text address;
        Text attribute;
        bool expert;
        TakeRefusal expected;
    };
    // Length is refused although expert is true: the flag does not open a write-protected value
    // here. For the edit attribute of Color it does decide, as the end of the test shows.
    const Case cases[] = {
        {"ModelName", "", false, TakeRefusal::OnlyHere},
        {"Length", "", true, TakeRefusal::WriteProtected},
        {"Color", "edit", false, TakeRefusal::ExpertOnly},
        {"Wingspan", "", false, TakeRefusal::NotInTable},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(CanTake(f.doc, c, f.Find(c, k.address, k.attribute), k.expert), k.expected)
            << k.address;
        EXPECT_EQ(TakeDifference(f.doc, c, f.Find(c, k.address, k.attribute), k.expert), k.expected)
            << k.address;
        EXPECT_FALSE(TakeRefusalText(k.expected, Language::German).empty());
        EXPECT_FALSE(TakeRefusalText(k.expected, Language::English).empty());
    }
    EXPECT_EQ(f.Table(), before);
    EXPECT_FALSE(f.doc.CanUndo());
    // In expert mode the write protection comes back too.
    EXPECT_EQ(TakeDifference(f.doc, c, f.Find(c, "Color", "edit"), true), TakeRefusal::None);
    EXPECT_EQ(f.SourceOf("Color"), "<Color edit=\"no\" group=\"1\">1,1,1</Color>");
}

TEST(TakeBack, TakeAllIsOneStepAndSavesTheOtherVersionsBytesForTheRowsTaken) {
    Fixture f;
    const std::vector<RowState> before = f.Table();
    const VersionComparison c = f.Compare();
    const TakeAllResult all = TakeAllDifferences(f.doc, c, false);
    // Mass value and group, the red Inertia row; not ModelName, Length, Color@edit, Wingspan.
    EXPECT_EQ(all.Taken, 3u);
    EXPECT_EQ(all.Refused, 4u);
    EXPECT_EQ(f.SourceOf("Inertia"), "<Inertia edit=\"yes\">1,2,3</Inertia>");
    const std::vector<RowState> taken = f.Table();
    // One undo has to bring back all three changes at once, the Inertia row among them, and leave
    // nothing further to undo.
    f.doc.Undo();
    EXPECT_EQ(f.Table(), before);
    EXPECT_FALSE(f.doc.CanUndo());
    f.doc.Redo();
    EXPECT_EQ(f.Table(), taken);

    // The checks below read the saved file, so the test stops here if nothing was written.
    ASSERT_TRUE(f.doc.Save(true, f.files, {f.catalogue, Language::English, false}, f.sink).Written);
    const std::string saved = ReadBytes(f.path);
    for (const char* line : {"<Mass edit=\"yes\" group=\"2\">0.9</Mass>\r\n",
                             "<Inertia edit=\"yes\">1,2,3</Inertia>\r\n"}) {
        EXPECT_NE(saved.find(line), std::string::npos) << line;
    }
    // What is left differs only where taking was refused.
    const std::vector<ElementDifference> left =
        CompareModels(ReadModelForComparison(f.path, Language::English),
                      ReadModelForComparison(f.older, Language::English));
    // Both sides now come from disk, so this also proves that the save carried the changes. Of
    // seven differences the three taken are gone; the four names left are compared in order.
    std::vector<Text> names;
    for (const ElementDifference& d : left) {
        names.push_back(d.Address + (d.Attribute.empty() ? "" : "@" + d.Attribute));
    }
    EXPECT_EQ(names, (std::vector<Text>{"ModelName", "Color@edit", "Length", "Wingspan"}));
    // The backup holds the bytes from before the save, not the taken values.
    EXPECT_EQ(ReadBytes(f.folder.Path() + "backup/Test.xml_140533.xml"), kHere);
}
