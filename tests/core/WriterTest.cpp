#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "RecordingSink.h"
#include "TestFiles.h"
#include "catalogue/Catalogue.h"
#include "cli/BatchMode.h"
#include "paramfile/LoadDocument.h"
#include "paramfile/WriteBack.h"
#include "paramfile/Writer.h"
#include "platform/LineReader.h"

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
    return LoadParameterLines(lines, *catalogue, true, sink);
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
    // The fixture mixes LF, CR LF and a lone CR, holds a "filter" line and text behind a
    // byte 26; the written form has CR LF throughout and nothing the reader dropped.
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

    RowTable filter;
    EditorState state;
    state.SelectedRow = state.EditedRow = RowRef{ViewKind::List, list.At(4).Id};
    state.EditorValue = "1";
    Document doc(nullptr);
    doc.Assign(list, "model.xml");
    StoreEditedValue(doc, filter, state, {"2"}, false, "", "", sink);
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
        {"C:\\Models\\Falke\\Falke.xml", "14:05:33", "C:\\Models\\Falke\\backup\\",
         "C:\\Models\\Falke\\backup\\Falke.xml_140533.xml"},
        {"/home/pilot/Falke/Falke.xml", "14:05:33", "/home/pilot/Falke/backup/",
         "/home/pilot/Falke/backup/Falke.xml_140533.xml"},
        {"/Falke.xml", "09:00:00", "/backup/", "/backup/Falke.xml_090000.xml"},
        {"./.wine/drive_c/Models\\Falke.xml", "2:05:33 PM", "./.wine/drive_c/Models\\backup\\",
         "./.wine/drive_c/Models\\backup\\Falke.xml_20533 PM.xml"},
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

TEST(SaveDocument, BackupFirstAndNeverOverwritten) {
    SaveFixture f(kOldFile);
    const std::string backup = f.folder.Path() + "backup/Falke.xml_140533.xml";

    SaveResult r = SaveDocument(f.doc->Table, f.target, true, "14:05:33", f.files, f.sink);
    EXPECT_TRUE(r.Written);
    EXPECT_FALSE(r.FacesConverted);
    EXPECT_EQ(ReadBytes(f.target), "<project>\r\n<Mass edit=\"yes\">4.2</Mass>\r\n</project>\r\n");
    EXPECT_EQ(ReadBytes(backup), kOldFile);

    // A second save in the same second keeps the first copy.
    f.doc->Table.SetRowSource(1, "<Mass edit=\"yes\">5</Mass>");
    r = SaveDocument(f.doc->Table, f.target, true, "14:05:33", f.files, f.sink);
    EXPECT_TRUE(r.Written);
    EXPECT_EQ(ReadBytes(f.target), "<project>\r\n<Mass edit=\"yes\">5</Mass>\r\n</project>\r\n");
    EXPECT_EQ(ReadBytes(backup), kOldFile);

    // A save that is not asked for a backup makes none.
    r = SaveDocument(f.doc->Table, f.target, false, "14:07:00", f.files, f.sink);
    EXPECT_TRUE(r.Written);
    EXPECT_EQ(f.BackupCount(), 1u);
    EXPECT_TRUE(f.sink.Messages.empty());
}

TEST(SaveDocument, AFailedBackupDoesNotStopTheSave) {
    SaveFixture f(kOldFile);
    WriteBytes(f.folder.Path() + "backup", "a file where the folder should be");
    const SaveResult r = SaveDocument(f.doc->Table, f.target, true, "14:05:33", f.files, f.sink);
    EXPECT_TRUE(r.Written);
    EXPECT_EQ(ReadBytes(f.target), "<project>\r\n<Mass edit=\"yes\">4.2</Mass>\r\n</project>\r\n");
    EXPECT_TRUE(f.sink.Messages.empty());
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

    explicit NormaliseRun(const std::string& fixture) {
        WriteBytes(target, ReadBytes(kData + fixture));
    }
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
    EXPECT_EQ(ReadBytes(run.folder.Path() + "backup/" + backups[0]),
              ReadBytes(kData + "roundtrip.xml"));
    EXPECT_EQ(run.out.str(), run.DumpOfFile());
    EXPECT_EQ(run.err.str(), "");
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

TEST(NormaliseCommand, UnreadableOrUnwritableFileExitsWithOne) {
    NormaliseRun missing("roundtrip.xml");
    EXPECT_EQ(missing.Run(missing.folder.Path() + "absent.xml"), 1);
    EXPECT_EQ(missing.out.str(), "");

    NormaliseRun full("roundtrip.xml");
    full.files.FailAfter = 0;
    EXPECT_EQ(full.Run(full.target), 1);
    EXPECT_EQ(ReadBytes(full.target), ReadBytes(kData + "roundtrip.xml"));
    EXPECT_EQ(full.out.str(), "");
    EXPECT_NE(full.err.str().find("message: Datei konnte nicht gespeichert werden: " + full.target),
              std::string::npos)
        << full.err.str();
}
