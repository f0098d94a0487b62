#include "paramfile/Writer.h"

#include <charconv>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "paramfile/Reader.h"
#include "platform/Errors.h"
#include "platform/LineReader.h"
#include "platform/Messages.h"
#include "platform/SystemPath.h"
#include "platform/Ttunit.h"

namespace kt {

namespace {

const char* const kLineEnd = "\r\n";

// What ends the folder part of a path. "\\" and a drive's ":" are Windows's; elsewhere they are
// characters of a name like any other, and only "/" separates folders.
#ifdef _WIN32
const char* const kFolderSeparators = "\\:/";
#else
const char* const kFolderSeparators = "/";
#endif

// The ";"-separated fields of a faces list, numbered from 1 as FieldOf numbers them; a missing
// field is empty. Split once, because a list may be long and FieldOf rescans from the start.
class FaceFields {
  public:
    explicit FaceFields(std::string_view data) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t semi = data.find(';', start);
            if (semi == std::string_view::npos) {
                fields_.emplace_back(data.substr(start));
                break;
            }
            fields_.emplace_back(data.substr(start, semi - start));
            start = semi + 1;
        }
    }
    const Text& operator()(std::size_t n) const {
        static const Text empty;
        return n >= 1 && n <= fields_.size() ? fields_[n - 1] : empty;
    }

  private:
    std::vector<Text> fields_;
};

// The list part of a faces row: after the first ">" (the whole source when it has none), up to
// the closing tag, so that the tag never becomes part of the last normal.
Text FacesData(const Text& source) {
    const std::size_t open = source.find('>');
    Text data = open == Text::npos ? source : source.substr(open + 1);
    const std::size_t close = data.find("</");
    if (close != Text::npos) {
        data.resize(close);
    }
    return data;
}

void AppendFace(Text& out, const Text& position, const Text& normal, const Text& cw,
                const Text& area) {
    out += "<Face>";
    out += kLineEnd;
    out += "<Position>" + position + "</Position>" + kLineEnd;
    out += "<Normal>" + normal + "</Normal>" + kLineEnd;
    out += "<CW>" + cw + "</CW>" + kLineEnd;
    out += "<Area>" + area + "</Area>" + kLineEnd;
    out += "</Face>";
    out += kLineEnd;
}

// An integer as the run-time library reads one: leading blanks, an optional sign, digits.
bool ReadInteger(std::string_view text, int& value) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return false;
        }
    }
    if (text.empty()) {
        return false;
    }
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// Revision stamp: a KovanRevision row whose text between its first and second "<" is an
// integer below 1047 is written as the stamp line. The usual one-line element has the tag
// name and value there, which is no integer, so it is written unchanged.
bool WriteRevisionStamp(Text& out, std::string_view source) {
    if (!Contains(source, "<KovanRevision")) {
        return false;
    }
    const std::size_t first = source.find('<');
    const std::size_t second = source.find('<', first + 1);
    if (second == std::string_view::npos) {
        return false;
    }
    int revision = 0;
    if (!ReadInteger(source.substr(first + 1, second - first - 1), revision) || revision >= 1047) {
        return false;
    }
    out += "</KovanRevision><KovanRevision edit=\"no\">1047</KovanRevision>";
    out += kLineEnd;
    return true;
}

// Makes the backup copy of an existing target under the first free name; the reason, in the
// interface language, when no copy could be made.
std::optional<Text> MakeBackupCopy(const std::string& targetPath, const Text& timeOfDay,
                                   FileStore& files, Language language) {
    const BackupLocation backup = BackupLocationFor(targetPath, timeOfDay);
    try {
        if (!files.MakeFolder(backup.Folder)) {
            throw InOutError(Say(language, Msg::BackupUnknownReason));
        }
    } catch (const std::exception& e) {
        const std::string folder = backup.Folder.substr(0, backup.Folder.size() - 1);
        std::error_code ec;
        if (files.Exists(folder) && !std::filesystem::is_directory(SystemPath(folder), ec)) {
            return Say(language, Msg::BackupFileInTheWay);
        }
        return Say(language, Msg::BackupNoFolder, {FileProblemText(e, language)});
    }
    // A copy of the same time of day from another day, or from a save in the same second,
    // keeps its name: this copy takes the next free one.
    constexpr int kMostCopies = 999;
    for (int n = 1; n <= kMostCopies; ++n) {
        const std::string file = n == 1 ? backup.File : NumberedBackupFile(backup, n);
        try {
            if (files.Exists(file)) {
                continue;
            }
            if (files.CopyNoOverwrite(targetPath, file)) {
                return std::nullopt;
            }
            if (files.Exists(file)) {
                continue;  // taken in the meantime
            }
            return Say(language, Msg::BackupCopyFailed);
        } catch (const std::exception& e) {
            const auto* cause = dynamic_cast<const FileError*>(&e);
            if (cause && cause->Problem() == FileProblem::NameTooLong) {
                return Say(language, Msg::BackupNameTooLong);
            }
            return Say(language, Msg::BackupCopyFailedBecause, {FileProblemText(e, language)});
        }
    }
    return Say(language, Msg::BackupNamesTaken);
}

// Appends the Face elements of one old-style faces list without a word; true when at least
// one was made.
bool AppendFaces(Text& out, const Text& source) {
    const FaceFields field(FacesData(source));
    Text faces;
    std::size_t k = 1;
    do {
        const Text position = Trim(field(k));
        const Text area = Trim(field(k + 1));
        const Text cw = Trim(field(k + 2));
        Text normal = Trim(field(k + 3));
        if (normal.empty()) {
            normal = "0,1,0";
        }
        k += 4;
        if (!position.empty() && !area.empty() && !cw.empty()) {
            AppendFace(faces, position, normal, cw, area);
        }
    } while (!field(k + 2).empty());

    if (faces.empty()) {
        return false;
    }
    out += faces;
    return true;
}

// A caption without the dashes of its depth, in lower case.
Text PlainCaption(const Text& caption) {
    const std::size_t start = caption.find_first_not_of('-');
    return LowerAscii(start == Text::npos ? Text() : caption.substr(start));
}

// The row of the closing tag of the faces list that starts in row open, when the reader gave
// it a row of its own ("</Faces>" alone, or the list's last line ending in it): the first row
// after open whose plain caption is "/" + the faces row's. None when the faces row holds its
// own closing tag.
std::optional<std::size_t> FacesClosingRow(const RowTable& table, std::size_t open) {
    const Text name = PlainCaption(table.At(open).Caption);
    if (StartsWith(name, "/") || Contains(table.GetRowSource(open), "</")) {
        return std::nullopt;
    }
    for (std::size_t i = open + 1; i < table.Count(); ++i) {
        const Text caption = PlainCaption(table.At(i).Caption);
        if (caption == "/" + name) {
            return i;
        }
        if (caption == name) {
            return std::nullopt;  // another list starts first
        }
    }
    return std::nullopt;
}

// The file content of the rows, with (convert) or without the faces conversion; lists counts
// the faces lists converted.
Text Rows(const RowTable& table, bool convert, std::size_t& lists) {
    lists = 0;
    Text out;
    std::vector<bool> takenIntoList(table.Count(), false);
    for (std::size_t i = 0; i < table.Count(); ++i) {
        const Row& row = table.At(i);
        if (takenIntoList[i] || !RowIsWritten(row.Caption, row.SubItems)) {
            continue;
        }
        const Text caption = LowerAscii(row.Caption);
        const std::string_view source = table.GetRowSource(i);
        if (convert && Contains(caption, "faces")) {
            const std::optional<std::size_t> close = FacesClosingRow(table, i);
            Text list(source);
            if (close) {
                list += kLineEnd;
                list += table.GetRowSource(*close);
            }
            if (AppendFaces(out, list)) {
                ++lists;
                if (close) {
                    takenIntoList[*close] = true;
                }
                continue;
            }
        }
        if (WriteRevisionStamp(out, source)) {
            continue;
        }
        out += source;
        out += kLineEnd;
    }
    return out;
}

// True when the open command could read bytes again: they need no more than kMaxRows rows.
bool OpensAgain(const Text& bytes) {
    class QuietSink : public MessageSink {
      public:
        void ShowMessage(const Text&) override {}
        bool AskQuestion(const Text&) override { return false; }
    } quiet;
    const auto table = std::make_unique<RowTable>();
    try {
        ReadRows(TextLines(bytes), *table, quiet);
    } catch (const TableFullError&) {
        return false;
    } catch (const std::exception&) {
        // Any other refusal comes from lines the conversion does not touch.
    }
    return true;
}

}  // namespace

Text SaveFailedText(const std::string& path, const Text& reason, Language language) {
    return Say(language, Msg::SaveFailed, {path}) + kLineEnd + reason + kLineEnd +
           Say(language, Msg::SavePreviousUnchanged);
}

Text ChangedMeanwhileText(Language language) {
    return Say(language, Msg::SaveChangedMeanwhile);
}

bool ConvertFaces(Text& out, const Text& source, MessageSink& sink, Language language) {
    if (!AppendFaces(out, source)) {
        return false;
    }
    sink.ShowMessage(Say(language, Msg::FacesConverted));
    return true;
}

bool RowIsWritten(const Text& caption, const SubItemList& subItems) {
    if (subItems.size() >= 2 && subItems[1] == "new") {
        return false;
    }
    // Header rows are "- Group -"; lower-casing cannot make or break a "- ".
    return !Contains(caption, "- ");
}

Text WriteRows(const RowTable& table, bool& facesConverted, MessageSink& sink, Language language) {
    std::size_t lists = 0;
    Text out = Rows(table, true, lists);
    facesConverted = lists > 0;
    if (!facesConverted) {
        return out;
    }
    if (!OpensAgain(out)) {
        sink.ShowMessage(Say(language, Msg::FacesNotConverted));
        facesConverted = false;
        return Rows(table, false, lists);
    }
    for (std::size_t i = 0; i < lists; ++i) {
        sink.ShowMessage(Say(language, Msg::FacesConverted));
    }
    return out;
}

BackupLocation BackupLocationFor(const std::string& targetPath, const Text& timeOfDay) {
    const std::size_t cut = targetPath.find_last_of(kFolderSeparators);
    const std::string folder = cut == std::string::npos ? "" : targetPath.substr(0, cut + 1);
    const std::string fileName = targetPath.substr(folder.size());
    char separator = static_cast<char>(std::filesystem::path::preferred_separator);
    if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) {
        separator = folder.back();
    }
    BackupLocation backup;
    backup.Folder = folder + "backup" + separator;
    // The ":" of the time go; those of a name (possible where ":" separates no folders) stay.
    Text time = timeOfDay;
    ReplaceAll(time, ":", "");
    backup.File = backup.Folder + fileName + "_" + time + ".xml";
    return backup;
}

std::string NumberedBackupFile(const BackupLocation& backup, int n) {
    const std::size_t ext = backup.File.size() - 4;  // BackupLocationFor ends it in ".xml"
    return backup.File.substr(0, ext) + "_" + std::to_string(n) + backup.File.substr(ext);
}

Text FileProblemText(const std::exception& error, Language language) {
    const auto* file = dynamic_cast<const FileError*>(&error);
    switch (file ? file->Problem() : FileProblem::Other) {
        case FileProblem::NotWritable:
            return Say(language, Msg::ProblemNotWritable);
        case FileProblem::NoPermission:
            return Say(language, Msg::ProblemNoPermission);
        case FileProblem::DiskFull:
            return Say(language, Msg::ProblemDiskFull);
        case FileProblem::NameTooLong:
            return Say(language, Msg::ProblemNameTooLong);
        case FileProblem::NotRegularFile:
            return Say(language, Msg::ProblemNotRegularFile);
        case FileProblem::IsFolder:
            return Say(language, Msg::ProblemIsFolder);
        case FileProblem::AppendOnly:
            return Say(language, Msg::ProblemAppendOnly);
        case FileProblem::Locked:
            return Say(language, Msg::ProblemLocked);
        case FileProblem::Other:
            break;
    }
    return error.what();
}

SaveResult SaveDocument(const RowTable& table, const std::string& targetPath, bool makeBackup,
                        const Text& timeOfDay, FileStore& files, MessageSink& sink,
                        Language language, const std::function<bool()>& unchangedOnDisk) {
    SaveResult result;
    FileLock lock;
    try {
        lock = files.Lock(targetPath);
    } catch (const std::exception& e) {
        sink.ShowMessage(SaveFailedText(targetPath, FileProblemText(e, language), language));
        return result;
    }
    // The target, followed through links, must be a plain file or nothing yet. The atomic
    // write renames a new file over it, which would put a file in place of a device or pipe
    // (/dev/full, a named pipe) that the path leads to, and the backup copy of such a target
    // would read it without end.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(SystemPath(targetPath), ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        const FileError notAFile(std::filesystem::is_directory(status)
                                     ? FileProblem::IsFolder
                                     : FileProblem::NotRegularFile,
                                 "");
        sink.ShowMessage(SaveFailedText(targetPath, FileProblemText(notAFile, language), language));
        return result;
    }
    if (makeBackup && std::filesystem::exists(status)) {
        const std::optional<Text> noBackup = MakeBackupCopy(targetPath, timeOfDay, files, language);
        if (noBackup && !sink.AskQuestion(Say(language, Msg::SaveNoBackupAnyway, {*noBackup}))) {
            return result;
        }
    }
    try {
        bool facesConverted = false;
        const Text bytes = WriteRows(table, facesConverted, sink, language);
        if (unchangedOnDisk && !unchangedOnDisk()) {
            sink.ShowMessage(SaveFailedText(targetPath, ChangedMeanwhileText(language), language));
            return result;
        }
        files.WriteAllAtomically(targetPath, bytes);
        result.Written = true;
        result.FacesConverted = facesConverted;
    } catch (const std::exception& e) {
        sink.ShowMessage(SaveFailedText(targetPath, FileProblemText(e, language), language));
    }
    return result;
}

}  // namespace kt
