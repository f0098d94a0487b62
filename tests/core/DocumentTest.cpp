#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "RecordingSink.h"
#include "SmallCatalogue.h"
#include "TestFiles.h"
#include "catalogue/Catalogue.h"
#include "document/Document.h"
#include "document/WriteBack.h"
#include "platform/Errors.h"
#include "platform/Ttunit.h"
#include "table/LoadDocument.h"
#include "tools/NewColourElement.h"

using namespace kt;
using kt::test::DiskFileStore;
using kt::test::ReadBytes;
using kt::test::RecordingSink;
using kt::test::SmallCatalogue;
using kt::test::TempFolder;
using kt::test::WriteBytes;

namespace {

const std::vector<Text> kLines = {
    "<?xml version=\"1.0\" standalone=\"yes\"?>",
    "<project>",
    "<ModelName edit=\"yes\">Test</ModelName>",
    "<Author edit=\"no\">Ich</Author>",
    "<ColorShape edit=\"yes\" group=\"1\" color=\"0\">0.5,0.5,0.5</ColorShape>",
    "<Color edit=\"yes\" group=\"1\">1,1,1</Color>",
    "<Mass edit=\"yes\" group=\"0\">0.82</Mass>",
    "<Length edit=\"no\">0.64</Length>",
    "</project>",
};

std::vector<RowState> TableState(const Document& doc) {
    std::vector<RowState> states;
    for (std::size_t i = 0; i < doc.Rows().Count(); ++i) {
        states.push_back(doc.StateOf(i));
    }
    return states;
}

std::optional<std::size_t> RowOf(const Document& doc, const Text& caption) {
    for (std::size_t i = 0; i < doc.Rows().Count(); ++i) {
        if (doc.Rows().At(i).Caption == caption) {
            return i;
        }
    }
    return std::nullopt;
}

struct Fixture {
    Catalogue catalogue = SmallCatalogue();
    RecordingSink sink;
    Document doc{[] { return Text("14:05:33"); }};
    EditorState editor;

    OpenSettings Settings(bool expert = false) const {
        return {catalogue, Language::German, expert};
    }

    void Open() { doc.OpenLines("/m/Test/Test.xml", kLines, Settings(), sink); }

    // The editor filled for the ListView1 row of caption, then left with values.
    StoreResult Store(const Text& caption, const std::vector<Text>& values) {
        const std::size_t pos = *RowOf(doc, caption);
        editor.SelectedRow = editor.EditedRow = RowRef{ViewKind::List, doc.Rows().At(pos).Id};
        editor.EditorValue = doc.Rows().At(pos).Value();
        return StoreEditedValue(doc, editor, values, false, "", "", sink);
    }
};

}  // namespace

// The window keeps the shaping plan of its documentation: an open with it makes the rows that an
// open working the plan out makes, and a plan of another language or catalogue is not taken.
TEST(Document, AKeptShapingPlanOpensAsAPlanMadeForTheOpen) {
    Fixture f;
    f.Open();
    const std::vector<RowState> made = TableState(f.doc);
    ASSERT_TRUE(RowOf(f.doc, "- Rauch -"));  // an English plan would give "- Smoke -"
    const ShapePlan plan(f.catalogue, Language::German);
    const ShapePlan english(f.catalogue, Language::English);
    const Catalogue copy = f.catalogue;
    const ShapePlan ofCopy(copy, Language::German);
    EXPECT_TRUE(plan.IsFor(f.catalogue, Language::German));
    EXPECT_FALSE(english.IsFor(f.catalogue, Language::German));
    EXPECT_FALSE(ofCopy.IsFor(f.catalogue, Language::German));
    for (const ShapePlan* kept : {&plan, &english, &ofCopy}) {
        Document doc(nullptr);
        OpenSettings settings = f.Settings();
        settings.Shape = kept;
        doc.OpenLines("/m/Test/Test.xml", kLines, settings, f.sink);
        EXPECT_EQ(TableState(doc), made);
    }
}

TEST(Document, OpenBringsTheFileIntoShapeAndSelectsRowZeroByTheCheckBoxRule) {
    Fixture f;
    f.Open();
    const RowTable& rows = f.doc.Rows();
    // The declaration holds "yes" (standalone), which the reader takes for a set check box; the
    // selection of row 0 at the end of opening clears it, as it does in the window.
    EXPECT_EQ(rows.At(0).Caption, "?xml");
    EXPECT_FALSE(rows.At(0).Checked);
    EXPECT_TRUE(f.doc.NewElementsAdded());  // Inertia
    EXPECT_EQ(f.doc.ParamFileName(), "Test.xml");
    EXPECT_EQ(f.doc.ParamFilePath(), "/m/Test/");
    EXPECT_FALSE(f.doc.Unsaved());
    EXPECT_FALSE(f.doc.CanUndo());
    ASSERT_TRUE(RowOf(f.doc, "- Masse -"));
    ASSERT_TRUE(RowOf(f.doc, "Inertia"));
    EXPECT_EQ(rows.At(*RowOf(f.doc, "Inertia")).Mark(), "new");
}

TEST(Document, EveryChangeIsUndoneAndRedoneByteForByte) {
    Fixture f;
    f.Open();
    std::vector<std::vector<RowState>> states{TableState(f.doc)};

    // A value, a value through FilterView, a write protection, a new element, its value.
    EXPECT_TRUE(f.Store("Mass", {"0.9"}).SourceChanged);
    EXPECT_EQ(f.doc.StateOf(*RowOf(f.doc, "Mass")).Source,
              "<Mass edit=\"yes\" group=\"0\">0.9</Mass>");
    states.push_back(TableState(f.doc));

    const std::size_t inertia = *RowOf(f.doc, "Inertia");
    f.editor.SelectedRow = f.editor.EditedRow =
        RowRef{ViewKind::Filter, f.doc.Rows().At(inertia).Id};
    f.editor.EditorValue = "1";
    EXPECT_TRUE(
        StoreEditedValue(f.doc, f.editor, {"1", "2", "3"}, false, "", "", f.sink).SourceChanged);
    EXPECT_EQ(f.doc.Rows().At(inertia).Mark(), "");  // accepted: written from now on
    states.push_back(TableState(f.doc));

    const std::size_t length = *RowOf(f.doc, "Length");
    RowState protectedOff = f.doc.StateOf(length);
    protectedOff.Checked = true;
    protectedOff.Source = "<Length edit=\"yes\">0.64</Length>";
    f.doc.ChangeRow(length, protectedOff, ChangeKind::Editable);
    EXPECT_EQ(f.doc.StateOf(length), protectedOff);
    states.push_back(TableState(f.doc));

    const std::optional<std::size_t> added = f.doc.AddColourElement(kTextureTag, f.sink);
    ASSERT_TRUE(added);
    states.push_back(TableState(f.doc));
    ASSERT_EQ(states.back().size(), states.front().size() + 1);

    f.editor.SelectedRow = f.editor.EditedRow = RowRef{ViewKind::List, f.doc.Rows().At(*added).Id};
    f.editor.EditorValue = "Texture";
    StoreEditedValue(f.doc, f.editor, {"wood.bmp"}, false, "", "", f.sink);
    EXPECT_EQ(f.doc.StateOf(*added),
              (RowState{"Texture",
                        {"wood.bmp"},
                        true,
                        "<Texture edit=\"yes\" group=\"0\">wood.bmp</Texture>"}));
    states.push_back(TableState(f.doc));

    for (std::size_t back = states.size() - 1; back > 0; --back) {
        ASSERT_TRUE(f.doc.CanUndo());
        const HistoryStep step = f.doc.Undo();
        EXPECT_EQ(TableState(f.doc), states[back - 1]) << "undo to state " << back - 1;
        EXPECT_EQ(step.Removed, back == 4) << back;  // undoing the new element removes its row
        EXPECT_EQ(step.Position, back == 4 ? *added : step.Position);
    }
    EXPECT_FALSE(f.doc.CanUndo());
    EXPECT_FALSE(f.doc.Unsaved());
    for (std::size_t forward = 1; forward < states.size(); ++forward) {
        const HistoryStep step = f.doc.Redo();
        EXPECT_EQ(TableState(f.doc), states[forward]) << "redo to state " << forward;
        EXPECT_EQ(step.Inserted, forward == 4) << forward;
    }
    EXPECT_FALSE(f.doc.CanRedo());
    EXPECT_THROW(f.doc.Redo(), RangeError);
}

TEST(Document, UnsavedFollowsTheFileNotTheHistory) {
    Fixture f;
    f.Open();
    // A new element is not written until it has a value: adding one changes nothing in the file.
    f.doc.AddColourElement(kColorTag, f.sink);
    EXPECT_TRUE(f.doc.CanUndo());
    EXPECT_FALSE(f.doc.Unsaved());
    // Unchanged or emptied fields record nothing.
    EXPECT_FALSE(f.Store("Mass", {"0.82"}).SourceChanged);
    EXPECT_FALSE(f.Store("Mass", {""}).SourceChanged);
    EXPECT_FALSE(f.doc.Unsaved());

    f.Store("Mass", {"0.9"});  // A
    EXPECT_TRUE(f.doc.Unsaved());
    f.doc.MarkClean();           // as a save does
    f.Store("Length", {"0.7"});  // B (write-protected rows are refused by the panel, not here)
    EXPECT_TRUE(f.doc.Unsaved());
    f.doc.Undo();  // back to the saved state
    EXPECT_FALSE(f.doc.Unsaved());
    f.doc.Undo();  // past it
    EXPECT_TRUE(f.doc.Unsaved());
    f.doc.Redo();
    EXPECT_FALSE(f.doc.Unsaved());

    // A new change after undoing past the saved state: that state can no longer be reached.
    f.doc.Undo();
    f.Store("Mass", {"1.1"});
    EXPECT_FALSE(f.doc.CanRedo());
    EXPECT_TRUE(f.doc.Unsaved());
    f.doc.Undo();
    EXPECT_TRUE(f.doc.Unsaved());  // the file holds A, the document does not
}

TEST(Document, AFileThatCannotBeOpenedLeavesTheDocumentAsItWas) {
    Fixture f;
    f.Open();
    f.Store("Mass", {"0.9"});
    const std::vector<RowState> before = TableState(f.doc);
    EXPECT_THROW(f.doc.Open("/nonexistent/folder/None.xml", f.Settings(), f.sink), InOutError);
    std::vector<Text> tooMany(800, "<A edit=\"yes\">1</A>");
    EXPECT_THROW(f.doc.OpenLines("/m/Big.xml", tooMany, f.Settings(), f.sink), TableFullError);
    EXPECT_EQ(TableState(f.doc), before);
    EXPECT_EQ(f.doc.FilePath(), "/m/Test/Test.xml");
    EXPECT_TRUE(f.doc.Unsaved());
    EXPECT_TRUE(f.doc.CanUndo());
}

TEST(Document, SaveMarksTheCleanStateAndAFacesConversionOpensTheFileAgain) {
    TempFolder folder;
    const std::string path = folder.Path() + "Faces.xml";
    WriteBytes(path,
               "<?xml version=\"1.0\"?>\r\n<project>\r\n<Mass edit=\"yes\">4.2</Mass>\r\n"
               "<faces edit=\"no\">0,0,0;1.5;0.2;0,0,1;</faces>\r\n</project>\r\n");
    Fixture f;
    DiskFileStore files;
    f.doc.Open(path, f.Settings(), f.sink);
    f.Store("Mass", {"5"});
    ASSERT_TRUE(f.doc.Unsaved());

    const Document::SaveOutcome saved = f.doc.Save(true, files, f.Settings(), f.sink);
    EXPECT_TRUE(saved.Written);
    EXPECT_TRUE(saved.Reopened);
    EXPECT_FALSE(f.doc.Unsaved());
    EXPECT_FALSE(f.doc.CanUndo());  // a new document from the file as written
    EXPECT_TRUE(RowOf(f.doc, "Face"));
    EXPECT_EQ(ReadBytes(folder.Path() + "backup/Faces.xml_140533.xml").substr(0, 5), "<?xml");

    // A failed write keeps the changes unsaved.
    f.Store("Mass", {"6"});
    files.FailAfter = 0;
    EXPECT_FALSE(f.doc.Save(true, files, f.Settings(), f.sink).Written);
    EXPECT_TRUE(f.doc.Unsaved());
}

namespace {

// Writes down every notice, and checks each against the rows as the listener sees them then.
struct NoticeRecorder : DocumentListener {
    const Document& doc;
    std::vector<std::string> notices;
    std::size_t countBefore = 0;

    explicit NoticeRecorder(const Document& d) : doc(d) {}
    void RowsAboutToReset() override { notices.push_back("reset?"); }
    void RowsReset() override { notices.push_back("reset"); }
    void RowAboutToBeInserted(std::size_t pos) override {
        countBefore = doc.Rows().Count();
        notices.push_back("insert? " + std::to_string(pos));
    }
    void RowInserted(std::size_t pos) override {
        EXPECT_EQ(doc.Rows().Count(), countBefore + 1);
        notices.push_back("insert " + std::to_string(pos));
    }
    void RowAboutToBeRemoved(std::size_t pos) override {
        countBefore = doc.Rows().Count();
        notices.push_back("remove? " + std::to_string(pos));
    }
    void RowRemoved(std::size_t pos) override {
        EXPECT_EQ(doc.Rows().Count() + 1, countBefore);
        notices.push_back("remove " + std::to_string(pos));
    }
    void RowChanged(std::size_t pos) override {
        notices.push_back("change " + std::to_string(pos));
    }
    std::vector<std::string> Take() { return std::exchange(notices, {}); }
};

}  // namespace

// The window's row model learns every change from the document itself; it once had to guess
// insertions and removals from the next history entry.
TEST(Document, ListenersHearEveryChangeOfTheRows) {
    Fixture f;
    NoticeRecorder heard(f.doc);
    f.doc.AddListener(&heard);
    f.Open();
    EXPECT_EQ(heard.Take(), (std::vector<std::string>{"reset?", "reset"}));

    const std::size_t mass = *RowOf(f.doc, "Mass");
    const std::string changedMass = "change " + std::to_string(mass);
    EXPECT_TRUE(f.doc.EditValue(mass, "0.82", {"0.9"}, std::nullopt, f.sink).Changed);
    EXPECT_EQ(heard.Take(), std::vector<std::string>{changedMass});
    // Nothing changed, nothing heard.
    EXPECT_FALSE(f.doc.EditValue(mass, "0.9", {"0.9"}, std::nullopt, f.sink).Changed);
    EXPECT_TRUE(heard.Take().empty());

    const std::optional<std::size_t> added = f.doc.AddColourElement(kColorTag, f.sink);
    ASSERT_TRUE(added);
    const std::string at = std::to_string(*added);
    EXPECT_EQ(heard.Take(), (std::vector<std::string>{"insert? " + at, "insert " + at}));
    EXPECT_FALSE(f.doc.AddColourElement(99, f.sink));
    EXPECT_TRUE(heard.Take().empty());

    f.doc.Undo();
    EXPECT_EQ(heard.Take(), (std::vector<std::string>{"remove? " + at, "remove " + at}));
    f.doc.Redo();
    EXPECT_EQ(heard.Take(),
              (std::vector<std::string>{"insert? " + at, "insert " + at, "change " + at}));
    f.doc.Undo();
    f.doc.Undo();
    heard.Take();
    EXPECT_EQ(f.doc.Rows().At(mass).Value(), "0.82");

    f.doc.RemoveListener(&heard);
    f.doc.Close();
    EXPECT_TRUE(heard.Take().empty());
}

// --set and the editor make the same edit: a group changes with the value, a "new" mark goes.
TEST(Document, TheValueEditChangesValueGroupAndMarkAsOneChange) {
    Fixture f;
    f.Open();
    const std::size_t mass = *RowOf(f.doc, "Mass");
    const ValueEditResult edit =
        f.doc.EditValue(mass, "0.82", {"0.9"}, GroupChange{"0", "3"}, f.sink);
    EXPECT_TRUE(edit.Changed);
    EXPECT_EQ(edit.Value, "0.9");
    EXPECT_EQ(f.doc.StateOf(mass).Source, "<Mass edit=\"yes\" group=\"3\">0.9</Mass>");
    f.doc.Undo();
    EXPECT_EQ(f.doc.StateOf(mass).Source, "<Mass edit=\"yes\" group=\"0\">0.82</Mass>");
    EXPECT_FALSE(f.doc.CanUndo());

    // An editor value that the source does not hold changes nothing and says so.
    const std::size_t messages = f.sink.Messages.size();
    EXPECT_FALSE(f.doc.EditValue(mass, "7", {"0.9"}, std::nullopt, f.sink).Changed);
    ASSERT_EQ(f.sink.Messages.size(), messages + 1);
    EXPECT_TRUE(Contains(f.sink.Messages.back(), "Old Value:7 nicht in")) << f.sink.Messages.back();
}
