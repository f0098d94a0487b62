// appl.ini through the real window: written at closing, read at the next start; the close
// question; the language setting; the start with a model name and the search for its file.

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>

#include "FormFixture.h"
#include "platform/IniFile.h"
#include "platform/Ttunit.h"

using namespace kt;
using namespace kt::test;

namespace {

// The lines of a settings file, without their line ends.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : bytes) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line.push_back(c);
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

std::string Lower(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return s;
}

}  // namespace

class SettingsFixture : public FormFixture {
  protected:
    Text Ini(const Text& section, const Text& key) {
        return IniFile(IniPath(), Files).ReadString(section, key, "<none>");
    }

    // Edits Mass in the single-value field and leaves it: save_it becomes enabled.
    void EditMass(const QString& value) {
        Select("ListView1", RowOf("Mass"));
        auto* edit1val = Find<QLineEdit>("edit1val");
        ASSERT_TRUE(WaitFor([&] { return edit1val->isVisible() && edit1val->text() == "0.82"; }));
        edit1val->setFocus();
        edit1val->selectAll();
        QTest::keyClicks(edit1val, value);
        Find<QTreeView>("ListView1")->setFocus();
        ASSERT_TRUE(Find<QToolButton>("save_it")->isEnabled());
    }
};

TEST_F(SettingsFixture, FreshSettingsAreWrittenAtClosingAndReadAtTheNextStart) {
    CopyDocumentation();
    Form1& form = StartOnSample();
    auto* list = Find<QTreeView>("ListView1");
    auto* filter = Find<QTreeView>("FilterView");
    // A placement that lies on the test screen (800 x 600), so it is kept as it is.
    form.move(12, 9);
    form.resize(780, 560);
    list->setColumnWidth(0, 300);
    list->setColumnWidth(1, 150);
    filter->setColumnWidth(0, 250);
    filter->setColumnWidth(1, 180);
    Find<QSplitter>("Splitter1")->setSizes({260, 516});
    const int pane = Find<QFrame>("Panel2")->width();
    // Opening the file only put it on the recent-files list.
    ASSERT_EQ(Ini("Appl", "left"), "<none>");
    ASSERT_EQ(Ini("RecentFiles", "File1"), SamplePath());

    ASSERT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(Dialogs.Questions.empty());
    EXPECT_EQ(Ini("Appl", "left"), "12");
    EXPECT_EQ(Ini("Appl", "top"), "9");
    EXPECT_EQ(Ini("Appl", "width"), "780");
    EXPECT_EQ(Ini("Appl", "height"), "560");
    EXPECT_EQ(Ini("Appl", "infobereich"), std::to_string(pane));
    EXPECT_EQ(Ini("appl", "open"), SamplePath());
    EXPECT_EQ(Ini("ListView", "Colum0"), "300");
    EXPECT_EQ(Ini("ListView", "Colum1"), "150");
    EXPECT_EQ(Ini("FilterView", "Colum0"), "250");
    EXPECT_EQ(Ini("FilterView", "Colum1"), "180");

    // "Appl" and "appl" are one section.
    std::vector<std::string> sections;
    for (const std::string& line : Lines(ReadBytes(IniPath()))) {
        if (!line.empty() && line.front() == '[') {
            sections.push_back(Lower(line));
        }
    }
    std::sort(sections.begin(), sections.end());
    EXPECT_EQ(sections,
              (std::vector<std::string>{"[appl]", "[filterview]", "[listview]", "[recentfiles]"}));

    // The next start without arguments takes it all back and opens nothing.
    Discard();
    Form1& again = Start({});
    QTest::qWait(20);
    EXPECT_EQ(again.pos(), QPoint(12, 9));
    EXPECT_EQ(again.size(), QSize(780, 560));
    // The value column fills what the key column leaves; the stored width is the least it gets.
    list = Find<QTreeView>("ListView1");
    EXPECT_EQ(list->columnWidth(0), 300);
    EXPECT_EQ(list->columnWidth(1), std::max(150, list->viewport()->width() - 300));
    EXPECT_EQ(Find<QTreeView>("FilterView")->columnWidth(0), 250);
    EXPECT_EQ(Find<QTreeView>("FilterView")->columnWidth(1), 180);
    EXPECT_TRUE(WaitFor([&] { return Find<QFrame>("Panel2")->width() == pane; }));
    EXPECT_EQ(again.OpenFileName(), SamplePath());
    QTest::qWait(50);
    EXPECT_EQ(again.ListRows().Count(), 0u);
    EXPECT_TRUE(Find<QToolButton>("open_it")->isVisible());
}

// A settings file kept elsewhere and linked beside the program stays linked: the window writes
// through the link into the file it leads to.
TEST_F(SettingsFixture, ALinkedSettingsFileStaysALink) {
    const std::string real = PathFromQString(ModelDir.path() + "/shared.ini");
    WriteBytes(real, "[Appl]\r\nleft=70\r\n");
    ASSERT_TRUE(QFile::link(PathToQString(real), PathToQString(IniPath())));
    Form1& form = Start({});
    form.close();
    EXPECT_TRUE(QFileInfo(PathToQString(IniPath())).isSymLink());
    EXPECT_NE(ReadBytes(real).find("width="), std::string::npos);
    EXPECT_EQ(QDir(ProgramDir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
              1);  // only the link: no temporary file left beside it
}

struct LanguageCase {
    const char* Name;     // the test's name in the test list
    const char* Setting;  // "language" in appl.ini, nullptr for none
    std::vector<std::string> Args;
    bool German;
};

class LanguageTest : public SettingsFixture, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageTest, LanguageComesFromTheCommandLineElseFromTheSettings) {
    const LanguageCase& c = GetParam();
    CopyDocumentation();
    CopySample();
    if (c.Setting != nullptr) {
        WriteIni(std::string("[Appl]\r\nlanguage=") + c.Setting + "\r\n");
    }
    std::vector<std::string> args = c.Args;
    if (!args.empty() && args[0] == "SAMPLE") {
        args[0] = SamplePath();
    }
    Form1& form = Start(args);
    EXPECT_EQ(form.GermanUi(), c.German);
    auto* box = Find<QComboBox>("FilterBox");
    EXPECT_EQ(box->itemText(0), c.German ? "keinen Filter aktiv" : "no filter active");
    EXPECT_EQ(box->itemText(1), c.German ? "Visuelle Darstellung" : "visual appearance");
    EXPECT_EQ(Find<QComboBox>("Suchen")->currentText(),
              c.German ? "neuer Suchbegriff" : "new search string");
    EXPECT_EQ(Find<QAction>("Ordner1")->text(), c.German ? "Ordner" : "Folder");
}

INSTANTIATE_TEST_SUITE_P(
    Settings, LanguageTest,
    ::testing::Values(LanguageCase{"SettingZeroIsEnglish", "0", {}, false},
                      LanguageCase{"SettingNotANumberIsGerman", "abc", {}, true},
                      LanguageCase{"SettingOneIsGerman", "1", {}, true},
                      LanguageCase{"NoSettingIsGerman", nullptr, {}, true},
                      LanguageCase{"FileWithoutLanguageIsGerman", "0", {"SAMPLE"}, true},
                      LanguageCase{"FileAndEnIsEnglish", "1", {"SAMPLE", "en"}, false},
                      LanguageCase{"FileAndUpperCaseEnIsGerman", "0", {"SAMPLE", "EN"}, true},
                      LanguageCase{"EmptyFileAndNIsEnglish", "0", {"", "n"}, false}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) {
        return std::string(info.param.Name);
    });

// Closing asked "... Trotzdem Programm beenden?" with Yes as the default and no Save: Enter
// threw the work away. It asks what opening another file asks: Save, Discard or Cancel.
TEST_F(SettingsFixture, ClosingWithUnsavedChangesAsksSaveDiscardOrCancel) {
    CopyDocumentation();
    Form1& form = StartOnSample();
    const std::string original = ReadBytes(SamplePath());
    EditMass("0.9");
    Find<QTreeView>("ListView1")->setColumnWidth(0, 333);

    Dialogs.SaveChoices = {SaveChoice::Cancel};
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(Dialogs.Questions.empty());
    EXPECT_EQ(Dialogs.SaveQuestions,
              std::vector<Text>{"Die \xC4nderungen an \"Falke.xml\" sind nicht gespeichert. "
                                "Vorher speichern?"});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.ListRows().At(RowOf("Mass")).Value(), "0.9");
    EXPECT_TRUE(Find<QToolButton>("save_it")->isEnabled());
    // The refused close still stores the column widths, and nothing of the closing itself.
    EXPECT_EQ(Ini("ListView", "Colum0"), "333");
    EXPECT_EQ(Ini("Appl", "left"), "<none>");
    EXPECT_EQ(ReadBytes(SamplePath()), original);

    Dialogs.SaveChoices = {SaveChoice::Save};
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Ini("appl", "open"), SamplePath());
    EXPECT_TRUE(Contains(ReadBytes(SamplePath()), "<Mass edit=\"yes\" group=\"0\">0.9</Mass>"));
}

TEST_F(SettingsFixture, ClosingCanDiscardTheChanges) {
    CopyDocumentation();
    Form1& form = StartOnSample({"en"});
    const std::string original = ReadBytes(SamplePath());
    EditMass("0.9");
    Dialogs.SaveChoices = {SaveChoice::Discard};
    EXPECT_TRUE(form.close());
    EXPECT_EQ(Dialogs.SaveQuestions,
              std::vector<Text>{"The changes to \"Falke.xml\" are not saved. Save them first?"});
    EXPECT_EQ(ReadBytes(SamplePath()), original);
}

// The question itself: Enter saves, Escape cancels.
TEST_F(SettingsFixture, TheSaveQuestionSavesOnEnterAndCancelsOnEscape) {
    for (const auto& [key, expected] : {std::pair{Qt::Key_Return, SaveChoice::Save},
                                        std::pair{Qt::Key_Escape, SaveChoice::Cancel}}) {
        QtDialogService dialogs;
        QTimer::singleShot(0, [key = key] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            QTest::keyClick(box, key);
        });
        EXPECT_EQ(dialogs.AskSaveChanges("Vorher speichern?", Language::German), expected);
    }
}

TEST_F(SettingsFixture, ClosingWithoutChangesAsksNothing) {
    Form1& empty = Start({});
    EXPECT_TRUE(empty.close());
    Discard();
    Form1& form = StartOnSample();
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(Dialogs.Questions.empty());
    EXPECT_FALSE(form.isVisible());
}

// The close request and the closing both write settings: the failure is told once, in the
// interface language.
TEST_F(SettingsFixture, SettingsThatCannotBeWrittenAreReportedOnceAndTheWindowStillCloses) {
    // A folder in the place of the file cannot be written, whoever runs the test.
    ASSERT_TRUE(QDir().mkpath(PathToQString(IniPath())));
    CopyDocumentation();
    for (const bool german : {true, false}) {
        Form1& form = german ? StartOnSample() : StartOnSample({"en"});
        Dialogs.Messages.clear();
        form.close();
        EXPECT_FALSE(form.isVisible());
        const Text expected = german ? "In " + IniPath() + " kann nicht geschrieben werden"
                                     : IniPath() + " cannot be written";
        EXPECT_EQ(Dialogs.Messages, std::vector<Text>{expected});
        Discard();
    }
}

TEST_F(SettingsFixture, ModelNameOpensTheModelsFileInTheModelFolder) {
    CopyDocumentation();
    CopySample();
    WriteIni("[Kovan]\r\nmodelpath=" + PathFromQString(ModelDir.path()) +
             "/\r\n[appl]\r\ndebug=1\r\n");
    Form1& form = Start({"Falke,xyz"});
    ASSERT_TRUE(WaitFor([&] { return form.EditorFilledOnce(); }));
    ASSERT_FALSE(Dialogs.Messages.empty());
    EXPECT_EQ(Dialogs.Messages.front(), "param1:Falke,xyz\r\nparam2:");
    EXPECT_EQ(form.OpenFileName(), SamplePath());
    EXPECT_EQ(form.ParamFileName(), "Falke.xml");
    EXPECT_GT(form.ListRows().Count(), 90u);
    EXPECT_FALSE(Find<QToolButton>("open_it")->isVisible());
    EXPECT_TRUE(Dialogs.FileDialogTitles.isEmpty());
}

TEST_F(SettingsFixture, MissingModelFileIsSearchedAndItsFolderRemembered) {
    CopyDocumentation();
    CopySample();
    Dialogs.FileNames = {PathToQString(SamplePath())};
    Form1& form = Start({"Falke"});
    ASSERT_TRUE(WaitFor([&] { return form.EditorFilledOnce(); }));
    EXPECT_EQ(Dialogs.FileDialogTitles, QStringList{"Search for Falke"});
    EXPECT_EQ(Dialogs.FileDialogFilters, QStringList{"Modellparameterdatei|Falke.xml"});
    EXPECT_EQ(form.OpenFileName(), SamplePath());
    EXPECT_EQ(Ini("Kovan", "modelpath"), PathFromQString(ModelDir.path()) + "/");
    EXPECT_NE(ReadBytes(IniPath()).find("ModelPath="), std::string::npos);

    // The next start finds the model through the remembered folder.
    ASSERT_TRUE(form.close());
    Discard();
    Form1& again = Start({"Falke"});
    ASSERT_TRUE(WaitFor([&] { return again.EditorFilledOnce(); }));
    EXPECT_EQ(again.OpenFileName(), SamplePath());
    EXPECT_EQ(Dialogs.FileDialogTitles.size(), 1);
}

TEST_F(SettingsFixture, CancelledOrWrongSearchClosesTheWindow) {
    CopyDocumentation();
    CopySample();
    const std::string other = PathFromQString(ModelDir.path()) + "/other.xml";
    WriteBytes(other, ReadBytes(SamplePath()));
    for (const std::optional<QString>& choice :
         {std::optional<QString>(), std::optional<QString>(PathToQString(other))}) {
        Dialogs.FileNames = {choice};
        Form1& form = Start({"Falke"});
        EXPECT_TRUE(WaitFor([&] { return !form.isVisible(); }));
        EXPECT_EQ(form.ListRows().Count(), 0u);
        EXPECT_EQ(Ini("Kovan", "modelpath"), "<none>");
        Discard();
    }
}

TEST_F(SettingsFixture, LanguageSwitchWithSettingsThatCannotBeWrittenStillSwitches) {
    ASSERT_TRUE(QDir().mkpath(PathToQString(IniPath())));
    CopyDocumentation();
    Form1& form = StartOnSample();
    Dialogs.Messages.clear();
    Dialogs.Answers = {true};
    QTest::mouseClick(Find<QPushButton>("de_en"), Qt::LeftButton);
    // Told in the language the window now speaks, as every part of it.
    EXPECT_EQ(Dialogs.Messages, std::vector<Text>{IniPath() + " cannot be written"});
    EXPECT_FALSE(form.GermanUi());
    EXPECT_EQ(Find<QComboBox>("FilterBox")->itemText(0), "no filter active");
    EXPECT_EQ(Find<QComboBox>("Suchen")->currentText(), "new search string");
    EXPECT_EQ(Find<QAction>("Ordner1")->text(), "Folder");
}

TEST_F(SettingsFixture, FoundModelFileOpensEvenWhenItsFolderCannotBeRemembered) {
    ASSERT_TRUE(QDir().mkpath(PathToQString(IniPath())));
    CopyDocumentation();
    CopySample();
    Dialogs.FileNames = {PathToQString(SamplePath())};
    Form1& form = Start({"Falke"});
    ASSERT_TRUE(WaitFor([&] { return form.EditorFilledOnce(); }));
    EXPECT_EQ(form.OpenFileName(), SamplePath());
    EXPECT_GT(form.ListRows().Count(), 90u);
    EXPECT_EQ(Dialogs.Messages.front(), "In " + IniPath() + " kann nicht geschrieben werden");
}
