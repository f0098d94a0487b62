#include "paramfile/Writer.h"

#include <charconv>
#include <exception>
#include <filesystem>
#include <vector>

#include "platform/Ttunit.h"

namespace kt {

namespace {

const char* const kLineEnd = "\r\n";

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
bool WriteRevisionStamp(Text& out, const Text& source) {
    if (!Contains(source, "<KovanRevision")) {
        return false;
    }
    const std::size_t first = source.find('<');
    const std::size_t second = source.find('<', first + 1);
    if (second == Text::npos) {
        return false;
    }
    int revision = 0;
    if (!ReadInteger(std::string_view(source).substr(first + 1, second - first - 1), revision) ||
        revision >= 1047) {
        return false;
    }
    out += "</KovanRevision><KovanRevision edit=\"no\">1047</KovanRevision>";
    out += kLineEnd;
    return true;
}

Text SaveFailedMessage(const std::string& path, const std::string& reason) {
    return "Datei konnte nicht gespeichert werden: " + path + kLineEnd + reason + kLineEnd +
           "Die bisherige Datei ist unver\xE4ndert.";
}

void MakeBackupCopy(const std::string& targetPath, const Text& timeOfDay, FileStore& files) {
    const BackupLocation backup = BackupLocationFor(targetPath, timeOfDay);
    // A missing backup never stops a save: the user asked to save, not to back up.
    try {
        files.MakeFolder(backup.Folder);
        if (!files.Exists(backup.File)) {
            files.CopyNoOverwrite(targetPath, backup.File);
        }
    } catch (const std::exception&) {
    }
}

}  // namespace

bool ConvertFaces(Text& out, const Text& source, MessageSink& sink) {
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
    sink.ShowMessage("faces werden konvertiert!");
    out += faces;
    return true;
}

bool RowIsWritten(const Text& caption, const std::vector<Text>& subItems) {
    if (subItems.size() >= 2 && subItems[1] == "new") {
        return false;
    }
    // Header rows are "- Group -"; lower-casing cannot make or break a "- ".
    return !Contains(caption, "- ");
}

Text WriteRows(const RowTable& table, bool& facesConverted, MessageSink& sink) {
    facesConverted = false;
    Text out;
    for (std::size_t i = 0; i < table.Count(); ++i) {
        const Row& row = table.At(i);
        if (!RowIsWritten(row.Caption, row.SubItems)) {
            continue;
        }
        const Text caption = LowerAscii(row.Caption);
        const Text& source = table.GetRowSource(i);
        if (Contains(caption, "faces") && ConvertFaces(out, source, sink)) {
            facesConverted = true;
            continue;
        }
        if (WriteRevisionStamp(out, source)) {
            continue;
        }
        out += source;
        out += kLineEnd;
    }
    return out;
}

BackupLocation BackupLocationFor(const std::string& targetPath, const Text& timeOfDay) {
    const std::size_t cut = targetPath.find_last_of("\\:/");
    const std::string folder = cut == std::string::npos ? "" : targetPath.substr(0, cut + 1);
    const std::string fileName = targetPath.substr(folder.size());
    char separator = static_cast<char>(std::filesystem::path::preferred_separator);
    if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) {
        separator = folder.back();
    }
    BackupLocation backup;
    backup.Folder = folder + "backup" + separator;
    Text name = fileName + "_" + timeOfDay + ".xml";
    ReplaceAll(name, ":", "");
    backup.File = backup.Folder + name;
    return backup;
}

SaveResult SaveDocument(const RowTable& table, const std::string& targetPath, bool makeBackup,
                        const Text& timeOfDay, FileStore& files, MessageSink& sink) {
    SaveResult result;
    // The target, followed through links, must be a plain file or nothing yet. The atomic
    // write renames a new file over it, which would put a file in place of a device or pipe
    // (/dev/full, a named pipe) that the path leads to, and the backup copy of such a target
    // would read it without end.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(targetPath, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        sink.ShowMessage(
            SaveFailedMessage(targetPath, std::filesystem::is_directory(status)
                                              ? "Das Ziel ist ein Ordner."
                                              : "Das Ziel ist keine gew\xF6hnliche Datei."));
        return result;
    }
    if (makeBackup) {
        MakeBackupCopy(targetPath, timeOfDay, files);
    }
    try {
        bool facesConverted = false;
        const Text bytes = WriteRows(table, facesConverted, sink);
        files.WriteAllAtomically(targetPath, bytes);
        result.Written = true;
        result.FacesConverted = facesConverted;
    } catch (const std::exception& e) {
        sink.ShowMessage(SaveFailedMessage(targetPath, e.what()));
    }
    return result;
}

}  // namespace kt
