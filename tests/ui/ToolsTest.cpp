// The tool bar through the real window: new colour and texture elements, material files, the
// folder and the parameter file in external programs, the language switch and the version box.

#include <QAction>
#include <QBrush>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "FormFixture.h"
#include "platform/IniFile.h"

using namespace kt;
using namespace kt::test;

// Drives the tool-bar actions on the sample model and checks the table rows, the saved bytes, the
// recorded program starts and the messages shown. Open() has to run before anything that uses
// save_it, edit1val or EditSingle, because it starts the window and fills both pointers; the last
// test starts an empty window itself and leaves them null. The inherited Dialogs and Starter stand
// in for the user and the desktop: a test sets their answers and success flags first, triggers the
// action, then reads what they recorded. Both keep collecting through a test, so checks compare
// counts or clear the messages beforehand.
class ToolsFixture : public FormFixture {
  protected:
    // The message when no program could be started for a folder or file.
    static Text NothingStarted(const char* what, const std::string& path) {
        // The text is in Latin-1 bytes. The literal is split after \xF6 because a hex escape takes
        // in every hex digit that follows, and the two letters f of "ffnet" are such digits; after
        // \xFC the r ends the escape by itself.
        return std::string(what) + " \"" + path +
               "\" kann nicht ge\xF6"
               "ffnet werden: kein Programm daf\xFCr gefunden.";
    }

    // Both belong to the window started by Open() and are null until then.
    QToolButton* save_it = nullptr;
    QLineEdit* edit1val = nullptr;

    // The documentation has to lie in place before the window starts, and the widgets can be
    // looked up only once the window exists.
    Form1& Open() {
        CopyDocumentation();
        Form1& form = StartOnSample();
        save_it = Find<QToolButton>("save_it");
        edit1val = Find<QLineEdit>("edit1val");
        return form;
    }

    // Types a new value into the single-value field of a row. The caller passes the value now
    // shown, so that typing waits until the field really holds this row's text and not that of the
    // row selected before. Selecting all makes the keys replace the old value, and moving the
    // focus to the list ends the edit. A failed ASSERT leaves this helper but not the calling
    // test.
    void EditSingle(int row, const QString& shown, const QString& value) {
        Select("ListView1", row);
        ASSERT_TRUE(WaitFor([&] { return edit1val->isVisible() && edit1val->text() == shown; }));
        edit1val->setFocus();
        edit1val->selectAll();
        QTest::keyClicks(edit1val, value);
        Find<QTreeView>("ListView1")->setFocus();
    }

    // The tool-bar button opens its menu (last in a test: the offscreen popup keeps the
    // activation from the main window).
    void ExpectMenuFrom(const char* button, const char* menu) {
        QTest::mouseClick(Find<QToolButton>(button), Qt::LeftButton);
        auto* m = Find<QMenu>(menu);
        // EXPECT and not ASSERT, so that the menu is hidden again even if the wait fails.
        EXPECT_TRUE(WaitFor([&] { return m->isVisible(); })) << menu;
        m->hide();
    }
};

// A new colour element was left unselected, its name opened a text box, and it was saved with
// color="0", an index the model already used. It is selected with its X/Y/Z panel open and
// the focus in the first field, and it gets the first free index.
TEST_F(ToolsFixture, ANewColourElementIsSelectedWithItsOwnPanelAndAFreeIndex) {
    Form1& form = Open();
    ChooseFilter(3);  // the new element is shown in the full table
    Find<QAction>("Coloshape1")->trigger();
    auto* list = Find<QTreeView>("ListView1");
    ASSERT_TRUE(list->isVisible());
    // The selection tells where the new element landed. Without a current index the row is -1,
    // which the next check stops before it is used to read the table.
    const int added = list->currentIndex().row();
    ASSERT_GE(added, 0);
    EXPECT_EQ(form.ListRows().At(added).Caption, "ColorShape");
    auto* edit3val1 = Find<QLineEdit>("edit3val1");
    ASSERT_TRUE(Find<QFrame>("edit3valpanel")->isVisible());
    EXPECT_EQ(Find<QLabel>("Wert1")->text(), "X-Wert (<>)");
    EXPECT_EQ(edit3val1->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), edit3val1);
    // Each value goes to whatever widget has the focus, so the loop also checks that Tab leads
    // from X to Y to Z. The third Tab leaves the last field, which ends its edit too.
    for (const char* value : {"0.5", "0.6", "0.7"}) {
        QTest::keyClicks(QApplication::focusWidget(), value);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(form.ListRows().GetRowSource(added),
              "<ColorShape edit=\"yes\" group=\"0\" color=\"2\">0.5,0.6,0.7</ColorShape>");
    // The mark "new" is gone once the element has a value; the next test shows it on elements not
    // yet edited.
    EXPECT_EQ(form.ListRows().At(added).Mark(), "");
    EXPECT_TRUE(save_it->isEnabled());
}

TEST_F(ToolsFixture, NewElementsAreInsertedAboveTheFirstHeaderFromRow10AndSavedOnceEdited) {
    Form1& form = Open();
    // Taken before anything is inserted, so it is the row where the first new element will stand.
    const int header = RowOf("- Allgemeines -");  // "- Visuelle Darstellung -" lies above row 10
    ASSERT_GE(header, 10);
    ASSERT_LT(RowOf("- Visuelle Darstellung -"), 10);
    // Each element goes in directly above the header and pushes it down by one, so the four stand
    // in the order they were triggered: rows header to header + 3, with the header itself at
    // header + 4.
    for (const char* item : {"Coloshape1", "Color1", "TextureShape1", "Texture1"}) {
        Find<QAction>(item)->trigger();
    }
    // Until it is edited, an element carries its own name as its value. The two Shape elements
    // also get an index, color 2 and texture 0 in this model; Color and Texture have none.
    const char* sources[] = {
        "<ColorShape edit=\"yes\" group=\"0\" color=\"2\">ColorShape</ColorShape>",
        "<Color edit=\"yes\" group=\"0\">Color</Color>",
        "<TextureShape edit=\"yes\" group=\"0\" texture=\"0\">TextureShape</TextureShape>",
        "<Texture edit=\"yes\" group=\"0\">Texture</Texture>"};
    const char* names[] = {"ColorShape", "Color", "TextureShape", "Texture"};
    auto* list = Find<QTreeView>("ListView1");
    for (int k = 0; k < 4; ++k) {
        const Row& r = form.ListRows().At(header + k);
        EXPECT_EQ(r.Caption, names[k]);
        EXPECT_EQ(r.Value(), names[k]);
        EXPECT_EQ(r.Mark(), "new");
        EXPECT_TRUE(r.Checked);
        EXPECT_EQ(form.ListRows().GetRowSource(header + k), sources[k]);
        EXPECT_EQ(
            list->model()->index(header + k, 0).data(Qt::ForegroundRole).value<QBrush>().color(),
            QColor(255, 128, 128));
    }
    EXPECT_EQ(form.ListRows().At(header + 4).Caption, "- Allgemeines -");
    // Adding elements alone gives nothing to save; the edit of Mass below is what enables the
    // button.
    EXPECT_FALSE(save_it->isEnabled());
    // Each new element is selected as it comes: the last one added is.
    EXPECT_EQ(list->currentIndex().row(), header + 3);

    // Not written by a save until edited.
    EditSingle(RowOf("Mass"), "0.82", "0.9");
    QTest::mouseClick(save_it, Qt::LeftButton);
    std::string saved = ReadBytes(SamplePath());
    // Proves that the save took place; without it, the two searches for absent text would also
    // pass on an untouched file.
    ASSERT_NE(saved.find("<Mass edit=\"yes\" group=\"0\">0.9</Mass>"), std::string::npos);
    EXPECT_EQ(saved.find("group=\"0\" color=\"2\""), std::string::npos);
    EXPECT_EQ(saved.find("<Texture edit=\"yes\" group=\"0\">"), std::string::npos);

    // Once edited, the element is written at its place in the table.
    EditSingle(header + 3, "Texture", "wood.bmp");
    // The save in between left the unedited elements in the table, so the Texture element is still
    // at header + 3.
    EXPECT_EQ(form.ListRows().At(header + 3).Mark(), "");
    EXPECT_TRUE(save_it->isEnabled());
    QTest::mouseClick(save_it, Qt::LeftButton);
    saved = ReadBytes(SamplePath());
    // The searched text runs across the line ends, so it also proves that nothing stands between
    // the neighbours: the three unedited elements above Texture are left out.
    EXPECT_NE(saved.find("</Visual>\r\n<Texture edit=\"yes\" group=\"0\">wood.bmp</Texture>\r\n"
                         "<Description"),
              std::string::npos);
    EXPECT_EQ(saved.find("ColorShape</ColorShape>"), std::string::npos);

    ExpectMenuFrom("new_element", "PopupMenu2");
}

TEST_F(ToolsFixture, ExternalProgramsGetTheMaterialFilesTheFolderAndTheFile) {
    if (!RunningOnLinux()) {
        GTEST_SKIP() << "the Linux programs are used only where /bin/bash exists";
    }
    Open();
    // The trailing slash counts, since the folder is compared as text, both as working directory
    // and as the opened path.
    const std::string folder = PathFromQString(ModelDir.path()) + "/Falke/";
    for (const char* item : {"Modelmtl1", "Mainrotormtl1", "Tailrotormtl1", "Ordner1"}) {
        Find<QAction>(item)->trigger();
    }
    QTest::mouseClick(Find<QToolButton>("show_editor"), Qt::LeftButton);
    // The order is that of the triggers, with the editor button last. The editor gets a bare file
    // name and finds it through the working directory. Ordner1 is missing here because it goes to
    // Starter.Opened.
    const std::vector<ProgramStart> expected = {
        {"open", "/usr/bin/gedit", {"falke.mtl"}, folder},
        {"open", "/usr/bin/gedit", {"mainrotor.mtl"}, folder},
        {"open", "/usr/bin/gedit", {"tailrotor.mtl"}, folder},
        {"open", "/usr/bin/gedit", {"Falke.xml"}, folder}};
    // The folder opens in the desktop's own file manager.
    EXPECT_EQ(Starter.Opened, std::vector<std::string>{folder});
    // ASSERT, because the loop reads Started by the indexes of expected.
    ASSERT_EQ(Starter.Started.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Starter.Started[i], expected[i])
            << i << " " << Starter.Started[i].Program << " " << Starter.Started[i].WorkingDirectory;
    }

    // A part without a geometry file starts nothing and says nothing.
    ASSERT_TRUE(QFile::remove(ModelDir.path() + "/Falke/Tailrotor.obj"));
    // Loading the sample may have left messages; they must not count against this action.
    Dialogs.Messages.clear();
    Find<QAction>("Tailrotormtl1")->trigger();
    EXPECT_EQ(Starter.Started.size(), expected.size());
    EXPECT_TRUE(Dialogs.Messages.empty());

    ExpectMenuFrom("ModellEdit", "PopupMaterial");
}

TEST_F(ToolsFixture, TheFolderOpensWithTheDesktopAndAFailureIsReported) {
    Open();
    Dialogs.Messages.clear();
    const std::string folder = PathFromQString(ModelDir.path()) + "/Falke/";
    Find<QAction>("Ordner1")->trigger();
    EXPECT_EQ(Starter.Opened, std::vector<std::string>{folder});
    EXPECT_TRUE(Starter.Started.empty());
    EXPECT_TRUE(Dialogs.Messages.empty());

    // From here on the desktop refuses, and the same action has to end in exactly one message.
    Starter.OpenSucceeds = false;
    Find<QAction>("Ordner1")->trigger();
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0], NothingStarted("Der Ordner", folder));
}

TEST_F(ToolsFixture, WithoutTheTextEditorFilesOpenWithTheDesktopsProgram) {
    if (!RunningOnLinux()) {
        GTEST_SKIP() << "the text editor of the Windows branch is always there";
    }
    Open();
    Dialogs.Messages.clear();
    const std::string folder = PathFromQString(ModelDir.path()) + "/Falke/";
    // Failed starts are recorded as well: both attempts count in Started below, and each is
    // followed by a request to the desktop.
    Starter.StartSucceeds = false;  // no gedit
    Find<QAction>("Modelmtl1")->trigger();
    QTest::mouseClick(Find<QToolButton>("show_editor"), Qt::LeftButton);
    EXPECT_EQ(Starter.Started.size(), 2u);
    // The desktop gets full paths, where the editor got a bare name and a working directory.
    EXPECT_EQ(Starter.Opened, (std::vector<std::string>{folder + "falke.mtl", SamplePath()}));
    EXPECT_TRUE(Dialogs.Messages.empty());

    Starter.OpenSucceeds = false;  // nothing at all
    Find<QAction>("Mainrotormtl1")->trigger();
    // One message for the whole chain: the failed editor start is not reported separately from the
    // failed opening.
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0], NothingStarted("Die Datei", folder + "mainrotor.mtl"));
}

TEST_F(ToolsFixture, LanguageSwitchInBothDirections) {
    Form1& form = Open();
    // Expert mode is turned on before the switch so that the test can see it survive the reopening
    // of the file.
    QTest::mouseClick(Find<QToolButton>("ex_ein_aus"), Qt::LeftButton);
    ASSERT_TRUE(form.ExpertMode());
    // The German rows, kept to compare their number with the English table and their full text
    // after the switch back.
    const std::vector<std::string> table = RowTexts(form.ListRows());
    auto* box = Find<QComboBox>("FilterBox");
    auto* suchen = Find<QComboBox>("Suchen");
    auto* de_en = Find<QPushButton>("de_en");
    // Opens the settings file anew at each call, so it sees what the window has written to disk;
    // "-" means that no language is stored.
    const auto language = [&] {
        return IniFile(IniPath(), Files).ReadString("Appl", "language", "-");
    };

    const std::size_t messages = Dialogs.Messages.size();
    // The answer picks the language and not whether to switch: yes gives English here, and no
    // gives German further down.
    Dialogs.Answers = {true};
    QTest::mouseClick(de_en, Qt::LeftButton);
    EXPECT_EQ(Dialogs.Questions.back(), "language english?");
    EXPECT_FALSE(form.GermanUi());
    EXPECT_EQ(language(), "0");
    EXPECT_EQ(box->itemText(0), "no filter active");
    EXPECT_EQ(box->itemText(1), "visual appearance");
    EXPECT_EQ(box->itemText(2), "General");
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(suchen->itemText(0), "new search string");
    EXPECT_EQ(suchen->itemText(1), "stop searching");
    EXPECT_EQ(suchen->currentText(), "new search string");
    EXPECT_EQ(Find<QAction>("Ordner1")->text(), "Folder");
    EXPECT_EQ(Find<QToolButton>("new_element")->toolTip(), "new texture or color element (Ctrl+N)");
    EXPECT_EQ(Find<QToolButton>("ModellEdit")->toolTip(), "edit material files (Ctrl+M)");
    EXPECT_EQ(Find<QToolButton>("ex_ein_aus")->toolTip(),
              "turn on/off expert mode. Writeprotection only can be changed in expert mode! "
              "(Ctrl+Shift+E)");
    // The file is opened again in English: the same rows under English header rows, no
    // report of what loading did (the user was told at the first open); expert mode stays on.
    const std::vector<std::string> english = RowTexts(form.ListRows());
    // ASSERT, because fixed rows of the English table are read next.
    ASSERT_EQ(english.size(), table.size());
    EXPECT_EQ(english[4], "- visual appearance -|");
    EXPECT_EQ(english[15], "- General -|");
    EXPECT_EQ(Dialogs.Messages.size(), messages);
    EXPECT_TRUE(form.ExpertMode());
    // Equal cache keys mean that both buttons show the same icon, so the button still displays the
    // state that ExpertMode() reports.
    EXPECT_EQ(Find<QToolButton>("ex_ein_aus")->icon().cacheKey(),
              Find<QToolButton>("ex_ein")->icon().cacheKey());
    // The English group names find their header rows.
    ChooseFilter(2);
    EXPECT_TRUE(Find<QTreeView>("FilterView")->isVisible());
    ASSERT_GT(form.FilterRows().Count(), 0u);
    EXPECT_EQ(form.FilterRows().At(0).Caption, "- General -");

    // The version text is the same in both languages.
    QTest::mouseClick(Find<QToolButton>("Info"), Qt::LeftButton);
    EXPECT_EQ(Dialogs.Messages.back(), "Version 1.1 vom 28.M\xE4rz 2010, incl. Anpassung Kovan V3");

    Dialogs.Answers = {false};
    QTest::mouseClick(de_en, Qt::LeftButton);
    EXPECT_TRUE(form.GermanUi());
    EXPECT_EQ(language(), "1");
    EXPECT_EQ(box->itemText(0), "keinen Filter aktiv");
    EXPECT_EQ(box->itemText(1), "Visuelle Darstellung");
    EXPECT_EQ(box->itemText(2), "Allgemeines");
    EXPECT_EQ(suchen->itemText(0), "neuer Suchbegriff");
    EXPECT_EQ(suchen->itemText(1), "suchen aus");
    EXPECT_EQ(suchen->currentText(), "neuer Suchbegriff");
    EXPECT_EQ(Find<QAction>("Ordner1")->text(), "Ordner");
    EXPECT_EQ(Find<QToolButton>("new_element")->toolTip(),
              "neues Textur oder Color Element (Strg+N)");
    EXPECT_EQ(Find<QToolButton>("ModellEdit")->toolTip(), "Material Dateien bearbeiten (Strg+M)");
    // Every row has to match the first table, so switching there and back changes no text.
    EXPECT_EQ(RowTexts(form.ListRows()), table);
    ChooseFilter(2);
    EXPECT_EQ(form.FilterRows().At(0).Caption, "- Allgemeines -");

    QTest::mouseClick(Find<QToolButton>("Info"), Qt::LeftButton);
    EXPECT_EQ(Dialogs.Messages.back(), "Version 1.1 vom 28.M\xE4rz 2010, incl. Anpassung Kovan V3");
}

TEST_F(ToolsFixture, LanguageSwitchWithoutDocumentationKeepsTheDesignedFilterList) {
    // Started without a file and without copying the documentation, so the filter list keeps its
    // designed entries.
    Form1& form = Start({});
    auto* box = Find<QComboBox>("FilterBox");
    QStringList designed;
    for (int i = 0; i < box->count(); ++i) {
        designed << box->itemText(i);
    }
    ASSERT_EQ(designed.size(), 17);
    // The trailing blanks matter: they tell the designed entry from "keinen Filter aktiv", which
    // the window shows when the documentation is there.
    EXPECT_EQ(designed[0], "keinen Filter   ");

    Dialogs.Answers = {true};
    QTest::mouseClick(Find<QPushButton>("de_en"), Qt::LeftButton);
    EXPECT_FALSE(form.GermanUi());
    // The language is stored and the other texts change even though the filter list stays as it
    // is.
    EXPECT_EQ(IniFile(IniPath(), Files).ReadString("Appl", "language", "-"), "0");
    EXPECT_EQ(Find<QComboBox>("Suchen")->currentText(), "new search string");
    EXPECT_EQ(Find<QAction>("Ordner1")->text(), "Folder");
    QStringList after;
    for (int i = 0; i < box->count(); ++i) {
        after << box->itemText(i);
    }
    // Compares all 17 entries, so a single translated one would show.
    EXPECT_EQ(after, designed);

    Dialogs.Answers = {false};
    QTest::mouseClick(Find<QPushButton>("de_en"), Qt::LeftButton);
    EXPECT_TRUE(form.GermanUi());
    EXPECT_EQ(IniFile(IniPath(), Files).ReadString("Appl", "language", "-"), "1");
    EXPECT_EQ(Find<QComboBox>("Suchen")->currentText(), "neuer Suchbegriff");
    EXPECT_EQ(box->count(), 17);
    EXPECT_EQ(box->itemText(0), "keinen Filter   ");
}
