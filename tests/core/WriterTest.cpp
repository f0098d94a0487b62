#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>

#include "RecordingSink.h"
#include "TestFiles.h"
#include "catalogue/Catalogue.h"
#include "cli/BatchMode.h"
#include "document/Document.h"
#include "document/WriteBack.h"
#include "paramfile/Writer.h"
#include "platform/Errors.h"
#include "platform/LineReader.h"
#include "platform/StdFileStore.h"
#include "table/LoadDocument.h"

using namespace kt;
using kt::test::DiskFileStore;
using kt::test::ReadBytes;
using kt::test::RecordingSink;
using kt::test::TempFolder;
using kt::test::WriteBytes;

namespace {

const std::string kData = std::string(KT_TEST_DATA) + "/writer/";

// The open command's table for lines, with no documentation (nothing is moved or added).
std::unique_ptr<LoadedDocument> Load(const std::vector<Text>& lines, RecordingSink& sink) {
    const auto catalogue = std::make_unique<Catalogue>();
    return LoadParameterLines(lines, *catalogue, Language::German, sink);
}

struct TableRow {
    Text caption;
    Text source;
    Text mark;
};

RowTable MakeTable(const std::vector<TableRow>& rows) {
    RowTable table;
    for (const TableRow& r : rows) {
        const std::size_t i = table.AppendRow(r.caption, "", false);
        if (!r.mark.empty()) {
            table.At(i).SetMark(r.mark);
        }
        table.SetRowSource(i, r.source);
    }
    return table;
}

Text Face(const Text& position, const Text& normal, const Text& cw, const Text& area) {
    return "<Face>\r\n<Position>" + position + "</Position>\r\n<Normal>" + normal +
           "</Normal>\r\n<CW>" + cw + "</CW>\r\n<Area>" + area + "</Area>\r\n</Face>\r\n";
}

std::size_t CountOf(const Text& hay, const Text& needle) {
    std::size_t n = 0;
    for (std::size_t at = hay.find(needle); at != Text::npos; at = hay.find(needle, at + 1)) {
        ++n;
    }
    return n;
}

}  // namespace

TEST(WriteRows, UneditedDocumentComesBackByteForByte) {
    // The fixture mixes LF, CR LF and a lone CR, holds a "filter" line and line ends and a
    // further byte 26 behind a byte 26; the written form has CR LF throughout and nothing the
    // reader dropped.
    RecordingSink sink;
    const auto doc = Load(ReadTextFileLines(kData + "roundtrip.xml"), sink);
    bool facesConverted = true;
    EXPECT_EQ(WriteRows(doc->Table, facesConverted, sink),
              ReadBytes(kData + "roundtrip_written.xml"));
    EXPECT_FALSE(facesConverted);
    EXPECT_TRUE(sink.Messages.empty());
}

TEST(WriteRows, NewRowsWaitForAValueAndHeaderRowsAreNeverWritten) {
    RowTable list = MakeTable({
        {"?xml", "<?xml version=\"1.0\"?>", ""},
        {"project", "<project>", ""},
        {"- Rotor -", "", ""},
        {"Radius", "<Radius edit=\"yes\">0.35</Radius>", "pos"},
        {"Gyro", "<Gyro edit=\"no\" group=\"5\">1</Gyro>", "new"},
        {"- Rauch -", "", ""},
        {"/project", "</project>", ""},
    });
    RecordingSink sink;
    bool facesConverted = false;
    EXPECT_EQ(WriteRows(list, facesConverted, sink),
              "<?xml version=\"1.0\"?>\r\n<project>\r\n<Radius edit=\"yes\">0.35</Radius>\r\n"
              "</project>\r\n");

    EditorState state;
    state.SelectedRow = state.EditedRow = RowRef{ViewKind::List, list.At(4).Id};
    state.EditorValue = "1";
    Document doc(nullptr);
    doc.Assign(list, "model.xml");
    StoreEditedValue(doc, state, {"2"}, false, "", "", sink);
    EXPECT_EQ(WriteRows(doc.Rows(), facesConverted, sink),
              "<?xml version=\"1.0\"?>\r\n<project>\r\n<Radius edit=\"yes\">0.35</Radius>\r\n"
              "<Gyro edit=\"no\" group=\"5\">2</Gyro>\r\n</project>\r\n");
    EXPECT_TRUE(sink.Messages.empty());
}

TEST(ConvertFaces, OldStyleListsBecomeFaceElements) {
    struct Case {
        const char* name;
        const char* caption;
        Text source;
        Text written;
    };
    const Case cases[] = {
        {"two faces, the second without normal", "faces",
         "<faces edit=\"no\">0,0,0;1.5;0.2;0,0,1;1,0,0;2;0.3;</faces>",
         Face("0,0,0", "0,0,1", "0.2", "1.5") + Face("1,0,0", "0,1,0", "0.3", "2")},
        {"fields trimmed, last normal directly before the closing tag", "Faces",
         "  <Faces> 0,0,0 ; 1 ;\t2 ;0,0,1</Faces>", Face("0,0,0", "0,0,1", "2", "1")},
        {"list over several lines", "faces",
         "<faces>\r\n0,0,0;1;2;;\r\n1,1,1;3;4;1,0,0\r\n</faces>",
         Face("0,0,0", "0,1,0", "2", "1") + Face("1,1,1", "1,0,0", "4", "3")},
        {"a face without cw is left out", "faces", "<faces>0,0,0;1;;0,1,0;1,1,1;3;4;1,0,0</faces>",
         Face("1,1,1", "1,0,0", "4", "3")},
    };
    for (const Case& c : cases) {
        RecordingSink sink;
        bool facesConverted = false;
        const RowTable table = MakeTable({{c.caption, c.source, ""}});
        EXPECT_EQ(WriteRows(table, facesConverted, sink), c.written) << c.name;
        EXPECT_TRUE(facesConverted) << c.name;
        EXPECT_EQ(sink.Messages, std::vector<Text>{"faces werden konvertiert!"}) << c.name;
    }
}

TEST(ConvertFaces, RowsWithoutAFaceAreWrittenUnchanged) {
    struct Case {
        const char* caption;
        const char* source;
    };
    const Case cases[] = {
        {"faces", "<faces edit=\"no\">"},       // opening tag alone, list on later rows
        {"/Faces", "0,0,0;1;2;0,1,0</Faces>"},  // closing-tag row that holds the list
        {"/Faces", "</Faces>"},                 // closing tag alone
        {"NumFaces", "<NumFaces edit=\"yes\">12</NumFaces>"},  // name merely contains faces
    };
    for (const Case& c : cases) {
        RecordingSink sink;
        bool facesConverted = true;
        const RowTable table = MakeTable({{c.caption, c.source, ""}});
        EXPECT_EQ(WriteRows(table, facesConverted, sink), Text(c.source) + "\r\n") << c.source;
        EXPECT_FALSE(facesConverted) << c.source;
        EXPECT_TRUE(sink.Messages.empty()) << c.source;
    }
}

TEST(ConvertFaces, ALongListKeepsEveryFace) {
    Text source = "<faces edit=\"no\">";
    Text expected;
    for (int i = 0; i < 80; ++i) {
        const Text position = std::to_string(i) + ",0.125,-0.5";
        source += position + ";1.25;0.5;0,1,0;";
        expected += Face(position, "0,1,0", "0.5", "1.25");
    }
    source += "</faces>";
    ASSERT_GT(source.size(), 1500u);
    RecordingSink sink;
    bool facesConverted = false;
    const Text written = WriteRows(MakeTable({{"faces", source, ""}}), facesConverted, sink);
    EXPECT_EQ(CountOf(written, "<Face>"), 80u);
    EXPECT_EQ(written, expected);
    EXPECT_EQ(sink.Messages.size(), 1u);
}

TEST(WriteRows, RevisionStamp) {
    const Text stamp = "</KovanRevision><KovanRevision edit=\"no\">1047</KovanRevision>\r\n";
    struct Case {
        const char* source;
        bool stamped;
    };
    const Case cases[] = {
        {"<KovanRevision edit=\"no\">1040</KovanRevision>", false},  // usual one-line form
        {"<1040<KovanRevision edit=\"no\">", true},
        {"< -3<KovanRevision>", true},
        {"<1047<KovanRevision>", false},
        {"<10x<KovanRevision>", false},
        {"<<KovanRevision>", false},
        {"<1040<Mass>4.2</Mass>", false},  // no revision element
    };
    for (const Case& c : cases) {
        RecordingSink sink;
        bool facesConverted = false;
        const Text written =
            WriteRows(MakeTable({{"KovanRevision", c.source, ""}}), facesConverted, sink);
        EXPECT_EQ(written, c.stamped ? stamp : Text(c.source) + "\r\n") << c.source;
    }
}

TEST(BackupLocationFor, FolderAndNameFromTargetAndTime) {
    struct Case {
        const char* target;
        const char* time;
        const char* folder;
        const char* file;
    };
    const Case cases[] = {
        {"/home/pilot/Falke/Falke.xml", "14:05:33", "/home/pilot/Falke/backup/",
         "/home/pilot/Falke/backup/Falke.xml_140533.xml"},
        {"/Falke.xml", "09:00:00", "/backup/", "/backup/Falke.xml_090000.xml"},
#ifdef _WIN32
        {"C:\\Models\\Falke\\Falke.xml", "14:05:33", "C:\\Models\\Falke\\backup\\",
         "C:\\Models\\Falke\\backup\\Falke.xml_140533.xml"},
        {"./.wine/drive_c/Models\\Falke.xml", "14:05:33", "./.wine/drive_c/Models\\backup\\",
         "./.wine/drive_c/Models\\backup\\Falke.xml_140533.xml"},
#else
        // Only "/" separates folders here: "\" and ":" are characters of the name, and the copy
        // goes into the backup folder beside the file, not into a folder that the name makes.
        {"/m/back\\slash.xml", "14:05:33", "/m/backup/", "/m/backup/back\\slash.xml_140533.xml"},
        {"/m/a:b.xml", "14:05:33", "/m/backup/", "/m/backup/a:b.xml_140533.xml"},
#endif
    };
    for (const Case& c : cases) {
        const BackupLocation b = BackupLocationFor(c.target, c.time);
        EXPECT_EQ(b.Folder, c.folder) << c.target;
        EXPECT_EQ(b.File, c.file) << c.target;
    }
    const Text own(1, static_cast<char>(std::filesystem::path::preferred_separator));
    EXPECT_EQ(BackupLocationFor("Falke.xml", "14:05:33").File,
              "backup" + own + "Falke.xml_140533.xml");
}

namespace {

// A saved document in a temporary folder: the target file starts with old bytes.
struct SaveFixture {
    TempFolder folder;
    DiskFileStore files;
    RecordingSink sink;
    std::string target = folder.Path() + "Falke.xml";
    std::unique_ptr<LoadedDocument> doc;

    explicit SaveFixture(const std::string& oldBytes) {
        WriteBytes(target, oldBytes);
        doc = Load(SplitTextLines(oldBytes), sink);
    }
    std::size_t BackupCount() const {
        std::error_code ec;
        const auto it = std::filesystem::directory_iterator(folder.Path() + "backup", ec);
        return ec ? 0 : static_cast<std::size_t>(std::distance(it, {}));
    }
};

const std::string kOldFile = "<project>\n<Mass edit=\"yes\">4.2</Mass>\n</project>\n";

}  // namespace

TEST(SaveDocument, BackupFirstUnderAFreeNameAndNeverOverwritten) {
    SaveFixture f(kOldFile);
    const std::string backup = f.folder.Path() + "backup/Falke.xml_140533";
    // A copy of the same time of day from an earlier day keeps its bytes.
    std::filesystem::create_directory(f.folder.Path() + "backup");
    WriteBytes(backup + ".xml", "yesterday");

    SaveResult r = SaveDocument(f.doc->Table, f.target, true, "14:05:33", f.files, f.sink);
    EXPECT_TRUE(r.Written);
    EXPECT_FALSE(r.FacesConverted);
    EXPECT_EQ(ReadBytes(f.target), "<project>\r\n<Mass edit=\"yes\">4.2</Mass>\r\n</project>\r\n");
    EXPECT_EQ(ReadBytes(backup + ".xml"), "yesterday");
    EXPECT_EQ(ReadBytes(backup + "_2.xml"), kOldFile);

    // A second save in the same second gets a copy of its own.
    f.doc->Table.SetRowSource(1, "<Mass edit=\"yes\">5</Mass>");
    r = SaveDocument(f.doc->Table, f.target, true, "14:05:33", f.files, f.sink);
    EXPECT_TRUE(r.Written);
    EXPECT_EQ(ReadBytes(f.target), "<project>\r\n<Mass edit=\"yes\">5</Mass>\r\n</project>\r\n");
    EXPECT_EQ(ReadBytes(backup + "_2.xml"), kOldFile);
    EXPECT_EQ(ReadBytes(backup + "_3.xml"),
              "<project>\r\n<Mass edit=\"yes\">4.2</Mass>\r\n</project>\r\n");

    // A save that is not asked for a backup makes none.
    r = SaveDocument(f.doc->Table, f.target, false, "14:07:00", f.files, f.sink);
    EXPECT_TRUE(r.Written);
    EXPECT_EQ(f.BackupCount(), 3u);
    EXPECT_TRUE(f.sink.Messages.empty());
    EXPECT_TRUE(f.sink.Questions.empty());
}

// No backup copy, no silent save: the user is asked, with the reason, in the interface
// language. No leaves the file as it was; Yes saves without the copy.
TEST(SaveDocument, WithoutABackupCopyTheUserIsAskedFirst) {
    struct Case {
        const char* name;
        std::string fileName;
        bool fileInTheWay;  // a file named backup where the folder would go
        bool german;
        Text question;
    };
    const std::string longName(241, 'n');  // + ".xml": 245 bytes; the copy's name needs 256
    const std::string longest(251, 'm');   // + ".xml": 255 bytes, the most a name may have
    const Case cases[] = {
        {"a file in the folder's place", "Falke.xml", true, true,
         "Es konnte keine Sicherungskopie angelegt werden (eine Datei namens backup steht an der "
         "Stelle des Ordners); trotzdem speichern?"},
        {"the same in English", "Falke.xml", true, false,
         "No backup copy could be made (a file named backup stands where the folder should "
         "be); save anyway?"},
        {"a name of 245 bytes", longName + ".xml", false, true,
         "Es konnte keine Sicherungskopie angelegt werden (der Name der Sicherungskopie w\xE4re "
         "zu lang); trotzdem speichern?"},
        {"a name of 255 bytes", longest + ".xml", false, false,
         "No backup copy could be made (the name of the backup copy would be too long); save "
         "anyway?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        StdFileStore files;
        const std::string target = folder.Path() + c.fileName;
        WriteBytes(target, kOldFile);
        if (c.fileInTheWay) {
            WriteBytes(folder.Path() + "backup", "in the way");
        }
        RecordingSink sink;
        const auto doc = Load(SplitTextLines(kOldFile), sink);

        sink.Answers = {false};
        SaveResult r =
            SaveDocument(doc->Table, target, true, "14:05:33", files, sink, LanguageOf(c.german));
        EXPECT_FALSE(r.Written);
        EXPECT_EQ(sink.Questions, std::vector<Text>{c.question});
        EXPECT_EQ(ReadBytes(target), kOldFile);

        sink.Answers = {true};
        r = SaveDocument(doc->Table, target, true, "14:05:33", files, sink, LanguageOf(c.german));
        EXPECT_TRUE(r.Written);
        EXPECT_EQ(ReadBytes(target),
                  "<project>\r\n<Mass edit=\"yes\">4.2</Mass>\r\n</project>\r\n");
        EXPECT_EQ(sink.Questions.size(), 2u);
        EXPECT_TRUE(sink.Messages.empty()) << sink.Messages.front();
        // Nothing but the file and the backup folder or what stands in its place: no
        // temporary file, no copy.
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == c.fileName || name == "backup") << name;
            if (entry.is_directory()) {
                EXPECT_TRUE(std::filesystem::is_empty(entry.path()));
            }
        }
    }
}

namespace {

// A file store whose write fails with a given cause.
class FailingStore : public DiskFileStore {
  public:
    explicit FailingStore(FileProblem problem) : problem_(problem) {}
    void WriteAllAtomically(const std::string&, const std::string&) override {
        throw FileError(problem_, "the system's own words");
    }

  private:
    FileProblem problem_;
};

}  // namespace

// The usual causes in the interface language, any other in the system's words; the frame of
// the message speaks the interface language too.
TEST(SaveDocument, AFailedSaveSaysWhyInTheInterfaceLanguage) {
    struct Case {
        FileProblem problem;
        Text german;
        Text english;
    };
    const Case cases[] = {
        {FileProblem::NotWritable, "Die Datei ist schreibgesch\xFCtzt.",
         "The file is write-protected."},
        {FileProblem::NoPermission, "Keine Berechtigung, in diesem Ordner zu schreiben.",
         "No permission to write to this folder."},
        {FileProblem::DiskFull, "Auf dem Datentr\xE4ger ist kein Platz mehr.",
         "There is no room left on the disk."},
        {FileProblem::NameTooLong, "Der Dateiname ist zu lang.", "The file name is too long."},
        {FileProblem::NotRegularFile, "Das Ziel ist keine gew\xF6hnliche Datei.",
         "The target is not a regular file."},
        {FileProblem::IsFolder, "Das Ziel ist ein Ordner.", "The target is a folder."},
        {FileProblem::Other, "the system's own words", "the system's own words"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        SaveFixture f(kOldFile);
        FailingStore files(c.problem);
        for (const bool german : {true, false}) {
            RecordingSink sink;
            EXPECT_FALSE(SaveDocument(f.doc->Table, f.target, false, "14:05:33", files, sink,
                                      LanguageOf(german))
                             .Written);
            const Text expected = german ? "Datei konnte nicht gespeichert werden: " + f.target +
                                               "\r\n" + c.german +
                                               "\r\nDie bisherige Datei ist unver\xE4ndert."
                                         : "The file could not be saved: " + f.target + "\r\n" +
                                               c.english + "\r\nThe previous file is unchanged.";
            EXPECT_EQ(sink.Messages, std::vector<Text>{expected});
        }
        EXPECT_EQ(ReadBytes(f.target), kOldFile);
    }
}

TEST(SaveDocument, AWriteThatFailsPartWayLeavesTheOldFileWhole) {
    const std::string oldBytes =
        "<project>\n<faces>0,0,0;1;2;0,1,0</faces>\n<Mass edit=\"yes\">4.2</Mass>\n</project>\n";
    SaveFixture f(oldBytes);
    f.files.FailAfter = 12;
    const SaveResult r = SaveDocument(f.doc->Table, f.target, true, "14:05:33", f.files, f.sink);
    EXPECT_FALSE(r.Written);
    EXPECT_FALSE(r.FacesConverted);  // nothing to read again: the file was not replaced
    EXPECT_EQ(ReadBytes(f.target), oldBytes);
    EXPECT_EQ(ReadBytes(f.folder.Path() + "backup/Falke.xml_140533.xml"), oldBytes);
    ASSERT_FALSE(f.sink.Messages.empty());
    const Text& message = f.sink.Messages.back();
    EXPECT_NE(message.find(f.target), Text::npos) << message;
    EXPECT_NE(message.find("kein Platz mehr"), Text::npos) << message;
    EXPECT_FALSE(std::filesystem::exists(f.target + ".saving"));
}

namespace {

// --normalise on a copy of a fixture, with a program folder that holds no documentation.
struct NormaliseRun {
    TempFolder folder;
    DiskFileStore files;
    std::string target = folder.Path() + "model.xml";
    std::ostringstream out;
    std::ostringstream err;

    // The fixture as the window opens it: without the CR inside a line that the reader would
    // drop (such a file is refused at open; see OpenRefusesACrThatJoinsLines).
    explicit NormaliseRun(const std::string& fixture) : original(ReadBytes(kData + fixture)) {
        ReplaceAll(original, "second\r line", "second line");
        WriteBytes(target, original);
    }
    std::string original;
    int Run(const std::string& file) {
        const BatchEnvironment env{folder.Path() + "nodocs/", files, [] { return "14:05:33"; }};
        return RunBatch(ParseCommandLine({"--normalise", file}), env, out, err);
    }
    // The dump of the file as it is now on disk.
    std::string DumpOfFile() const {
        RecordingSink sink;
        std::ostringstream dump;
        DumpTable(Load(ReadTextFileLines(target), sink)->Table, dump);
        return dump.str();
    }
};

}  // namespace

TEST(NormaliseCommand, SavesWithBackupAndPrintsTheTable) {
    NormaliseRun run("roundtrip.xml");
    EXPECT_EQ(run.Run(run.target), 0) << run.err.str();
    EXPECT_EQ(ReadBytes(run.target), ReadBytes(kData + "roundtrip_written.xml"));
    std::vector<std::string> backups;
    for (const auto& entry : std::filesystem::directory_iterator(run.folder.Path() + "backup")) {
        backups.push_back(entry.path().filename().string());
    }
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_TRUE(StartsWith(backups[0], "model.xml_")) << backups[0];
    EXPECT_EQ(ReadBytes(run.folder.Path() + "backup/" + backups[0]), run.original);
    EXPECT_EQ(run.out.str(), run.DumpOfFile());
    // The fixture ends in a byte 26, which the writer leaves out: the save says so.
    EXPECT_EQ(run.err.str(),
              "message: Das Dateiende-Zeichen (Byte 26) am Ende der Datei wurde nicht mit "
              "gespeichert; das Modell braucht es nicht.\n");
}

TEST(NormaliseCommand, FacesAreConvertedAndTheFileIsReadAgain) {
    NormaliseRun run("faces.xml");
    EXPECT_EQ(run.Run(run.target), 0);
    EXPECT_EQ(ReadBytes(run.target),
              "<?xml version=\"1.0\"?>\r\n<project>\r\n<Mass edit=\"yes\">4.2</Mass>\r\n" +
                  Face("0,0,0", "0,0,1", "0.2", "1.5") + Face("1,0,0", "0,1,0", "0.3", "2") +
                  "</project>\r\n");
    EXPECT_EQ(run.err.str(), "message: faces werden konvertiert!\n");
    EXPECT_EQ(run.out.str(), run.DumpOfFile());
    EXPECT_NE(run.out.str().find("\t/Face\t"), std::string::npos);
}

// A CR that is no line end would be dropped and join the text around it: the file is refused at
// open, untouched, with the line and the cause.
TEST(NormaliseCommand, OpenRefusesACrThatJoinsLines) {
    NormaliseRun run("roundtrip.xml");
    const std::string withCr = ReadBytes(kData + "roundtrip.xml");
    WriteBytes(run.target, withCr);
    EXPECT_EQ(run.Run(run.target), 1);
    EXPECT_EQ(ReadBytes(run.target), withCr);
    EXPECT_FALSE(std::filesystem::exists(run.folder.Path() + "backup"));
    EXPECT_NE(run.err.str().find("in Zeile 11 ein CR, das Text trennt"), std::string::npos)
        << run.err.str();
}

TEST(NormaliseCommand, UnreadableOrUnwritableFileExitsWithOne) {
    NormaliseRun missing("roundtrip.xml");
    EXPECT_EQ(missing.Run(missing.folder.Path() + "absent.xml"), 1);
    EXPECT_EQ(missing.out.str(), "");

    NormaliseRun full("roundtrip.xml");
    full.files.FailAfter = 0;
    EXPECT_EQ(full.Run(full.target), 1);
    EXPECT_EQ(ReadBytes(full.target), full.original);
    EXPECT_EQ(full.out.str(), "");
    EXPECT_NE(full.err.str().find("message: Datei konnte nicht gespeichert werden: " +
                                  EscapeField(full.target)),
              std::string::npos)
        << full.err.str();
}

namespace {

// A file of lineCount CR LF lines: declaration, root, a one-line faces list of faceCount
// faces, value elements, the root's closing tag.
std::string FileWithFaces(std::size_t lineCount, int faceCount) {
    std::string list;
    for (int i = 0; i < faceCount; ++i) {
        list += std::to_string(i) + ",0,0;1.5;0.2;0,1,0;";
    }
    std::string bytes =
        "<?xml version=\"1.0\"?>\r\n<project>\r\n<faces edit=\"no\">" + list + "</faces>\r\n";
    for (std::size_t i = 3; i < lineCount - 1; ++i) {
        bytes += "<Row" + std::to_string(i) + " edit=\"yes\">1</Row" + std::to_string(i) + ">\r\n";
    }
    return bytes + "</project>\r\n";
}

}  // namespace

// Each face becomes six lines. A file that would then need more rows than the open command
// takes keeps its list as it is, and one message says why: it opens again (a 605-line file
// with 30 faces used to be written with 784 lines and then refused).
TEST(NormaliseCommand, FacesStayAListWhenTheirElementsWouldPassTheRowLimit) {
    struct Case {
        std::size_t lines;
        bool converted;  // 30 faces: lines - 1 + 180 rows afterwards
    };
    const Case cases[] = {{522, true}, {523, false}, {605, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        NormaliseRun run("faces.xml");
        const std::string original = FileWithFaces(c.lines, 30);
        WriteBytes(run.target, original);
        EXPECT_EQ(run.Run(run.target), 0) << run.err.str();
        const std::string written = ReadBytes(run.target);
        if (c.converted) {
            // 701 rows: the file opens again and fills the table (the group header that the
            // opening adds is left out, as it is for any full table).
            EXPECT_EQ(CountOf(written, "\r\n"), c.lines - 1 + 180);
            EXPECT_TRUE(StartsWith(run.err.str(), "message: faces werden konvertiert!\n"))
                << run.err.str();
            EXPECT_FALSE(Contains(run.err.str(), "nicht konvertiert"));
        } else {
            EXPECT_EQ(written, original);
            EXPECT_EQ(
                run.err.str(),
                "message: faces werden nicht konvertiert: mit den Face-Elementen h\xC3\xA4tte "
                "die Datei mehr als 701 Zeilen und lie\xC3\x9F"
                "e sich nicht mehr \xC3\xB6"
                "ffnen. Die faces-Liste wird unver\xC3\xA4ndert gespeichert.\n");
        }
        EXPECT_EQ(run.out.str(), run.DumpOfFile());
    }
}

// A list whose closing tag the reader puts in a row of its own is converted with that row:
// no stray closing tag is left behind.
TEST(NormaliseCommand, AFacesListOverSeveralLinesIsConvertedAsOneList) {
    const std::string head = "<?xml version=\"1.0\"?>\r\n<project>\r\n<Faces edit=\"no\">\r\n";
    const std::string lists[] = {
        "0,0,0;1.5;0.2;0,0,1;\r\n1,0,0;2;0.3;\r\n</Faces>\r\n",  // closing tag alone
        "0,0,0;1.5;0.2;0,0,1;\r\n1,0,0;2;0.3;</Faces>\r\n",      // behind the last face
    };
    for (const std::string& list : lists) {
        SCOPED_TRACE(list);
        NormaliseRun run("faces.xml");
        WriteBytes(run.target, head + list + "</project>\r\n");
        EXPECT_EQ(run.Run(run.target), 0) << run.err.str();
        EXPECT_EQ(ReadBytes(run.target), "<?xml version=\"1.0\"?>\r\n<project>\r\n" +
                                             Face("0,0,0", "0,0,1", "0.2", "1.5") +
                                             Face("1,0,0", "0,1,0", "0.3", "2") + "</project>\r\n");
        EXPECT_EQ(run.err.str(), "message: faces werden konvertiert!\n");
    }
}

// What another program wrote after the document was opened is not overwritten unasked: the
// save asks (the batch commands answer No), and only Yes overwrites. Touching the file or
// writing the same bytes is no change; the document's own save is none either.
TEST(DocumentSave, AFileChangedByAnotherProgramIsNotOverwrittenUnasked) {
    TempFolder folder;
    StdFileStore files;
    RecordingSink sink;
    const auto catalogue = std::make_unique<Catalogue>();
    const OpenSettings settings{*catalogue, Language::German, false};
    const std::string target = folder.Path() + "Falke.xml";
    const std::string saved = "<project>\r\n<Mass edit=\"yes\">4.2</Mass>\r\n</project>\r\n";
    WriteBytes(target, kOldFile);
    Document doc([] { return Text("14:05:33"); });
    doc.Open(target, settings, sink);
    EXPECT_EQ(doc.DiskChange(), DiskState::Same);

    std::filesystem::last_write_time(
        target, std::filesystem::last_write_time(target) + std::chrono::seconds(5));
    EXPECT_EQ(doc.DiskChange(), DiskState::Same);

    const std::string theirs = "<project>\n<Mass edit=\"yes\">7</Mass>\n</project>\n";
    WriteBytes(target, theirs);
    EXPECT_EQ(doc.DiskChange(), DiskState::Changed);
    EXPECT_FALSE(doc.Save(true, files, settings, sink).Written);
    EXPECT_EQ(sink.Questions,
              std::vector<Text>{"\"Falke.xml\" wurde von einem anderen Programm ge\xE4ndert, seit "
                                "es ge\xF6"
                                "ffnet oder gespeichert wurde. Mit dieser Fassung \xFC"
                                "berschreiben?"});
    EXPECT_EQ(ReadBytes(target), theirs);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "backup"));

    sink.Answers = {true};
    EXPECT_TRUE(doc.Save(true, files, settings, sink).Written);
    EXPECT_EQ(ReadBytes(target), saved);
    EXPECT_EQ(ReadBytes(folder.Path() + "backup/Falke.xml_140533.xml"), theirs);
    EXPECT_EQ(doc.DiskChange(), DiskState::Same);
    EXPECT_TRUE(doc.Save(false, files, settings, sink).Written);
    EXPECT_EQ(sink.Questions.size(), 2u);

    // A file taken away is written again without a question.
    std::filesystem::remove(target);
    EXPECT_EQ(doc.DiskChange(), DiskState::Missing);
    EXPECT_TRUE(doc.Save(true, files, settings, sink).Written);
    EXPECT_EQ(ReadBytes(target), saved);
    EXPECT_EQ(sink.Questions.size(), 2u);
    EXPECT_TRUE(sink.Messages.empty()) << sink.Messages.front();
}
