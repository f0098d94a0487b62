// Bad input through the real window: files that cannot be opened or are odd, documentation that
// is too long or holds only headings, saves that cannot reach the disk, a settings file that
// cannot be written and a material file that is not there. Every case checks the message the
// user reads, that nothing is lost (file bytes, table, the unsaved edit), and that the editor
// goes on (Busy clear, a normal edit and save work afterwards). Big inputs are made here.

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "FormFixture.h"
#include "Immutable.h"
#include "paramfile/Writer.h"
#include "platform/LineReader.h"
#include "platform/Ttunit.h"

using namespace kt;
using namespace kt::test;
namespace fs = std::filesystem;

namespace {

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void PutBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool IsRoot() {
    return geteuid() == 0;
}

// Should a reader ever open the named pipe and wait for a writer, this opens and closes the
// writing end now and then, so the reader sees an empty input and the test fails instead of
// hanging. Nothing happens while nobody reads.
class PipeUnblocker {
  public:
    explicit PipeUnblocker(std::string path)
        : path_(std::move(path)), thread_([this] {
              while (!stop_) {
                  const int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0) {
                      close(fd);
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
              }
          }) {}
    ~PipeUnblocker() {
        stop_ = true;
        thread_.join();
    }
    PipeUnblocker(const PipeUnblocker&) = delete;
    PipeUnblocker& operator=(const PipeUnblocker&) = delete;

  private:
    std::string path_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A file store that only records whether the save tried to touch the disk.
class ProbeFileStore : public FileStore {
  public:
    int Calls = 0;
    void WriteAllAtomically(const std::string&, const std::string&) override { ++Calls; }
    bool CopyNoOverwrite(const std::string&, const std::string&) override {
        ++Calls;
        return false;
    }
    bool MakeFolder(const std::string&) override {
        ++Calls;
        return false;
    }
    bool Exists(const std::string&) override { return false; }
};

// Bytes that are no text: every byte value, NUL and byte 26 included, from a fixed generator.
// Without byte 26 (withEof false) every byte but 26 occurs.
std::string BinaryBytes(std::size_t size, bool withEof = true) {
    std::string bytes;
    std::uint32_t x = 2463534242u;
    for (std::size_t i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        const char b = static_cast<char>(x & 0xFF);
        bytes.push_back(b == '\x1a' && !withEof ? '\x1b' : b);
    }
    return bytes;
}

// Lines joined as the writer writes them: CR LF after every line.
std::string CrLf(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        out += line + "\r\n";
    }
    return out;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool AnyContains(const std::vector<Text>& messages, const Text& part) {
    return std::any_of(messages.begin(), messages.end(),
                       [&](const Text& m) { return Contains(m, part); });
}

class BadInput : public FormFixture {
  protected:
    // A folder for the test's own files, with a trailing "/".
    QTemporaryDir Work;
    std::string WorkPath() const { return PathFromQString(Work.path() + "/"); }
    std::string IniPathHere() const { return ProgramFolder() + "appl.ini"; }

    // Starts without a file (the open button stays) and opens the sample copy through it.
    void StartAndOpenSample() {
        CopyDocumentation();
        CopySample();
        Start({});
        OpenThroughButton(SamplePath());
        ASSERT_TRUE(WaitFor([&] { return Form->EditorFilledOnce(); }));
        Dialogs.Messages.clear();
    }

    void OpenThroughButton(const std::string& path) {
        Dialogs.FileNames.push_back(PathToQString(path));
        auto* open = Find<QToolButton>("open_it");
        ASSERT_TRUE(open->isVisible());
        QTest::mouseClick(open, Qt::LeftButton);
    }

    void ClickSave() {
        auto* save = Find<QToolButton>("save_it");
        ASSERT_TRUE(save->isVisible() && save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
    }

    // Every row's caption, value, row mark and source, to see that a table did not change.
    std::vector<std::string> TableSnapshot() const {
        std::vector<std::string> out;
        const RowTable& rows = Form->ListRows();
        for (std::size_t i = 0; i < rows.Count(); ++i) {
            std::string line = rows.At(i).Caption + "|" + Text(rows.GetRowSource(i));
            for (const Text& sub : rows.At(i).SubItems) {
                line += "|" + sub;
            }
            out.push_back(line);
        }
        return out;
    }

    std::optional<int> RowWhere(const std::function<bool(const Row&)>& pred) {
        for (std::size_t i = 0; i < Form->ListRows().Count(); ++i) {
            if (pred(Form->ListRows().At(i))) {
                return static_cast<int>(i);
            }
        }
        return std::nullopt;
    }

    // The first row whose source holds part.
    std::optional<int> RowWithSource(const Text& part) {
        for (std::size_t i = 0; i < Form->ListRows().Count(); ++i) {
            if (Contains(Form->ListRows().GetRowSource(i), part)) {
                return static_cast<int>(i);
            }
        }
        return std::nullopt;
    }

    // The user's road of one value: select the row, type into the single-value field, leave it.
    // Returns the row's source afterwards.
    Text TypeValue(int row, const Text& oldValue, const Text& typed) {
        Select("ListView1", row);
        auto* edit1val = Find<QLineEdit>("edit1val");
        EXPECT_TRUE(WaitFor([&] {
            return edit1val->isVisible() && edit1val->text() == ToQString(oldValue);
        })) << "no editor for row "
            << row;
        edit1val->setFocus();
        edit1val->selectAll();
        QTest::keyClicks(edit1val, ToQString(typed));
        Find<QTreeView>("ListView1")->setFocus();
        return Text(Form->ListRows().GetRowSource(static_cast<std::size_t>(row)));
    }

    // The editor goes on: Busy is clear, and the open document takes a new Mass value and
    // saves it to its file.
    void ExpectTheEditorGoesOn(const Text& typed) {
        ASSERT_FALSE(Form->Busy());
        const int mass = RowOf("Mass");
        ASSERT_GE(mass, 0);
        const Text oldValue = Form->ListRows().At(static_cast<std::size_t>(mass)).Value();
        EXPECT_TRUE(Contains(TypeValue(mass, oldValue, typed), ">" + typed + "</Mass>"));
        const std::size_t before = Dialogs.Messages.size();
        ClickSave();
        EXPECT_EQ(Dialogs.Messages.size(), before) << Dialogs.Messages.back();
        EXPECT_TRUE(Contains(FileBytes(Form->OpenFileName()), ">" + typed + "</Mass>"));
        EXPECT_FALSE(Find<QToolButton>("save_it")->isEnabled());
        EXPECT_FALSE(Form->Busy());
    }
};

}  // namespace

// --- Opening -------------------------------------------------------------------------------

// Files the open command refuses: one message saying why, and the window keeps the document it
// had (table, file name, caption) as if nothing had been tried.
TEST_F(BadInput, FilesThatCannotBeOpenedLeaveTheOpenDocumentAsItWas) {
    StartAndOpenSample();
    const std::string dir = WorkPath();

    std::vector<std::string> tooManyRows = {"<?xml version=\"1.0\"?>", "<project>"};
    for (int i = 0; i < 800; ++i) {
        tooManyRows.push_back("<Row" + std::to_string(i) + " edit=\"yes\">" + std::to_string(i) +
                              "</Row" + std::to_string(i) + ">");
    }
    tooManyRows.push_back("</project>");
    PutBytes(dir + "rows800.xml", CrLf(tooManyRows));

    // The "<" of the closing tag lies past position 65535 of its line.
    PutBytes(dir + "longline.xml",
             CrLf({"<?xml version=\"1.0\"?>", "<project>", "<Note edit=\"yes\">",
                   std::string(70000, 'x') + "</Note>", "</project>"}));
    fs::create_directory(dir + "folder.xml");
    ASSERT_EQ(mkfifo((dir + "pipe.xml").c_str(), 0600), 0);
    const PipeUnblocker unblocker(dir + "pipe.xml");
    // Files the reader would damage at the next save: UTF-16 (written back undecodable) and
    // text after a byte 26 (lost).
    const std::string ascii = CrLf(
        {"<?xml version=\"1.0\"?>", "<project>", "<Mass edit=\"yes\">0.82</Mass>", "</project>"});
    std::string utf16le = "\xFF\xFE";
    std::string utf16be;
    for (const char c : ascii) {
        utf16le += std::string{c, '\0'};
        utf16be += std::string{'\0', c};
    }
    PutBytes(dir + "utf16le.xml", utf16le);
    PutBytes(dir + "utf16be.xml", utf16be);
    PutBytes(dir + "eof.xml", "<?xml version=\"1.0\"?>\r\n<project>\r\n\x1a\r\n" +
                                  std::string(1, '\x1a') + "<Mass edit=\"yes\">0.82</Mass>\r\n");
    PutBytes(dir + "binary.xml", BinaryBytes(4096));

    const struct {
        const char* file;
        Text message;
    } cases[] = {
        {"rows800.xml",
         "Die Datei braucht mehr als 701 Zeilen und wird nicht ge\xF6"
         "ffnet"},
        {"longline.xml",
         "Zeile 4: zu lang (70007 Zeichen, h\xF6"
         "chstens 65535); die Datei wird nicht ge\xF6"
         "ffnet."},
        {"folder.xml", "Datei kann nicht gelesen werden (ein Ordner): " + dir + "folder.xml"},
        // A pipe nobody writes into would hold the window up for ever.
        {"pipe.xml",
         "Datei kann nicht gelesen werden (keine gew\xF6hnliche Datei): " + dir + "pipe.xml"},
        {"utf16le.xml",
         "Die Datei ist in UTF-16 geschrieben und wird nicht ge\xF6"
         "ffnet"},
        {"utf16be.xml",
         "Die Datei ist in UTF-16 geschrieben und wird nicht ge\xF6"
         "ffnet"},
        {"eof.xml",
         "Die Datei enth\xE4lt in Zeile 3 nach einem Zeichen 26 (Strg+Z) weiteren "
         "Text und wird nicht ge\xF6"
         "ffnet"},
        {"binary.xml", "nach einem Zeichen 26 (Strg+Z) weiteren Text"},
    };
    const std::vector<std::string> table = TableSnapshot();
    const std::string openFile = Form->OpenFileName();
    const QString title = Form->windowTitle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Dialogs.Messages.clear();
        OpenThroughButton(dir + c.file);
        ASSERT_EQ(Dialogs.Messages.size(), 1u);
        EXPECT_TRUE(Contains(Dialogs.Messages[0], c.message)) << Dialogs.Messages[0];
        EXPECT_EQ(TableSnapshot(), table);
        EXPECT_EQ(Form->OpenFileName(), openFile);
        EXPECT_EQ(Form->windowTitle(), title);
        EXPECT_FALSE(Form->Busy());
    }
    EXPECT_EQ(FileBytes(dir + "rows800.xml"), CrLf(tooManyRows));
    EXPECT_EQ(FileBytes(dir + "utf16le.xml"), utf16le);
    EXPECT_FALSE(fs::exists(dir + "backup"));
    ExpectTheEditorGoesOn("0.9");
}

TEST_F(BadInput, AFileWithoutReadPermissionIsRefused) {
    if (IsRoot()) {
        GTEST_SKIP() << "root reads every file whatever its mode; the folder and pipe cases "
                        "cover an unreadable file under root";
    }
    StartAndOpenSample();
    const std::string file = WorkPath() + "locked.xml";
    PutBytes(file, "<project>\r\n</project>\r\n");
    ASSERT_EQ(chmod(file.c_str(), 0), 0);
    const std::vector<std::string> table = TableSnapshot();
    OpenThroughButton(file);
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_TRUE(Contains(Dialogs.Messages[0],
                         "Datei kann nicht ge\xF6"
                         "ffnet werden: " +
                             file))
        << Dialogs.Messages[0];
    EXPECT_EQ(TableSnapshot(), table);
    ExpectTheEditorGoesOn("0.9");
}

// A binary file without a byte 26 is read as text like any other: its lines become rows, the
// tag checks report the lines they cannot make sense of, and opening changes nothing on disk.
TEST_F(BadInput, ABinaryFileOpensWithTagMessagesAndStaysUntouched) {
    StartAndOpenSample();
    const std::string file = WorkPath() + "binary.xml";
    // No CR in it either: a CR that joins text refuses the file at open.
    std::string bytes = BinaryBytes(4096, false);
    std::replace(bytes.begin(), bytes.end(), '\r', '\x0b');
    PutBytes(file, bytes);
    OpenThroughButton(file);
    EXPECT_EQ(Form->OpenFileName(), file);
    EXPECT_GT(Form->ListRows().Count(), 0u);
    // One list holds the tag messages, each with its line, in file order; no box of its own.
    ASSERT_EQ(Dialogs.MessageLists.size(), 1u);
    const std::vector<ListedMessage>& listed = Dialogs.MessageLists[0];
    ASSERT_FALSE(listed.empty());
    EXPECT_TRUE(StartsWith(listed[0].Message, "TAG Error in Line ")) << listed[0].Message;
    EXPECT_TRUE(std::is_sorted(
        listed.begin(), listed.end(),
        [](const ListedMessage& a, const ListedMessage& b) { return a.Line < b.Line; }));
    EXPECT_GT(listed.front().Line, 0u);
    EXPECT_FALSE(AnyContains(Dialogs.Messages, "TAG Error"));
    EXPECT_EQ(FileBytes(file), bytes);
    EXPECT_FALSE(Find<QToolButton>("save_it")->isEnabled());
    EXPECT_FALSE(Form->Busy());

    Dialogs.Messages.clear();
    OpenThroughButton(SamplePath());
    ExpectTheEditorGoesOn("0.9");
}

// An empty file has no element: every documented element is offered (red, not written) and
// the file stays empty.
TEST_F(BadInput, AnEmptyFileIsOfferedTheDocumentedElementsAndStaysEmpty) {
    StartAndOpenSample();
    const std::string file = WorkPath() + "empty.xml";
    PutBytes(file, "");
    OpenThroughButton(file);
    EXPECT_EQ(Dialogs.Messages, std::vector<Text>{"Neue Elemente hinzugef\xFC"
                                                  "gt (rot)"});
    ASSERT_GT(Form->ListRows().Count(), 0u);
    for (std::size_t i = 0; i < Form->ListRows().Count(); ++i) {
        const Row& row = Form->ListRows().At(i);
        EXPECT_TRUE(StartsWith(row.Caption, "- ") || row.SubItems.at(1) == "new") << row.Caption;
    }
    EXPECT_EQ(FileBytes(file), "");
    EXPECT_FALSE(Form->Busy());

    Dialogs.Messages.clear();
    OpenThroughButton(SamplePath());
    ExpectTheEditorGoesOn("0.9");
}

// Files that open without complaint although they are unusual: value elements without a root,
// and elements nested 40 deep (captions with dashes). An edit saves them back byte for byte
// but for the edited value.
TEST_F(BadInput, NoRootAndDeepNestingSaveBackByteForByte) {
    StartAndOpenSample();
    std::vector<std::string> noRoot = {"<Mass edit=\"yes\">0.82</Mass>",
                                       "<Length edit=\"yes\">0.64</Length>"};
    std::vector<std::string> deep = {"<?xml version=\"1.0\"?>", "<project>"};
    for (int level = 1; level < 40; ++level) {
        deep.push_back(std::string(static_cast<std::size_t>(level), ' ') + "<Level" +
                       std::to_string(level) + ">");
    }
    deep.push_back("<Deepest edit=\"yes\">5</Deepest>");
    for (int level = 39; level >= 1; --level) {
        deep.push_back(std::string(static_cast<std::size_t>(level), ' ') + "</Level" +
                       std::to_string(level) + ">");
    }
    deep.push_back("</project>");

    const struct {
        const char* file;
        std::vector<std::string> lines;
        Text element, oldValue, typed;
    } cases[] = {
        {"noroot.xml", noRoot, "Mass", "0.82", "0.9"},
        {"deep.xml", deep, "Deepest", "5", "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = WorkPath() + c.file;
        PutBytes(file, CrLf(c.lines));
        Dialogs.Messages.clear();
        OpenThroughButton(file);
        for (const Text& m : Dialogs.Messages) {
            EXPECT_FALSE(Contains(m, "Error") || Contains(m, "fehl")) << m;
        }
        // Found by its source: a caption deeper than 33 levels loses its name when a closing
        // line is attached (the dashes are dropped from a caption cut to 100 characters).
        const std::optional<int> row = RowWithSource("<" + c.element + " ");
        ASSERT_TRUE(row.has_value());
        TypeValue(*row, c.oldValue, c.typed);
        ClickSave();
        std::string expected = CrLf(c.lines);
        ReplaceFirst(expected, ">" + c.oldValue + "<", ">" + c.typed + "<");
        EXPECT_EQ(FileBytes(file), expected);
        EXPECT_FALSE(Form->Busy());
    }
}

// --- Documentation -------------------------------------------------------------------------

namespace {

std::string DescriptionList(int entries) {
    std::string tex = "\\paragraph{Viele}\n\\begin{description}\n";
    for (int i = 0; i < entries; ++i) {
        tex += "\\item \\word{<Doc" + std::to_string(i) + ">} \\format{f} Eintrag " +
               std::to_string(i) + "\n";
    }
    return tex + "\\end{description}\n";
}

}  // namespace

// 800 entries: "Help überlauf" once, 701 entries kept; the documented elements the sample lacks
// fill the table up to its limit (said once), and none of them reaches the file.
TEST_F(BadInput, DocumentationWith800EntriesStopsAt701AndTheFileStaysWhole) {
    PutBytes(ProgramFolder() + "developer.tex", DescriptionList(800));
    CopySample();
    const std::string before = FileBytes(SamplePath());
    Form1& form = Start({SamplePath()});
    ASSERT_TRUE(WaitFor([&] { return form.EditorFilledOnce(); }));
    EXPECT_EQ(std::count(Dialogs.Messages.begin(), Dialogs.Messages.end(),
                         Text("Help \xFC"
                              "berlauf")),
              1);
    EXPECT_EQ(form.Descriptions().DescriptionCount, 701);
    EXPECT_TRUE(AnyContains(Dialogs.Messages, "Die Tabelle ist voll")) << Dialogs.Messages.size();
    EXPECT_EQ(form.ListRows().Count(), kMaxRows);
    EXPECT_EQ(FileBytes(SamplePath()), before);

    // Mass is not documented here: no decimal point in its key filter, so a whole number.
    Dialogs.Messages.clear();
    ExpectTheEditorGoesOn("1");
    // The colour rows are gathered on loading, so the lines may come in another order; none
    // is lost and none is added.
    std::vector<Text> expected = SplitTextLines(before);
    std::vector<Text> written = SplitTextLines(FileBytes(SamplePath()));
    for (Text& line : expected) {
        ReplaceFirst(line, ">0.82<", ">1<");
    }
    std::sort(expected.begin(), expected.end());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, expected);
}

// Headings only: the groups are offered, no element is documented, a group shows no rows.
TEST_F(BadInput, DocumentationWithOnlyHeadingsOffersEmptyGroups) {
    PutBytes(ProgramFolder() + "developer.tex",
             "\\paragraph{Erste}\n\\paragraph{Zweite}\n\\paragraph{Dritte}\n");
    CopySample();
    const std::string before = FileBytes(SamplePath());
    Form1& form = Start({SamplePath()});
    ASSERT_TRUE(WaitFor([&] { return form.EditorFilledOnce(); }));
    // Only the gathering of the colour rows, which needs no documentation, is reported.
    EXPECT_EQ(Dialogs.Messages, std::vector<Text>{"Elementreihenfolge ge\xE4ndert (gr\xFCn)"});
    auto* filterBox = Find<QComboBox>("FilterBox");
    ASSERT_EQ(filterBox->count(), 5);
    EXPECT_EQ(filterBox->itemText(4), "Dritte");
    EXPECT_FALSE(
        RowWhere([](const Row& r) { return r.SubItems.size() > 1 && r.SubItems[1] == "new"; }));

    filterBox->setCurrentIndex(3);
    emit filterBox->activated(3);
    EXPECT_TRUE(Find<QTreeView>("FilterView")->isVisible());
    EXPECT_EQ(form.FilterRows().Count(), 0u);
    filterBox->setCurrentIndex(0);
    emit filterBox->activated(0);
    EXPECT_TRUE(Find<QTreeView>("ListView1")->isVisible());
    EXPECT_EQ(FileBytes(SamplePath()), before);
    ExpectTheEditorGoesOn("1");
}

// --- Saving --------------------------------------------------------------------------------

namespace {

// Something that stands between a save and the disk: put in place, then taken away again.
struct SaveObstacle {
    const char* name;
    // Puts the obstacle at the target; false when this system cannot (the case is skipped).
    std::function<bool(const std::string& target)> apply;
    std::function<void(const std::string& target)> undo;
    Text reason;  // part of the message
    // The backup copy cannot be made either: the user is asked and answers Yes.
    bool noBackup = false;
};

// Raises a limit on the size of files this process writes, as a disk that is full.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old_{};
    sighandler_t oldHandler_ = SIG_DFL;
};

}  // namespace

// Each obstacle in turn: the save shows why it failed, the old file keeps its bytes, the table
// keeps the edit and the save button stays enabled; with the obstacle gone, the same edit is
// saved.
TEST_F(BadInput, SavesThatCannotReachTheDiskKeepTheOldFileAndTheEdit) {
    StartAndOpenSample();
    const std::string target = SamplePath();
    const std::string folder = PathFromQString(ModelDir.path() + "/Falke");
    const std::string aside = WorkPath() + "aside.xml";
    const std::string pipe = WorkPath() + "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const PipeUnblocker unblocker(pipe);
    std::optional<FileSizeLimit> sizeLimit;
    ImmutableGuard fileGuard(target);
    ImmutableGuard folderGuard(folder);

    auto linkTo = [&](const std::string& to) {
        return [&, to](const std::string& t) {
            fs::rename(t, aside);
            fs::create_symlink(to, t);
            return true;
        };
    };
    auto unlink = [&](const std::string& t) {
        fs::remove(t);
        fs::rename(aside, t);
    };
    const SaveObstacle obstacles[] = {
        {"read-only file (immutable)", [](const std::string& t) { return SetImmutable(t, true); },
         [](const std::string& t) { SetImmutable(t, false); },
         "Die Datei ist schreibgesch\xFCtzt."},
        {"read-only folder (immutable)",
         [&](const std::string&) { return SetImmutable(folder, true); },
         [&](const std::string&) { SetImmutable(folder, false); },
         "Keine Berechtigung, in diesem Ordner zu schreiben."},
        {"a folder in place of the file",
         [&](const std::string& t) {
             fs::rename(t, aside);
             return fs::create_directory(t);
         },
         [&](const std::string& t) {
             fs::remove(t);
             fs::rename(aside, t);
         },
         "Das Ziel ist ein Ordner."},
        // The named pipe first: should the link ever be followed, this case fails before the
        // next one could put a file in place of /dev/full.
        {"a link to a named pipe", linkTo(pipe), unlink, "keine gew\xF6hnliche Datei"},
        {"a link to /dev/full", linkTo("/dev/full"), unlink, "keine gew\xF6hnliche Datei"},
        {"a disk with no room left",
         [&](const std::string&) {
             sizeLimit.emplace(1024);  // the file needs more than 3000 bytes
             return true;
         },
         [&](const std::string&) { sizeLimit.reset(); },
         "Auf dem Datentr\xE4ger ist kein Platz mehr.", true},
    };

    int typed = 1;
    for (const SaveObstacle& o : obstacles) {
        SCOPED_TRACE(o.name);
        ASSERT_FALSE(HasFailure()) << "stopped before " << o.name;
        const Text value = "0.9" + std::to_string(typed++);
        const int mass = RowOf("Mass");
        const Text edited =
            TypeValue(mass, Form->ListRows().At(static_cast<std::size_t>(mass)).Value(), value);
        ASSERT_TRUE(Contains(edited, ">" + value + "<"));
        const std::string oldBytes = FileBytes(target);
        const std::vector<std::string> table = TableSnapshot();
        if (!o.apply(target)) {
            std::cout << "[ BadInput ] skipped here: " << o.name << "\n";
            continue;
        }
        if (fs::is_symlink(target)) {
            // Before the real save: the save must not touch a target that is no plain file.
            ProbeFileStore probe;
            ScriptedDialogService sink;
            EXPECT_FALSE(
                SaveDocument(Form->ListRows(), target, true, "12:00:00", probe, sink).Written);
            if (probe.Calls != 0) {
                o.undo(target);
                FAIL() << "the save would have written through the link";
            }
        }
        Dialogs.Messages.clear();
        Dialogs.Questions.clear();
        if (o.noBackup) {
            Dialogs.Answers.push_back(true);
        }
        ClickSave();
        o.undo(target);

        ASSERT_EQ(Dialogs.Questions.size(), o.noBackup ? 1u : 0u);
        if (o.noBackup) {
            EXPECT_TRUE(StartsWith(Dialogs.Questions[0],
                                   "Es konnte keine Sicherungskopie angelegt werden ("))
                << Dialogs.Questions[0];
        }
        ASSERT_EQ(Dialogs.Messages.size(), 1u);
        const Text& m = Dialogs.Messages[0];
        EXPECT_TRUE(StartsWith(m, "Datei konnte nicht gespeichert werden: " + target + "\r\n"))
            << m;
        EXPECT_TRUE(Contains(m, o.reason)) << m;
        EXPECT_TRUE(EndsWith(m, "Die bisherige Datei ist unver\xE4ndert.")) << m;
        EXPECT_EQ(FileBytes(target), oldBytes);
        EXPECT_EQ(TableSnapshot(), table);
        EXPECT_TRUE(Find<QToolButton>("save_it")->isEnabled());  // the edit is still unsaved
        EXPECT_FALSE(Form->Busy());
        for (const auto& entry : fs::directory_iterator(folder)) {
            EXPECT_FALSE(Contains(entry.path().filename().string(), "Falke.xml."))
                << "temporary file left: " << entry.path();
        }

        Dialogs.Messages.clear();
        ClickSave();
        EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front();
        EXPECT_TRUE(Contains(FileBytes(target), ">" + value + "</Mass>"));
    }
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_TRUE(fs::is_fifo(pipe));
}

// A real file system that is full: the new file cannot be written beside the old one.
TEST_F(BadInput, AFullFileSystemKeepsTheOldFileAndTheEdit) {
    QTemporaryDir mountPoint;
    const std::string disk = PathFromQString(mountPoint.path());
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "no small file system can be mounted here (needs root): " << disk;
    }
    struct Unmount {
        std::string path;
        ~Unmount() { umount2(path.c_str(), MNT_DETACH); }
    } unmount{disk};

    CopyDocumentation();
    CopySample();
    const std::string target = disk + "/Falke.xml";
    ASSERT_TRUE(fs::copy_file(SamplePath(), target));
    Form1& form = Start({target});
    ASSERT_TRUE(WaitFor([&] { return form.EditorFilledOnce(); }));
    Dialogs.Messages.clear();
    const int mass = RowOf("Mass");
    TypeValue(mass, "0.82", "0.9");
    const std::string oldBytes = FileBytes(target);
    {
        std::ofstream filler(disk + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }

    // No room for the backup copy either: asked first, and Yes tries the save all the same.
    Dialogs.Answers.push_back(true);
    ClickSave();
    ASSERT_EQ(Dialogs.Questions.size(), 1u);
    EXPECT_TRUE(Contains(Dialogs.Questions[0], "kein Platz mehr")) << Dialogs.Questions[0];
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_TRUE(Contains(Dialogs.Messages[0], "Auf dem Datentr\xE4ger ist kein Platz mehr."))
        << Dialogs.Messages[0];
    EXPECT_EQ(FileBytes(target), oldBytes);
    EXPECT_TRUE(Find<QToolButton>("save_it")->isEnabled());
    EXPECT_FALSE(form.Busy());

    fs::remove(disk + "/filler");
    Dialogs.Messages.clear();
    ClickSave();
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front();
    EXPECT_TRUE(Contains(FileBytes(target), ">0.9</Mass>"));
}

// --- Settings and material files -----------------------------------------------------------

// A settings file that cannot be written: the write says so with the file's path, the window
// still closes, and editing in between is not disturbed.
TEST_F(BadInput, ASettingsFileThatCannotBeWrittenIsReportedAndTheWindowStillCloses) {
    fs::create_directory(IniPathHere());
    StartAndOpenSample();
    ExpectTheEditorGoesOn("0.9");
    Dialogs.Messages.clear();
    Form->close();
    EXPECT_FALSE(Form->isVisible());
    ASSERT_FALSE(Dialogs.Messages.empty());
    for (const Text& m : Dialogs.Messages) {
        EXPECT_EQ(m, "In " + IniPathHere() + " kann nicht geschrieben werden");
    }
    EXPECT_FALSE(Form->Busy());
    EXPECT_TRUE(fs::is_directory(IniPathHere()));
}

// A geometry file whose "mtllib" line names a material file that is not there: the text
// editor is still started on that name in the model's folder, where it offers to create it.
TEST_F(BadInput, AMissingMaterialFileIsStillHandedToTheTextEditor) {
    StartAndOpenSample();
    const std::string obj = PathFromQString(ModelDir.path() + "/Falke/Falke.obj");
    std::string bytes = FileBytes(obj);
    ASSERT_TRUE(Contains(bytes, "mtllib falke.mtl"));
    ReplaceFirst(bytes, "mtllib falke.mtl", "mtllib nowhere.mtl");
    PutBytes(obj, bytes);
    ASSERT_FALSE(fs::exists(PathFromQString(ModelDir.path() + "/Falke/nowhere.mtl")));

    Form->findChild<QAction*>("Modelmtl1")->trigger();
    ASSERT_EQ(Starter.Started.size(), 1u);
    EXPECT_EQ(Starter.Started[0].Arguments, std::vector<std::string>{"nowhere.mtl"});
    EXPECT_EQ(Starter.Started[0].WorkingDirectory, Form->ParamFilePath());
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front();
    Form->findChild<QAction*>("Mainrotormtl1")->trigger();
    ASSERT_EQ(Starter.Started.size(), 2u);
    EXPECT_EQ(Starter.Started[1].Arguments, std::vector<std::string>{"mainrotor.mtl"});
    ExpectTheEditorGoesOn("0.9");
}

// A language switch whose setting cannot be stored must not leave the window half switched
// (GermanUi false but every text German). Either outcome is sound, as long as it is whole.
TEST_F(BadInput, ALanguageSwitchWhoseSettingCannotBeStoredLeavesOneLanguage) {
    fs::create_directory(IniPathHere());
    StartAndOpenSample();
    Dialogs.Answers.push_back(true);  // "language english?" Yes
    QTest::mouseClick(Find<QPushButton>("de_en"), Qt::LeftButton);
    EXPECT_EQ(Dialogs.Messages,
              std::vector<Text>{IniPathHere() + " cannot be written"});  // the new language
    const bool german = Form->GermanUi();
    EXPECT_EQ(Find<QComboBox>("FilterBox")->itemText(0).toStdString(),
              german ? "keinen Filter aktiv" : "no filter active");
    EXPECT_EQ(Find<QComboBox>("Suchen")->currentText().toStdString(),
              german ? "neuer Suchbegriff" : "new search string");
    EXPECT_FALSE(Form->Busy());
    ExpectTheEditorGoesOn("0.9");
}
