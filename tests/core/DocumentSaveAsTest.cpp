// Save as: the whole document goes to a new file, and the document goes on there.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "RecordingSink.h"
#include "TestFiles.h"
#include "catalogue/Catalogue.h"
#include "document/Document.h"
#include "platform/Errors.h"
#include "platform/LineReader.h"

using namespace kt;
using kt::test::DiskFileStore;
using kt::test::ReadBytes;
using kt::test::RecordingSink;
using kt::test::TempFolder;
using kt::test::WriteBytes;

namespace {

const std::string kModel =
    "<?xml version=\"1.0\"?>\n<project>\n<Mass edit=\"yes\">4.2</Mass>\n"
    "<Note edit=\"yes\">two\nlines</Note>\n</project>\n";
const std::string kModelWritten =
    "<?xml version=\"1.0\"?>\r\n<project>\r\n<Mass edit=\"yes\">5</Mass>\r\n"
    "<Note edit=\"yes\">two\r\nlines</Note>\r\n</project>\r\n";
const std::string kModelUnchanged =
    "<?xml version=\"1.0\"?>\r\n<project>\r\n<Mass edit=\"yes\">4.2</Mass>\r\n"
    "<Note edit=\"yes\">two\r\nlines</Note>\r\n</project>\r\n";

// A document opened from Model/Model.xml in a temporary folder, with Mass changed to 5.
struct SaveAsFixture {
    TempFolder folder;
    DiskFileStore files;
    RecordingSink sink;
    Catalogue catalogue;
    Document doc{[] { return Text("14:05:33"); }};
    std::string original = folder.Path() + "Model/Model.xml";

    explicit SaveAsFixture(const std::string& bytes = kModel) {
        std::filesystem::create_directories(folder.Path() + "Model");
        std::filesystem::create_directories(folder.Path() + "Variant");
        WriteBytes(original, bytes);
        doc.Open(original, Settings(), sink);
        for (std::size_t i = 0; i < doc.Rows().Count(); ++i) {
            if (doc.Rows().At(i).Caption == "Mass") {
                RowState mass = doc.StateOf(i);
                mass.SubItems[0] = "5";
                mass.Source = "<Mass edit=\"yes\">5</Mass>";
                doc.ChangeRow(i, mass, ChangeKind::Value);
            }
        }
        EXPECT_TRUE(doc.Unsaved());
    }
    OpenSettings Settings() const { return OpenSettings{catalogue, Language::German, false}; }
    bool Exists(const std::string& path) const { return std::filesystem::exists(path); }
};

TEST(DocumentSaveAs, WritesTheWholeDocumentToTheNewFileAndGoesOnThere) {
    SaveAsFixture f;
    const std::string variant = f.folder.Path() + "Variant/Light.xml";
    const Document::SaveOutcome outcome = f.doc.SaveAs(variant, f.files, f.Settings(), f.sink);
    EXPECT_TRUE(outcome.Written);
    EXPECT_FALSE(outcome.Reopened);
    EXPECT_EQ(ReadBytes(variant), kModelWritten);
    EXPECT_EQ(ReadBytes(f.original), kModel);  // the model it came from stays as it was
    EXPECT_FALSE(f.Exists(f.folder.Path() + "Variant/backup"));
    EXPECT_FALSE(f.Exists(f.folder.Path() + "Model/backup"));
    EXPECT_EQ(f.doc.FilePath(), variant);
    EXPECT_EQ(f.doc.ParamFilePath(), f.folder.Path() + "Variant/");
    EXPECT_EQ(f.doc.ParamFileName(), "Light.xml");
    EXPECT_FALSE(f.doc.Unsaved());
    EXPECT_TRUE(f.sink.Messages.empty());

    // The history goes on: the change can still be taken back, and that is unsaved now.
    ASSERT_TRUE(f.doc.CanUndo());
    f.doc.Undo();
    EXPECT_TRUE(f.doc.Unsaved());
    // A save now writes to the new file.
    EXPECT_TRUE(f.doc.Save(true, f.files, f.Settings(), f.sink).Written);
    EXPECT_EQ(ReadBytes(variant), kModelUnchanged);
    EXPECT_EQ(ReadBytes(f.original), kModel);
}

TEST(DocumentSaveAs, AnExistingFileAtTheNewNameGetsItsBackupCopyFirst) {
    SaveAsFixture f;
    const std::string other = f.folder.Path() + "Variant/Other.xml";
    WriteBytes(other, "older content\n");
    EXPECT_TRUE(f.doc.SaveAs(other, f.files, f.Settings(), f.sink).Written);
    EXPECT_EQ(ReadBytes(other), kModelWritten);
    EXPECT_EQ(ReadBytes(f.folder.Path() + "Variant/backup/Other.xml_140533.xml"),
              "older content\n");
}

TEST(DocumentSaveAs, AFailedWriteKeepsTheOldFileAndTheChanges) {
    SaveAsFixture f;
    f.files.FailAfter = 10;
    const std::string variant = f.folder.Path() + "Variant/Light.xml";
    EXPECT_FALSE(f.doc.SaveAs(variant, f.files, f.Settings(), f.sink).Written);
    EXPECT_FALSE(f.Exists(variant));
    EXPECT_FALSE(f.Exists(variant + ".saving"));
    EXPECT_EQ(f.doc.FilePath(), f.original);
    EXPECT_EQ(f.doc.ParamFileName(), "Model.xml");
    EXPECT_TRUE(f.doc.Unsaved());
    ASSERT_EQ(f.sink.Messages.size(), 1u);
    EXPECT_NE(f.sink.Messages[0].find(variant), Text::npos) << f.sink.Messages[0];

    // A folder in the way is refused the same way.
    f.files.FailAfter.reset();
    f.sink.Messages.clear();
    std::filesystem::create_directories(f.folder.Path() + "Variant/Folder.xml");
    EXPECT_FALSE(f.doc.SaveAs(f.folder.Path() + "Variant/Folder.xml", f.files, f.Settings(), f.sink)
                     .Written);
    EXPECT_EQ(f.doc.FilePath(), f.original);
    EXPECT_EQ(f.sink.Messages.size(), 1u);
}

TEST(DocumentSaveAs, AFacesListIsConvertedAndTheNewFileOpened) {
    SaveAsFixture f(
        "<project>\n<Mass edit=\"yes\">4.2</Mass>\n<faces>0,0,0;1;2;0,1,0</faces>\n</project>\n");
    const std::string variant = f.folder.Path() + "Variant/Faces.xml";
    const Document::SaveOutcome outcome = f.doc.SaveAs(variant, f.files, f.Settings(), f.sink);
    EXPECT_TRUE(outcome.Written);
    EXPECT_TRUE(outcome.Reopened);
    EXPECT_EQ(f.doc.FilePath(), variant);
    EXPECT_NE(ReadBytes(variant).find("<Face>\r\n<Position>0,0,0</Position>"), std::string::npos);
    EXPECT_EQ(ReadBytes(f.original).find("<Face>"), std::string::npos);
    EXPECT_FALSE(f.doc.Unsaved());
}

}  // namespace

namespace {

// A store whose backup copy gives another program the time to change the file (it writes the
// file itself, as that program would), or whose lock another program holds.
class ForeignWriterStore : public DiskFileStore {
  public:
    std::string ChangeDuringBackup;  // written to the copied file first, when not empty
    bool LockHeldElsewhere = false;
    bool CopyNoOverwrite(const std::string& from, const std::string& to) override {
        if (!ChangeDuringBackup.empty()) {
            WriteBytes(from, ChangeDuringBackup);
        }
        return DiskFileStore::CopyNoOverwrite(from, to);
    }
    FileLock Lock(const std::string&) override {
        if (LockHeldElsewhere) {
            throw FileError(FileProblem::Locked, "locked");
        }
        return FileLock();
    }
};

}  // namespace

// Right before the file is replaced, the save checks that it is still what was read: a change
// made by another program after the question (here while the backup is made) refuses the save,
// and the file keeps that program's content. A lock held elsewhere refuses it before anything.
TEST(DocumentSave, AFileChangedBeforeItIsReplacedIsNotOverwritten) {
    SaveAsFixture f;
    ForeignWriterStore store;
    store.LockHeldElsewhere = true;
    EXPECT_FALSE(f.doc.Save(true, store, f.Settings(), f.sink).Written);
    ASSERT_EQ(f.sink.Messages.size(), 1u);
    EXPECT_NE(f.sink.Messages[0].find("Sperre"), std::string::npos) << f.sink.Messages[0];
    EXPECT_EQ(ReadBytes(f.original), kModel);
    EXPECT_FALSE(f.Exists(f.folder.Path() + "Model/backup"));

    store.LockHeldElsewhere = false;
    store.ChangeDuringBackup = "<?xml version=\"1.0\"?>\r\n<project>\r\n</project>\r\n";
    f.sink.Messages.clear();
    EXPECT_FALSE(f.doc.Save(true, store, f.Settings(), f.sink).Written);
    EXPECT_EQ(ReadBytes(f.original), store.ChangeDuringBackup);
    ASSERT_EQ(f.sink.Messages.size(), 1u);
    EXPECT_NE(f.sink.Messages[0].find("Ein anderes Programm hat die Datei ge\xE4ndert"),
              std::string::npos)
        << f.sink.Messages[0];
    EXPECT_TRUE(f.doc.Unsaved());
}

// An earlier save that was cut short left the copy of the old content: opening the file asks
// whether to put it back. No opens nothing and names the copy; Yes puts it back and opens it.
#ifndef _WIN32  // Windows replaces a file by a rename and never writes one in place
TEST(DocumentOpen, AnInterruptedSaveIsFoundAndCanBePutBack) {
    TempFolder folder;
    const std::string file = folder.Path() + "Model.xml";
    const std::string copy = folder.Path() + ".Model.xml.~previous";
    const std::string mixed = kModelWritten.substr(0, 40) + kModel.substr(40);
    WriteBytes(file, mixed);
    WriteBytes(copy, kModel);
    Catalogue catalogue;
    Document doc{nullptr};
    RecordingSink no;
    EXPECT_THROW(doc.Open(file, OpenSettings{catalogue, Language::English, false}, no), InOutError);
    ASSERT_EQ(no.Questions.size(), 1u);
    EXPECT_NE(no.Questions[0].find("An earlier save of \"Model.xml\" was interrupted"),
              std::string::npos);
    EXPECT_NE(no.Questions[0].find(copy), std::string::npos);
    EXPECT_FALSE(doc.IsOpen());
    EXPECT_EQ(ReadBytes(file), mixed);
    EXPECT_EQ(ReadBytes(copy), kModel);

    RecordingSink yes;
    yes.Answers = {true};
    doc.Open(file, OpenSettings{catalogue, Language::German, false}, yes);
    EXPECT_TRUE(doc.IsOpen());
    EXPECT_EQ(ReadBytes(file), kModel);
    EXPECT_FALSE(std::filesystem::exists(copy));
}
#endif
