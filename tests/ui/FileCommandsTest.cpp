// The window's file commands as a desktop user meets them: the files opened last on the open
// button's menu, a file dropped on the window, save as, the file named on the command line,
// and the first row's editor right after an open.

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "FormFixture.h"
#include "platform/IniFile.h"

using namespace kt;
using namespace kt::test;

namespace {

const std::string kSmall =
    "<?xml version=\"1.0\"?>\r\n<project>\r\n<Mass edit=\"yes\" group=\"0\">1.5</Mass>\r\n"
    "</project>\r\n";

// The current folder for the time of a test.
class CurrentFolder {
  public:
    explicit CurrentFolder(const QString& path) : old_(QDir::currentPath()) {
        QDir::setCurrent(path);
    }
    ~CurrentFolder() { QDir::setCurrent(old_); }

  private:
    QString old_;
};

}  // namespace

class FileCommands : public FormFixture {
  protected:
    QToolButton* open_it = nullptr;
    QToolButton* save_it = nullptr;
    QLineEdit* edit1val = nullptr;

    Form1& StartEmpty(const std::vector<std::string>& args = {}) {
        CopyDocumentation();
        CopySample();
        Form1& form = Start(args);
        open_it = Find<QToolButton>("open_it");
        save_it = Find<QToolButton>("save_it");
        edit1val = Find<QLineEdit>("edit1val");
        return form;
    }

    // A small model of its own beside the sample; returns its path.
    std::string WriteSmall(const QString& name = "Small") {
        QDir().mkpath(ModelDir.path() + "/" + name);
        const std::string path =
            PathFromQString(ModelDir.path() + "/" + name + "/" + name + ".xml");
        WriteBytes(path, kSmall);
        return path;
    }

    void OpenWithDialog(const std::string& path) {
        Dialogs.FileNames = {PathToQString(path)};
        QTest::mouseClick(open_it, Qt::LeftButton);
    }

    // The open button's menu as the user sees it when it drops down.
    QMenu* ShowRecentMenu() {
        QMenu* menu = open_it->menu();
        EXPECT_NE(menu, nullptr);
        emit menu->aboutToShow();
        return menu;
    }

    QStringList MenuTexts() {
        QStringList texts;
        for (QAction* a : ShowRecentMenu()->actions()) {
            texts << (a->isSeparator() ? "---" : a->text() + (a->isEnabled() ? "" : " (off)"));
        }
        return texts;
    }

    void ChooseRecent(int n) {
        QAction* entry =
            ShowRecentMenu()->findChild<QAction*>(QStringLiteral("RecentFile%1").arg(n));
        ASSERT_NE(entry, nullptr) << n;
        entry->trigger();
    }

    // Types value into Mass's field and leaves it: an unsaved change.
    void EditMass(const QString& shown, const QString& value) {
        Select("ListView1", RowOf("Mass"));
        ASSERT_TRUE(WaitFor([&] { return edit1val->isVisible() && edit1val->text() == shown; }));
        edit1val->setFocus();
        edit1val->selectAll();
        QTest::keyClicks(edit1val, value);
        Find<QTreeView>("ListView1")->setFocus();
        ASSERT_TRUE(save_it->isEnabled());
    }

    // A drag of files from a file manager onto target: entered, then dropped. Returns whether
    // the window took it.
    static bool Drop(QWidget* target, const QStringList& files) {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& f : files) {
            urls << QUrl::fromLocalFile(f);
        }
        mime.setUrls(urls);
        mime.setText(files.join('\n'));
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted()) {
            return false;
        }
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }
};

TEST_F(FileCommands, TheOpenButtonsMenuListsTheFilesOpenedLast) {
    Form1& form = StartEmpty();
    const std::string small = WriteSmall();
    EXPECT_EQ(MenuTexts(), (QStringList{"Keine zuletzt ge\u00F6ffneten Dateien (off)", "---",
                                        "Speichern unter \u2026 (off)"}));
    OpenWithDialog(SamplePath());
    OpenWithDialog(small);
    EXPECT_EQ(form.RecentFiles(), (std::vector<std::string>{small, SamplePath()}));
    EXPECT_EQ(MenuTexts(),
              (QStringList{"&1  " + PathToQString(small), "&2  " + PathToQString(SamplePath()),
                           "---", "Speichern unter \u2026"}));

    // Choosing a file asks about unsaved changes first; Cancel keeps the document.
    EditMass("1.5", "2");
    Dialogs.SaveChoices = {SaveChoice::Cancel};
    ChooseRecent(2);
    EXPECT_EQ(Dialogs.SaveQuestions.size(), 1u);
    EXPECT_EQ(form.Doc().FilePath(), small);
    EXPECT_TRUE(save_it->isEnabled());
    Dialogs.SaveChoices = {SaveChoice::Discard};
    ChooseRecent(2);
    EXPECT_EQ(form.Doc().FilePath(), SamplePath());
    EXPECT_EQ(form.OpenFileName(), SamplePath());
    EXPECT_EQ(form.RecentFiles(), (std::vector<std::string>{SamplePath(), small}));
    EXPECT_EQ(ReadBytes(small), kSmall);

    // A file that is gone is said so and taken off the list; the document stays.
    ASSERT_TRUE(QFile::remove(PathToQString(small)));
    Dialogs.Messages.clear();
    ChooseRecent(2);
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0], "Die Datei \"" + small +
                                       "\" gibt es nicht mehr. Sie wird aus der Liste der zuletzt "
                                       "ge\xF6"
                                       "ffneten Dateien genommen.");
    EXPECT_EQ(form.Doc().FilePath(), SamplePath());
    EXPECT_EQ(form.RecentFiles(), std::vector<std::string>{SamplePath()});

    // The list is kept in the settings for the next start.
    ASSERT_TRUE(form.close());
    Discard();
    Form1& again = StartEmpty();
    EXPECT_EQ(again.RecentFiles(), std::vector<std::string>{SamplePath()});
    ChooseRecent(1);
    EXPECT_EQ(again.Doc().FilePath(), SamplePath());

    // A click on the button opens the dialog (above); a right click shows the menu.
    const QPoint centre = open_it->rect().center();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, centre, open_it->mapToGlobal(centre));
    QApplication::sendEvent(open_it, &rightClick);
    EXPECT_TRUE(WaitFor([&] { return open_it->menu()->isVisible(); }));
    open_it->menu()->hide();
}

TEST_F(FileCommands, AnOldSettingsFileKeepsWorkingAndGetsTheListBesideItsKeys) {
    const std::string old = "[Appl]\r\nleft=12\r\nlanguage=0\r\n[Kovan]\r\nmodelpath=/m/\r\n";
    WriteIni(old);
    Form1& form = StartEmpty();
    EXPECT_FALSE(form.GermanUi());
    EXPECT_EQ(MenuTexts(),
              (QStringList{"No recently opened files (off)", "---", "Save as \u2026 (off)"}));
    OpenWithDialog(SamplePath());
    EXPECT_EQ(ReadBytes(IniPath()).substr(0, old.size()), old);
    EXPECT_EQ(IniFile(IniPath(), Files).ReadString("RecentFiles", "File1", ""), SamplePath());
}

// A run that keeps no recent files (the batch screenshot) shows the list but never changes it:
// not for a file opened, nor for a listed file that is gone.
TEST_F(FileCommands, ARunThatKeepsNoRecentFilesLeavesTheListAlone) {
    CopyDocumentation();
    CopySample();
    const std::string small = WriteSmall();
    const std::string ini = "[RecentFiles]\r\nFile1=" + small + "\r\n";
    WriteIni(ini);
    Form1::Options options;
    options.ProgramFolder = ProgramFolder();
    options.Dialogs = &Dialogs;
    options.Starter = &Starter;
    options.Files = &Files;
    options.KeepRecentFiles = false;
    Form = std::make_unique<Form1>(options);
    Form->show();
    open_it = Find<QToolButton>("open_it");

    OpenWithDialog(SamplePath());
    EXPECT_EQ(Form->Doc().FilePath(), SamplePath());
    EXPECT_EQ(Form->RecentFiles(), std::vector<std::string>{small});

    ASSERT_TRUE(QFile::remove(PathToQString(small)));
    Dialogs.Messages.clear();
    ChooseRecent(1);
    EXPECT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Form->RecentFiles(), std::vector<std::string>{small});
    EXPECT_EQ(ReadBytes(IniPath()).substr(0, ini.size()), ini);
}

TEST_F(FileCommands, AFileNamedOnTheCommandLineJoinsTheList) {
    Form1& form = StartEmpty({SamplePath()});
    ASSERT_TRUE(WaitFor([&] { return form.EditorFilledOnce(); }));
    EXPECT_EQ(form.RecentFiles(), std::vector<std::string>{SamplePath()});
}

TEST_F(FileCommands, ADroppedParameterFileOpensAfterTheUnsavedQuestion) {
    Form1& form = StartEmpty();
    const std::string small = WriteSmall();
    auto* list = Find<QTreeView>("ListView1");
    // Not a parameter file: the window does not take it.
    const QString text = ModelDir.path() + "/note.txt";
    WriteBytes(PathFromQString(text), "x");
    EXPECT_FALSE(Drop(list->viewport(), {text}));

    EXPECT_TRUE(Drop(list->viewport(), {text, PathToQString(SamplePath())}));
    ASSERT_TRUE(WaitFor([&] { return form.Doc().FilePath() == SamplePath(); }));
    EXPECT_TRUE(form.EditorFilledOnce());

    // Dropped on a value field: the file opens, the field does not take its name as text.
    EditMass("0.82", "0.9");
    Dialogs.SaveChoices = {SaveChoice::Cancel};
    EXPECT_TRUE(Drop(edit1val, {PathToQString(small)}));
    ASSERT_TRUE(WaitFor([&] { return Dialogs.SaveQuestions.size() == 1u; }));
    EXPECT_EQ(form.Doc().FilePath(), SamplePath());
    EXPECT_EQ(form.ListRows().At(RowOf("Mass")).Value(), "0.9");
    EXPECT_EQ(edit1val->text(), "0.9");
    Dialogs.SaveChoices = {SaveChoice::Discard};
    EXPECT_TRUE(Drop(edit1val, {PathToQString(small)}));
    ASSERT_TRUE(WaitFor([&] { return form.Doc().FilePath() == small; }));
    EXPECT_EQ(form.RecentFiles().front(), small);
}

TEST_F(FileCommands, AWindowStartedOnAFileTakesNoOtherByDrop) {
    const std::string small = WriteSmall();
    Form1& form = StartEmpty({SamplePath()});
    ASSERT_TRUE(WaitFor([&] { return form.EditorFilledOnce(); }));
    EXPECT_FALSE(open_it->isVisible());
    EXPECT_FALSE(Drop(Find<QTreeView>("ListView1")->viewport(), {PathToQString(small)}));
    EXPECT_EQ(form.Doc().FilePath(), SamplePath());
}

TEST_F(FileCommands, SaveAsWritesAVariantAndTheWindowGoesOnThere) {
    Form1& form = StartEmpty({SamplePath()});
    ASSERT_TRUE(WaitFor([&] { return form.EditorFilledOnce(); }));
    const std::string original = ReadBytes(SamplePath());
    auto* saveAs = Find<QAction>("SaveAsAction");
    EXPECT_TRUE(saveAs->isEnabled());
    EXPECT_EQ(saveAs->toolTip(), "Speichern unter \u2026 (Strg+Umschalt+S)");

    EditMass("0.82", "0.9");
    // Cancelled: nothing is written, the changes stay.
    Dialogs.SaveFileNames = {std::nullopt};
    QTest::keyClick(Find<QTreeView>("ListView1"), Qt::Key_S,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Dialogs.SaveDialogPresets, QStringList{PathToQString(SamplePath())});
    EXPECT_TRUE(save_it->isEnabled());

    QDir().mkpath(ModelDir.path() + "/Light");
    const std::string variant = PathFromQString(ModelDir.path() + "/Light/Light.xml");
    Dialogs.SaveFileNames = {PathToQString(variant)};
    QTest::keyClick(Find<QTreeView>("ListView1"), Qt::Key_S,
                    Qt::ControlModifier | Qt::ShiftModifier);
    // The variant holds the whole document with the change; the model stays as it was.
    const std::string written = ReadBytes(variant);
    EXPECT_NE(written.find("<Mass edit=\"yes\" group=\"0\">0.9</Mass>\r\n"), std::string::npos);
    EXPECT_EQ(ReadBytes(SamplePath()), original);
    EXPECT_FALSE(QDir(ModelDir.path() + "/Light/backup").exists());
    EXPECT_FALSE(QDir(ModelDir.path() + "/Falke/backup").exists());
    // The window goes on with the variant.
    EXPECT_EQ(form.windowTitle(), "Kovan Tavi  ...Light...[*]");
    EXPECT_FALSE(form.isWindowModified());
    EXPECT_FALSE(save_it->isEnabled());
    EXPECT_EQ(form.OpenFileName(), variant);
    EXPECT_EQ(form.ParamFileName(), "Light.xml");
    EXPECT_EQ(form.ParamFilePath(), PathFromQString(ModelDir.path() + "/Light/"));
    EXPECT_EQ(form.RecentFiles(), (std::vector<std::string>{variant, SamplePath()}));

    // The next save goes to the variant, with its backup copy as a save makes it.
    EditMass("0.9", "1.1");
    QTest::keyClick(Find<QTreeView>("ListView1"), Qt::Key_S, Qt::ControlModifier);
    EXPECT_NE(ReadBytes(variant).find(">1.1</Mass>"), std::string::npos);
    EXPECT_EQ(ReadBytes(SamplePath()), original);
    EXPECT_EQ(QDir(ModelDir.path() + "/Light/backup").entryList(QDir::Files).size(), 1);

    // Save as from the open button's menu, with nothing unsaved: a full copy.
    const std::string copy = PathFromQString(ModelDir.path() + "/Light/Copy.xml");
    Dialogs.SaveFileNames = {PathToQString(copy)};
    QAction* entry = nullptr;
    for (QAction* a : ShowRecentMenu()->actions()) {
        entry = a == saveAs ? a : entry;
    }
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    EXPECT_EQ(ReadBytes(copy), ReadBytes(variant));
    EXPECT_EQ(form.OpenFileName(), copy);
}

TEST_F(FileCommands, SaveAsSpeaksEnglishAndIsOffWithoutADocument) {
    StartEmpty({"", "en"});
    auto* saveAs = Find<QAction>("SaveAsAction");
    EXPECT_FALSE(saveAs->isEnabled());
    EXPECT_EQ(saveAs->toolTip(), "Save as \u2026 (Ctrl+Shift+S)");
    EXPECT_EQ(saveAs->text(), "Save as \u2026");
}

// The first row's editor is filled as soon as a file is open, without Timer1's delay; a
// selection by the user still waits for Timer1.
TEST_F(FileCommands, TheFirstRowsEditorIsFilledAtOnceAfterAnOpen) {
    Form1& form = StartEmpty();
    auto* timer = Find<QTimer>("Timer1");
    OpenWithDialog(SamplePath());
    EXPECT_TRUE(form.EditorFilledOnce());
    ASSERT_TRUE(form.Editor().EditedRow.has_value());
    EXPECT_EQ(form.Editor().EditedRow, form.Editor().SelectedRow);
    EXPECT_FALSE(timer->isActive());

    Select("ListView1", RowOf("Mass"));
    EXPECT_TRUE(timer->isActive());
    EXPECT_NE(form.Editor().EditedRow, form.Editor().SelectedRow);
    EXPECT_TRUE(WaitFor([&] { return form.Editor().EditedRow == form.Editor().SelectedRow; }));
    EXPECT_EQ(edit1val->text(), "0.82");
}

struct StartName {
    const char* Name;
    QString Folder;    // the folder the file is copied into, below the model folder
    QString File;      // its name there
    QString Argument;  // the first argument: relative to the model folder unless it starts "/"
};

void PrintTo(const StartName& c, std::ostream* os) {
    *os << c.Name;
}

class StartedOnAFile : public FileCommands, public ::testing::WithParamInterface<StartName> {};

// An argument that names an existing file opens that file, whatever its name holds; a name
// relative to the current folder is kept as its whole path.
TEST_P(StartedOnAFile, OpensThatFileUnderItsWholePath) {
    const StartName& c = GetParam();
    CopySample();
    const QString folder = c.Folder.isEmpty() ? ModelDir.path() : ModelDir.path() + "/" + c.Folder;
    QDir().mkpath(folder);
    const std::string path = PathFromQString(folder + "/" + c.File);
    WriteBytes(path, ReadBytes(SamplePath()));
    const CurrentFolder current(ModelDir.path());
    const QString argument = c.Argument.startsWith('/') ? ModelDir.path() + c.Argument : c.Argument;
    Form1& form = StartEmpty({PathFromQString(argument)});
    ASSERT_TRUE(WaitFor([&] { return form.EditorFilledOnce(); })) << Dialogs.Messages.size();
    EXPECT_TRUE(Dialogs.FileDialogTitles.isEmpty());
    EXPECT_EQ(form.OpenFileName(), path);
    EXPECT_EQ(form.Doc().FilePath(), path);
    EXPECT_EQ(form.ParamFilePath(), PathFromQString(folder + "/"));
    EXPECT_GT(form.ListRows().Count(), 90u);
}

INSTANTIATE_TEST_SUITE_P(
    Names, StartedOnAFile,
    ::testing::Values(StartName{"NameWithoutFolder", "", "model.xml", "model.xml"},
                      StartName{"DotFolder", "", "model.xml", "./model.xml"},
                      StartName{"RelativeWithComma", "a,b", "m.xml", "a,b/m.xml"},
                      StartName{"WholePathWithComma", "a,b", "m.xml", "/a,b/m.xml"},
                      StartName{"Backslash", "x", "back\\slash.xml", "x/back\\slash.xml"},
                      StartName{"LooksLikeAModelName", "", "Alpha,beta", "Alpha,beta"}),
    [](const auto& info) { return std::string(info.param.Name); });
