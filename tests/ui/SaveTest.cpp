// Saving through the real window: Ctrl+S and the save button, the backup copy, a value still
// being typed, a failed write and the faces conversion.

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <algorithm>

#include "FormFixture.h"

using namespace kt;
using namespace kt::test;

namespace {

// The CR LF lines of a file; a last line without CR LF is returned with "<no CR LF>" added.
std::vector<std::string> CrLfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace

class SaveFixture : public FormFixture {
  protected:
    QToolButton* save_it = nullptr;
    QLineEdit* edit1val = nullptr;
    std::string Original;

    Form1& Open() {
        CopyDocumentation();
        Form1& form = StartOnSample();
        save_it = Find<QToolButton>("save_it");
        edit1val = Find<QLineEdit>("edit1val");
        Original = ReadBytes(SamplePath());
        return form;
    }

    QString BackupFolder() const { return ModelDir.path() + "/Falke/backup"; }
    QStringList Backups() const { return QDir(BackupFolder()).entryList(QDir::Files); }

    // Selects a row with a single-value editor and types over its value, staying in the field.
    void TypeInto(const Text& caption, const QString& shown, const QString& value) {
        Select("ListView1", RowOf(caption));
        ASSERT_TRUE(WaitFor([&] { return edit1val->isVisible() && edit1val->text() == shown; }));
        edit1val->setFocus();
        edit1val->selectAll();
        QTest::keyClicks(edit1val, value);
    }

    void Leave() { Find<QTreeView>("ListView1")->setFocus(); }

    // The original lines with some replaced, in any order.
    std::vector<std::string> OriginalLinesWith(
        const std::vector<std::pair<std::string, std::string>>& changes) {
        std::vector<std::string> lines = CrLfLines(Original);
        for (const auto& [from, to] : changes) {
            auto it = std::find(lines.begin(), lines.end(), from);
            EXPECT_NE(it, lines.end()) << from;
            if (it != lines.end()) {
                *it = to;
            }
        }
        return Sorted(lines);
    }
};

// Only a value being typed, nothing stored yet: Ctrl+S stores it and saves (it used to do
// nothing, and the value was lost at closing).
TEST_F(SaveFixture, CtrlSWithOnlyATypedValueSavesIt) {
    Form1& form = Open();
    TypeInto("Mass", "0.82", "0.9");
    ASSERT_FALSE(save_it->isEnabled());
    QTest::keyClick(edit1val, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Sorted(CrLfLines(ReadBytes(SamplePath()))),
              OriginalLinesWith({{"<Mass edit=\"yes\" group=\"0\">0.82</Mass>",
                                  "<Mass edit=\"yes\" group=\"0\">0.9</Mass>"}}));
    EXPECT_FALSE(save_it->isEnabled());
    EXPECT_FALSE(form.isWindowModified());
    EXPECT_EQ(Backups().size(), 1);
}

// Ctrl+S saved on the release of S with Ctrl still held: Ctrl released first, or both keys
// tapped together, saved nothing. It saves on the press now, as the other keys of the window.
TEST_F(SaveFixture, CtrlSSavesOnThePressWhateverKeyIsReleasedFirst) {
    const struct {
        const char* name;
        bool ctrlReleasedFirst;
        bool releaseS;
    } cases[] = {{"CtrlReleasedBeforeS", true, true},
                 {"SReleasedBeforeCtrl", false, true},
                 {"OnlyThePress", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        TypeInto("Mass", "0.82", "0.9");
        QTest::keyPress(edit1val, Qt::Key_Control);
        QTest::keyPress(edit1val, Qt::Key_S, Qt::ControlModifier);
        if (c.ctrlReleasedFirst) {
            QTest::keyRelease(edit1val, Qt::Key_Control, Qt::ControlModifier);
        }
        if (c.releaseS) {
            QTest::keyRelease(edit1val, Qt::Key_S,
                              c.ctrlReleasedFirst ? Qt::NoModifier : Qt::ControlModifier);
        }
        if (!c.ctrlReleasedFirst) {
            QTest::keyRelease(edit1val, Qt::Key_Control, Qt::ControlModifier);
        }
        EXPECT_EQ(Sorted(CrLfLines(ReadBytes(SamplePath()))),
                  OriginalLinesWith({{"<Mass edit=\"yes\" group=\"0\">0.82</Mass>",
                                      "<Mass edit=\"yes\" group=\"0\">0.9</Mass>"}}));
        EXPECT_FALSE(save_it->isEnabled());
        EXPECT_EQ(Backups().size(), 1);
        // The next case starts on the file as it was.
        Discard();
        WriteBytes(SamplePath(), Original);
        QDir(BackupFolder()).removeRecursively();
    }
}

TEST_F(SaveFixture, CtrlSStoresTheTypedValueWritesTheFileAndMakesOneBackup) {
    Form1& form = Open();
    TypeInto("Mass", "0.82", "0.9");
    Leave();
    ASSERT_TRUE(save_it->isEnabled());
    EXPECT_TRUE(form.isWindowModified());

    TypeInto("MainRotorRPM", "2600", "2700");
    QTest::keyClick(edit1val, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(save_it->isEnabled());
    EXPECT_EQ(form.ListRows().At(RowOf("MainRotorRPM")).Value(), "2700");

    const std::string saved = ReadBytes(SamplePath());
    const std::vector<std::string> lines = CrLfLines(saved);
    // Every row is written in table order, header rows and unaccepted new rows left out.
    EXPECT_EQ(Sorted(lines),
              OriginalLinesWith({{"<Mass edit=\"yes\" group=\"0\">0.82</Mass>",
                                  "<Mass edit=\"yes\" group=\"0\">0.9</Mass>"},
                                 {"<MainRotorRPM edit=\"yes\" group=\"3\">2600</MainRotorRPM>",
                                  "<MainRotorRPM edit=\"yes\" group=\"3\">2700</MainRotorRPM>"}}));
    const auto at = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    EXPECT_EQ(at("<ColorShape edit=\"yes\" group=\"1\" color=\"1\">0.1,0.1,0.1</ColorShape>"),
              at("<ColorShape edit=\"yes\" group=\"1\" color=\"0\">0.8,0.1,0.1</ColorShape>") + 1);

    const QStringList backups = Backups();
    ASSERT_EQ(backups.size(), 1);
    EXPECT_TRUE(backups[0].startsWith("Falke.xml_")) << backups[0].toStdString();
    EXPECT_TRUE(backups[0].endsWith(".xml"));
    EXPECT_FALSE(backups[0].contains(':'));
    EXPECT_EQ(ReadBytes(PathFromQString(BackupFolder() + "/" + backups[0])), Original);

    // Nothing is left unsaved: closing asks nothing.
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(Dialogs.Questions.empty());
    EXPECT_TRUE(Dialogs.SaveQuestions.empty());
}

TEST_F(SaveFixture, SaveButtonStoresPendingMultiValueAndMemoFields) {
    Form1& form = Open();
    TypeInto("Mass", "0.82", "0.9");
    Leave();

    // A multi-value field being typed when the button is clicked.
    Select("ListView1", RowOf("CenterOfGravity"));
    auto* second = Find<QLineEdit>("edit3val2");
    ASSERT_TRUE(WaitFor([&] { return second->isVisible() && second->text() == "-0.02"; }));
    second->setFocus();
    second->selectAll();
    QTest::keyClicks(second, "-0.03");
    QTest::mouseClick(save_it, Qt::LeftButton);
    EXPECT_FALSE(save_it->isEnabled());
    EXPECT_NE(ReadBytes(SamplePath())
                  .find("\r\n<CenterOfGravity edit=\"yes\">0,-0.03,0.01"
                        "</CenterOfGravity>\r\n"),
              std::string::npos);

    // A memo being typed when Ctrl+S is pressed, with an earlier change unsaved.
    TypeInto("Mass", "0.9", "1.1");
    Leave();
    Select("ListView1", RowOf("Description"));
    auto* memo = Find<QPlainTextEdit>("Memo1");
    ASSERT_TRUE(
        WaitFor([&] { return memo->isVisible() && memo->toPlainText().startsWith("Ein"); }));
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, " Neu");
    QTest::keyClick(memo, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(save_it->isEnabled());
    const std::string saved = ReadBytes(SamplePath());
    EXPECT_NE(saved.find("\r\ngebaut f\xFCr Einsteiger. Neu</Description>\r\n"), std::string::npos);
    EXPECT_NE(saved.find("<Mass edit=\"yes\" group=\"0\">1.1</Mass>"), std::string::npos);
    EXPECT_EQ(
        form.ListRows().At(RowOf("Description")).Value(),
        "Ein wendiger 450er Trainer\r\nmit Paddelsteuerung,\r\ngebaut f\xFCr Einsteiger. Neu");
    EXPECT_GE(Backups().size(), 1);
}

TEST_F(SaveFixture, AFailedWriteKeepsTheChangesUnsaved) {
    Form1& form = Open();
    TypeInto("Mass", "0.82", "0.9");
    Leave();
    // A folder in the place of the file cannot be replaced, whoever runs the test.
    ASSERT_TRUE(QFile::remove(PathToQString(SamplePath())));
    ASSERT_TRUE(QDir().mkpath(PathToQString(SamplePath())));
    Dialogs.Messages.clear();

    QTest::mouseClick(save_it, Qt::LeftButton);
    EXPECT_TRUE(save_it->isEnabled());
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_NE(Dialogs.Messages[0].find(SamplePath()), std::string::npos) << Dialogs.Messages[0];

    // Closing still asks about the unsaved change.
    Dialogs.SaveChoices = {SaveChoice::Cancel};
    EXPECT_FALSE(form.close());
    EXPECT_EQ(Dialogs.SaveQuestions.size(), 1u);

    // Once the file can be written again, the same change is saved.
    ASSERT_TRUE(QDir().rmdir(PathToQString(SamplePath())));
    QTest::mouseClick(save_it, Qt::LeftButton);
    EXPECT_FALSE(save_it->isEnabled());
    EXPECT_NE(ReadBytes(SamplePath()).find("<Mass edit=\"yes\" group=\"0\">0.9</Mass>\r\n"),
              std::string::npos);
}

TEST_F(SaveFixture, FacesListIsConvertedAndTheFileOpenedAgain) {
    CopyDocumentation();
    QDir().mkpath(ModelDir.path() + "/Old");
    const std::string path = PathFromQString(ModelDir.path() + "/Old/Old.xml");
    WriteBytes(path,
               "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"
               "<project>\r\n"
               "<Mass edit=\"yes\" group=\"0\">0.82</Mass>\r\n"
               "<Faces edit=\"yes\">0.12,0,0;0.012;0.8;1,0,0;0,0.08,0;0.034;1.1;0,1,0</Faces>\r\n"
               "</project>\r\n");
    Form1& form = Start({path});
    ASSERT_TRUE(WaitFor([&] { return form.EditorFilledOnce(); }));
    save_it = Find<QToolButton>("save_it");
    edit1val = Find<QLineEdit>("edit1val");
    TypeInto("Mass", "0.82", "0.9");
    Leave();
    Dialogs.Messages.clear();

    QTest::mouseClick(save_it, Qt::LeftButton);
    EXPECT_NE(
        std::find(Dialogs.Messages.begin(), Dialogs.Messages.end(), "faces werden konvertiert!"),
        Dialogs.Messages.end());
    const std::string saved = ReadBytes(path);
    EXPECT_NE(saved.find("<Mass edit=\"yes\" group=\"0\">0.9</Mass>\r\n<Face>\r\n"
                         "<Position>0.12,0,0</Position>\r\n<Normal>1,0,0</Normal>\r\n"
                         "<CW>0.8</CW>\r\n<Area>0.012</Area>\r\n</Face>\r\n<Face>\r\n"
                         "<Position>0,0.08,0</Position>\r\n"),
              std::string::npos)
        << saved;
    EXPECT_EQ(saved.find("Faces"), std::string::npos);

    // The window shows the file as written: Face rows, no faces list, nothing unsaved.
    int faces = 0;
    for (std::size_t i = 0; i < form.ListRows().Count(); ++i) {
        EXPECT_NE(form.ListRows().At(i).Caption, "Faces");
        faces += form.ListRows().At(i).Caption == "Face" ? 1 : 0;
    }
    EXPECT_EQ(faces, 2);
    EXPECT_EQ(form.ListRows().At(RowOf("Mass")).Value(), "0.9");
    EXPECT_FALSE(save_it->isEnabled());
}

TEST_F(SaveFixture, OpenButtonReplacesTheDocumentAndResetsTheViews) {
    CopyDocumentation();
    CopySample();
    Form1& form = Start({});
    auto* open_it = Find<QToolButton>("open_it");
    save_it = Find<QToolButton>("save_it");
    edit1val = Find<QLineEdit>("edit1val");
    EXPECT_FALSE(save_it->isVisible());
    EXPECT_FALSE(Find<QComboBox>("FilterBox")->isEnabled());

    // A cancelled dialog opens nothing.
    Dialogs.FileNames = {std::nullopt};
    QTest::mouseClick(open_it, Qt::LeftButton);
    EXPECT_EQ(form.ListRows().Count(), 0u);

    Dialogs.FileNames = {PathToQString(SamplePath())};
    QTest::mouseClick(open_it, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return form.EditorFilledOnce(); }));
    EXPECT_EQ(form.windowTitle(), "Kovan Tavi  ...Falke...[*]");
    EXPECT_FALSE(form.isWindowModified());
    EXPECT_TRUE(open_it->isVisible());
    EXPECT_TRUE(save_it->isVisible());
    EXPECT_TRUE(Find<QComboBox>("FilterBox")->isEnabled());
    EXPECT_TRUE(Find<QComboBox>("Suchen")->isEnabled());

    // An unsaved edit, expert mode and a group filter: opening another file starts afresh,
    // except for expert mode.
    TypeInto("Mass", "0.82", "0.9");
    Leave();
    QTest::mouseClick(Find<QToolButton>("ex_ein_aus"), Qt::LeftButton);
    ChooseFilter(3);
    QDir().mkpath(ModelDir.path() + "/Small");
    const std::string small = PathFromQString(ModelDir.path() + "/Small/Small.xml");
    WriteBytes(small,
               "<?xml version=\"1.0\"?>\r\n<project>\r\n"
               "<Mass edit=\"yes\" group=\"0\">1.5</Mass>\r\n</project>\r\n");
    // The unsaved edit is asked about first; Cancel keeps everything, Discard lets it go.
    Dialogs.FileNames = {PathToQString(small)};
    Dialogs.SaveChoices = {SaveChoice::Cancel};
    QTest::mouseClick(open_it, Qt::LeftButton);
    ASSERT_EQ(Dialogs.SaveQuestions.size(), 1u);
    EXPECT_EQ(Dialogs.SaveQuestions[0],
              "Die \xC4nderungen an \"Falke.xml\" sind nicht gespeichert. Vorher speichern?");
    EXPECT_EQ(form.OpenFileName(), SamplePath());
    EXPECT_EQ(form.ListRows().At(RowOf("Mass")).Value(), "0.9");
    EXPECT_TRUE(Find<QTreeView>("FilterView")->isVisible());
    EXPECT_TRUE(save_it->isEnabled());

    Dialogs.FileNames = {PathToQString(small)};
    Dialogs.SaveChoices = {SaveChoice::Discard};
    QTest::mouseClick(open_it, Qt::LeftButton);
    EXPECT_EQ(form.OpenFileName(), small);
    EXPECT_EQ(form.windowTitle(), "Kovan Tavi  ...Small...[*]");
    EXPECT_TRUE(Find<QTreeView>("ListView1")->isVisible());
    EXPECT_FALSE(Find<QTreeView>("FilterView")->isVisible());
    EXPECT_EQ(form.FilterRows().Count(), 0u);
    EXPECT_EQ(Find<QComboBox>("FilterBox")->currentIndex(), 0);
    EXPECT_FALSE(save_it->isEnabled());
    EXPECT_TRUE(form.ExpertMode());
    EXPECT_EQ(form.ListRows().At(RowOf("Mass")).Value(), "1.5");
    // The edit of the first file was never saved.
    EXPECT_NE(ReadBytes(SamplePath()).find("<Mass edit=\"yes\" group=\"0\">0.82</Mass>"),
              std::string::npos);
}
