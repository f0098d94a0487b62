// Saving through the real window never harms the file: a name that is no UTF-8 is saved under
// its own bytes, a missing backup copy is asked about, a file that another program changed is
// reloaded or offered for reload and never overwritten unasked, a faces list that would make
// the file too long stays a list, and a failed save speaks the interface language.

#include <unistd.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <filesystem>
#include <string>
#include <vector>

#include <QTimer>

#include "FormFixture.h"
#include "Immutable.h"
#include "platform/Ttunit.h"

using namespace kt;
using namespace kt::test;
namespace fs = std::filesystem;

namespace {

class SaveSafety : public FormFixture {
  protected:
    std::string Folder() const { return PathFromQString(ModelDir.path() + "/Falke/"); }

    // Starts the window on path (in English with "en") and waits for row 0's editor.
    void StartOn(const std::string& path, bool english = false) {
        CopyDocumentation();
        Start(english ? std::vector<std::string>{path, "en"} : std::vector<std::string>{path});
        ASSERT_TRUE(WaitFor([&] { return Form->EditorFilledOnce(); }));
        Dialogs.Messages.clear();
    }

    // Stores value as the value of the row caption, as the user does: select, type, leave.
    void Store(const Text& caption, const Text& value) {
        Select("ListView1", RowOf(caption));
        auto* field = Find<QLineEdit>("edit1val");
        ASSERT_TRUE(WaitFor(
            [&] { return field->isVisible() && field->text() == ToQString(Value(caption)); }));
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, ToQString(value));
        Find<QTreeView>("ListView1")->setFocus();
        ASSERT_EQ(Value(caption), value);
    }

    Text Value(const Text& caption) {
        return Form->ListRows().At(static_cast<std::size_t>(RowOf(caption))).Value();
    }

    QToolButton* SaveButton() { return Find<QToolButton>("save_it"); }

    void ClickSave() {
        ASSERT_TRUE(SaveButton()->isEnabled());
        QTest::mouseClick(SaveButton(), Qt::LeftButton);
    }

    // Another program replaces from by to in the file at path.
    static void ChangeOutside(const std::string& path, const std::string& from,
                              const std::string& to) {
        std::string bytes = ReadBytes(path);
        ASSERT_TRUE(Contains(bytes, from)) << from;
        ReplaceFirst(bytes, from, to);
        WriteBytes(path, bytes);
    }

    std::vector<std::string> BackupNames() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(Folder() + "backup", ec)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
};

const Text kReloaded =
    "\"Falke.xml\" wurde von einem anderen Programm ge\xE4ndert und neu geladen.";
const Text kOffered =
    "\"Falke.xml\" wurde von einem anderen Programm ge\xE4ndert. Neu laden "
    "verwirft die \xC4nderungen hier.";
const Text kDiskQuestion =
    "\"Falke.xml\" wurde von einem anderen Programm ge\xE4ndert, seit es ge\xF6"
    "ffnet oder gespeichert wurde. Mit dieser Fassung \xFC"
    "berschreiben?";

}  // namespace

// A Latin-1 "ü" (byte FC) in the name: the file opened is the file saved, and its backup copy
// is made (the save used to write a new file under a replaced name and report success).
TEST_F(SaveSafety, ANameThatIsNoUtf8IsSavedUnderItsOwnBytes) {
    CopySample();
    const std::string latin1 = Folder() + "Lat\xFCn1.xml";
    fs::rename(SamplePath(), latin1);
    // The temporary folder's own clean-up goes through QString and misses such names.
    struct RemoveAtEnd {
        std::string folder;
        ~RemoveAtEnd() {
            std::error_code ec;
            fs::remove_all(folder, ec);
        }
    } removeAtEnd{Folder()};
    const std::string before = ReadBytes(latin1);
    StartOn(latin1);
    Store("Mass", "0.9");
    ClickSave();
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front();
    EXPECT_FALSE(SaveButton()->isEnabled());
    EXPECT_TRUE(Contains(ReadBytes(latin1), ">0.9</Mass>"));
    const std::vector<std::string> backups = BackupNames();
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_TRUE(StartsWith(backups[0], "Lat\xFCn1.xml_")) << backups[0];
    EXPECT_EQ(ReadBytes(Folder() + "backup/" + backups[0]), before);
    for (const auto& entry : fs::directory_iterator(Folder())) {
        EXPECT_FALSE(Contains(entry.path().filename().string(), "\xEF\xBF\xBD")) << entry.path();
    }
}

// No backup copy can be made (a file named backup stands in the way): the save asks first;
// No keeps the file and the change unsaved, Yes saves.
TEST_F(SaveSafety, WithoutABackupCopyTheWindowAsksBeforeSaving) {
    CopySample();
    WriteBytes(Folder() + "backup", "in the way");
    const std::string before = ReadBytes(SamplePath());
    StartOn(SamplePath());
    Store("Mass", "0.9");
    Dialogs.Answers = {false};
    ClickSave();
    EXPECT_EQ(Dialogs.Questions,
              std::vector<Text>{"Es konnte keine Sicherungskopie angelegt werden (eine Datei "
                                "namens backup steht an der Stelle des Ordners); trotzdem "
                                "speichern?"});
    EXPECT_EQ(ReadBytes(SamplePath()), before);
    EXPECT_TRUE(SaveButton()->isEnabled());

    Dialogs.Answers = {true};
    ClickSave();
    EXPECT_EQ(Dialogs.Questions.size(), 2u);
    EXPECT_TRUE(Contains(ReadBytes(SamplePath()), ">0.9</Mass>"));
    EXPECT_FALSE(SaveButton()->isEnabled());
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front();
}

// With nothing unsaved, a change on disk is read at once and the status line says so. The
// window's own save is no such change, and the file is still watched after it (the save put a
// new file in place of the one watched).
TEST_F(SaveSafety, AChangeOnDiskIsReloadedAtOnceWhenNothingIsUnsaved) {
    CopySample();
    StartOn(SamplePath());
    ASSERT_TRUE(Form->StatusLineText().isEmpty());
    ChangeOutside(SamplePath(), ">0.82</Mass>", ">0.51</Mass>");
    ASSERT_TRUE(WaitFor([&] { return Value("Mass") == "0.51"; }));
    EXPECT_EQ(FromQStringLossy(Form->StatusLineText()), kReloaded);
    EXPECT_FALSE(Find<QPushButton>("ReloadButton")->isVisible());
    EXPECT_FALSE(SaveButton()->isEnabled());

    Store("Mass", "0.9");
    ClickSave();
    EXPECT_TRUE(Form->StatusLineText().isEmpty());
    QTest::qWait(700);  // the watcher has seen the save by now
    EXPECT_TRUE(Form->StatusLineText().isEmpty());
    EXPECT_EQ(Value("Mass"), "0.9");

    ChangeOutside(SamplePath(), ">2600</MainRotorRPM>", ">2650</MainRotorRPM>");
    ASSERT_TRUE(WaitFor([&] { return Value("MainRotorRPM") == "2650"; }));
    EXPECT_EQ(FromQStringLossy(Form->StatusLineText()), kReloaded);
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front();
    EXPECT_TRUE(Dialogs.Questions.empty());

    // A report goes after a while (it once stayed for ever); shortened here to be seen.
    auto* timer = Form->findChild<QTimer*>("StatusTimer");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_GE(timer->interval(), 5000);
    timer->start(10);
    EXPECT_TRUE(WaitFor([&] { return Form->StatusLineText().isEmpty(); }));
}

// A file that another program turned into one the window refuses (UTF-16) is reported once;
// the document stays, the reload is offered, and further changes in the folder repeat nothing.
TEST_F(SaveSafety, AChangeOnDiskThatCannotBeReadIsReportedOnce) {
    CopySample();
    StartOn(SamplePath());
    std::string utf16 = "\xFF\xFE";
    for (const char c : ReadBytes(SamplePath())) {
        utf16 += std::string{c, '\0'};
    }
    WriteBytes(SamplePath(), utf16);
    ASSERT_TRUE(WaitFor([&] { return !Dialogs.Messages.empty(); }));
    EXPECT_TRUE(StartsWith(Dialogs.Messages[0], "Die Datei ist in UTF-16 geschrieben"))
        << Dialogs.Messages[0];
    EXPECT_EQ(FromQStringLossy(Form->StatusLineText()), kOffered);
    EXPECT_EQ(Value("Mass"), "0.82");
    WriteBytes(Folder() + "notes.txt", "another program at work");
    WriteBytes(SamplePath(), utf16 + std::string(2, '\0'));
    QTest::qWait(800);
    EXPECT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_FALSE(Form->Busy());
}

// With unsaved changes a reload is only offered. Saving over the other program's change asks
// Overwrite, Reload or Cancel: Cancel keeps both versions, Reload takes the other program's
// version, Overwrite saves (the other program's version goes into the backup copy).
TEST_F(SaveSafety, AChangeOnDiskWithUnsavedChangesIsNeverOverwrittenUnasked) {
    CopySample();
    StartOn(SamplePath());
    Store("Mass", "0.9");
    ChangeOutside(SamplePath(), ">2600</MainRotorRPM>", ">2650</MainRotorRPM>");
    ASSERT_TRUE(WaitFor([&] { return !Form->StatusLineText().isEmpty(); }));
    EXPECT_EQ(FromQStringLossy(Form->StatusLineText()), kOffered);
    EXPECT_TRUE(Find<QPushButton>("ReloadButton")->isVisible());
    EXPECT_EQ(Value("Mass"), "0.9");
    EXPECT_EQ(Value("MainRotorRPM"), "2600");
    const std::string theirs = ReadBytes(SamplePath());

    Dialogs.DiskChoices = {DiskChoice::Cancel};
    ClickSave();
    EXPECT_EQ(Dialogs.DiskQuestions, std::vector<Text>{kDiskQuestion});
    EXPECT_EQ(ReadBytes(SamplePath()), theirs);
    EXPECT_TRUE(SaveButton()->isEnabled());

    // Reload from this question reloads: asking "Save them first?" once led back to it.
    Dialogs.DiskChoices = {DiskChoice::Reload};
    Dialogs.SaveChoices = {SaveChoice::Save};
    ClickSave();
    EXPECT_TRUE(Dialogs.SaveQuestions.empty());
    EXPECT_EQ(Dialogs.DiskQuestions.size(), 2u);
    EXPECT_EQ(Value("Mass"), "0.82");
    EXPECT_EQ(Value("MainRotorRPM"), "2650");
    EXPECT_FALSE(SaveButton()->isEnabled());
    EXPECT_EQ(ReadBytes(SamplePath()), theirs);

    // The reload button asks about unsaved changes too; Cancel keeps them.
    Store("Mass", "0.9");
    ChangeOutside(SamplePath(), ">2650</MainRotorRPM>", ">2700</MainRotorRPM>");
    ASSERT_TRUE(WaitFor([&] { return Find<QPushButton>("ReloadButton")->isVisible(); }));
    Dialogs.SaveChoices = {SaveChoice::Cancel};
    QTest::mouseClick(Find<QPushButton>("ReloadButton"), Qt::LeftButton);
    EXPECT_EQ(Dialogs.SaveQuestions.size(), 1u);
    EXPECT_EQ(Value("Mass"), "0.9");

    const std::string latest = ReadBytes(SamplePath());
    Dialogs.DiskChoices = {DiskChoice::Overwrite};
    ClickSave();
    EXPECT_EQ(Dialogs.DiskQuestions.size(), 3u);
    const std::string saved = ReadBytes(SamplePath());
    EXPECT_TRUE(Contains(saved, ">0.9</Mass>"));
    EXPECT_TRUE(Contains(saved, ">2650</MainRotorRPM>"));
    EXPECT_FALSE(SaveButton()->isEnabled());
    EXPECT_TRUE(Form->StatusLineText().isEmpty());
    bool keptTheirs = false;
    for (const std::string& name : BackupNames()) {
        keptTheirs = keptTheirs || ReadBytes(Folder() + "backup/" + name) == latest;
    }
    EXPECT_TRUE(keptTheirs);
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front();
}

// A 605-line file with a 30-face list: converted it would have 784 rows, more than the window
// opens. It is saved with the list as it was and one message says why (the window used to show
// the refusal of its own file right after saving).
TEST_F(SaveSafety, AFacesListThatWouldPassTheRowLimitIsSavedAsAList) {
    CopySample();
    std::string bytes = ReadBytes(SamplePath());
    std::string list = "<faces edit=\"no\">";
    for (int i = 0; i < 30; ++i) {
        list += std::to_string(i) + ",0,0;1.5;0.2;0,1,0;";
    }
    std::string added = list + "</faces>\r\n";
    std::size_t lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
    for (int i = 0; lines < 605; ++i, ++lines) {
        added += "<Filler" + std::to_string(i) + ">1</Filler" + std::to_string(i) + ">\r\n";
    }
    ReplaceFirst(bytes, "</project>", added + "</project>");
    WriteBytes(SamplePath(), bytes);
    StartOn(SamplePath());
    Store("Mass", "0.9");
    ClickSave();
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_TRUE(StartsWith(Dialogs.Messages[0], "faces werden nicht konvertiert: "))
        << Dialogs.Messages[0];
    const std::string saved = ReadBytes(SamplePath());
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 605);
    EXPECT_TRUE(Contains(saved, list));
    EXPECT_FALSE(SaveButton()->isEnabled());
    EXPECT_EQ(Form->OpenFileName(), SamplePath());
}

// A failed save says what went wrong in the interface language, frame and reason.
TEST_F(SaveSafety, AFailedSaveSpeaksTheInterfaceLanguage) {
    CopySample();
    StartOn(SamplePath(), true);
    Store("Mass", "0.9");
    const std::string before = ReadBytes(SamplePath());
    // Root ignores mode bits but not the immutable attribute; other users are stopped by both.
    const ImmutableGuard guard(SamplePath());
    const bool immutable = SetImmutable(SamplePath(), true);
    if (!immutable && ::geteuid() == 0) {
        GTEST_SKIP() << "the immutable attribute cannot be set here";
    }
    if (!immutable) {
        fs::permissions(SamplePath(), fs::perms::owner_read);
    }
    ClickSave();
    SetImmutable(SamplePath(), false);
    fs::permissions(SamplePath(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Dialogs.Messages,
              std::vector<Text>{"The file could not be saved: " + SamplePath() +
                                "\r\nThe file is write-protected.\r\nThe previous file is "
                                "unchanged."});
    EXPECT_EQ(ReadBytes(SamplePath()), before);
    EXPECT_TRUE(SaveButton()->isEnabled());
}

// A file deleted and written again by another program, with nothing unsaved here: it is
// reloaded at once and the status line says so, as for any other change on disk (it once only
// offered a reload, saying that reloading would drop changes there were none of).
TEST_F(SaveSafety, AFileDeletedAndWrittenAgainIsReloadedAtOnce) {
    CopySample();
    StartOn(SamplePath());
    std::string bytes = ReadBytes(SamplePath());
    ASSERT_TRUE(fs::remove(SamplePath()));
    ASSERT_TRUE(
        WaitFor([&] { return Contains(FromQStringLossy(Form->StatusLineText()), "nicht mehr"); }));
    ReplaceFirst(bytes, ">0.82</Mass>", ">0.51</Mass>");
    WriteBytes(SamplePath(), bytes);
    ASSERT_TRUE(WaitFor([&] { return Value("Mass") == "0.51"; }));
    EXPECT_EQ(FromQStringLossy(Form->StatusLineText()), kReloaded);
    EXPECT_FALSE(Find<QPushButton>("ReloadButton")->isVisible());
    EXPECT_FALSE(SaveButton()->isEnabled());
}
