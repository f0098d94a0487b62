#include "cli/CheckCommand.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "catalogue/Catalogue.h"
#include "cli/BatchMode.h"
#include "platform/LineReader.h"
#include "platform/SystemPath.h"
#include "platform/Ttunit.h"
#include "platform/Utf8.h"
#include "tools/ModelCheck.h"

namespace kt {

namespace {

namespace fs = std::filesystem;

// A text for one output line: UTF-8, every control character a blank.
std::string OneLineUtf8(const Text& text) {
    Text line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        line.push_back(c < 32 ? ' ' : text[i]);
    }
    return Utf8FromWin1252(line);
}

bool IsXmlFile(const fs::path& path) {
    return LowerAscii(PathText(path.extension())) == ".xml";
}

void AddFolder(const fs::path& folder, CheckFiles& found) {
    std::error_code ec;
    std::vector<fs::path> files;
    std::vector<fs::path> folders;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        std::error_code typeError;
        if (entry.is_directory(typeError) && !entry.is_symlink(typeError)) {
            if (entry.path().filename() != "backup") {
                folders.push_back(entry.path());
            }
        } else if (IsXmlFile(entry.path()) && !entry.is_directory(typeError)) {
            files.push_back(entry.path());
        }
    }
    if (ec) {
        found.Unreadable.push_back(PathText(folder) + ": " + ec.message());
        return;
    }
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    for (const fs::path& file : files) {
        found.Files.push_back(PathText(file));
    }
    for (const fs::path& sub : folders) {
        AddFolder(sub, found);
    }
}

class StderrSink : public MessageSink {
  public:
    explicit StderrSink(std::ostream& err) : err_(err) {}
    void ShowMessage(const Text& message) override {
        err_ << "kovan-tavi: " << OneLineUtf8(message) << '\n';
    }
    bool AskQuestion(const Text&) override { return false; }

  private:
    std::ostream& err_;
};

}  // namespace

CheckFiles FilesToCheck(const std::vector<std::string>& operands) {
    CheckFiles found;
    for (const std::string& operand : operands) {
        std::error_code ec;
        if (fs::is_directory(SystemPath(operand), ec)) {
            AddFolder(SystemPath(operand), found);
        } else {
            found.Files.push_back(operand);
        }
    }
    return found;
}

int CheckCommand(const std::vector<std::string>& operands, bool strict, bool germanUi,
                 const std::string& programFolder, std::ostream& out, std::ostream& err) {
    StderrSink sink(err);
    Catalogue catalogue;
    if (!LoadCatalogue(programFolder, germanUi, catalogue, sink)) {
        sink.ShowMessage(germanUi ? "Keine Dokumentation neben dem Programm gefunden: nur der "
                                    "Aufbau der Dateien wird gepr\xFC"
                                    "ft."
                                  : "No documentation found beside the program: only the files' "
                                    "structure is checked.");
    }
    const FormatHints hints(catalogue);
    const CheckFiles files = FilesToCheck(operands);
    bool unreadable = !files.Unreadable.empty();
    for (const std::string& problem : files.Unreadable) {
        err << "kovan-tavi: " << problem << '\n';
    }
    bool errorFound = false;
    for (const std::string& file : files.Files) {
        std::vector<Text> lines;
        try {
            lines = ReadTextFileLines(file);
        } catch (const std::exception& e) {
            sink.ShowMessage(e.what());
            unreadable = true;
            continue;
        }
        for (const Finding& finding : CheckModelLines(lines, catalogue, hints, germanUi)) {
            const bool error = finding.Level == Severity::Error || strict;
            errorFound = errorFound || error;
            out << file << ':' << finding.Line << ": " << (error ? "error" : "warning") << ": "
                << OneLineUtf8(finding.Message) << " [" << finding.Kind << "]\n";
        }
    }
    out.flush();
    return unreadable ? 1 : errorFound ? 3 : 0;
}

}  // namespace kt
