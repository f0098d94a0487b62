#include "cli/BatchMode.h"

#include <ctime>
#include <exception>

#include "catalogue/Catalogue.h"
#include "paramfile/LoadDocument.h"
#include "paramfile/Writer.h"

namespace kt {

Text EscapeField(const Text& text) {
    Text out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
        }
    }
    return out;
}

void BatchSink::ShowMessage(const Text& message) {
    err_ << "message: " << EscapeField(message) << '\n';
}

bool BatchSink::AskQuestion(const Text& question) {
    err_ << "question: " << EscapeField(question) << '\n';
    return false;
}

void DumpTable(const RowTable& table, std::ostream& out) {
    for (std::size_t i = 0; i < table.Count(); ++i) {
        const Row& row = table.At(i);
        out << i << '\t' << (row.Checked ? '1' : '0') << '\t' << EscapeField(row.Mark()) << '\t'
            << EscapeField(row.Caption) << '\t' << EscapeField(row.Value()) << '\t'
            << EscapeField(table.GetRowSource(i)) << '\n';
    }
}

const char* UsageText() {
    return "Usage:\n"
           "  kovan-tavi [FILE|MODEL[,...] [en]]   start the editor\n"
           "  kovan-tavi --dump FILE [en]          print the table of FILE after opening\n"
           "  kovan-tavi --normalise FILE [en]     open FILE, save it (backup first), print it\n"
           "  kovan-tavi --catalogue [en]          print the description catalogue\n"
           "  kovan-tavi --screenshot PNG [FILE [en]]  save a picture of the window\n"
           "  kovan-tavi --help                    show this text\n";
}

bool IsBatchCommand(const std::vector<std::string>& args) {
    if (args.empty()) {
        return false;
    }
    const std::string& a = args[0];
    return a == "--dump" || a == "--catalogue" || a == "--normalise" || a == "--help" || a == "-h";
}

namespace {

struct LanguageAndRest {
    bool GermanUi = true;
    std::vector<std::string> Rest;
};

LanguageAndRest SplitLanguage(const std::vector<std::string>& args) {
    LanguageAndRest r;
    r.Rest.assign(args.begin() + 1, args.end());
    if (!r.Rest.empty() && r.Rest.back() == "en") {
        r.GermanUi = false;
        r.Rest.pop_back();
    }
    return r;
}

void LoadCatalogue(const std::string& programFolder, bool germanUi, Catalogue& catalogue,
                   MessageSink& sink) {
    std::vector<Text> filterBox = DesignedFilterBoxItems();
    try {
        LoadDocumentation(programFolder, germanUi, catalogue, filterBox, sink);
    } catch (const std::exception& e) {
        sink.ShowMessage(e.what());
    }
}

// The open command's table work and closing report; none (after a message) when the file
// cannot be read.
std::unique_ptr<LoadedDocument> OpenDocument(const std::string& file, const Catalogue& catalogue,
                                             bool germanUi, MessageSink& sink) {
    std::unique_ptr<LoadedDocument> doc;
    try {
        doc = LoadParameterFile(file, catalogue, germanUi, sink);
    } catch (const std::exception& e) {
        sink.ShowMessage(e.what());
        return nullptr;
    }
    const Text report = LoadReport(doc->NewElementsAdded, doc->OrderChanged, germanUi);
    if (!report.empty()) {
        sink.ShowMessage(report);
    }
    return doc;
}

int DumpCommand(const std::string& file, bool germanUi, const std::string& programFolder,
                std::ostream& out, MessageSink& sink) {
    Catalogue catalogue;
    LoadCatalogue(programFolder, germanUi, catalogue, sink);
    const std::unique_ptr<LoadedDocument> doc = OpenDocument(file, catalogue, germanUi, sink);
    if (!doc) {
        return 1;
    }
    DumpTable(doc->Table, out);
    return 0;
}

// The local time of day as hh:mm:ss, the time stamp of the backup copy.
Text LocalTimeOfDay() {
    const std::time_t now = std::time(nullptr);
    char text[16] = "";
    if (const std::tm* local = std::localtime(&now)) {
        std::strftime(text, sizeof text, "%H:%M:%S", local);
    }
    return text;
}

// Opens the file, saves it as the save button does (backup copy first), and prints the table;
// after a faces conversion the file is read again first, as the window does.
int NormaliseCommand(const std::string& file, bool germanUi, const std::string& programFolder,
                     FileStore& files, std::ostream& out, MessageSink& sink) {
    Catalogue catalogue;
    LoadCatalogue(programFolder, germanUi, catalogue, sink);
    std::unique_ptr<LoadedDocument> doc = OpenDocument(file, catalogue, germanUi, sink);
    if (!doc) {
        return 1;
    }
    const SaveResult saved = SaveDocument(doc->Table, file, true, LocalTimeOfDay(), files, sink);
    if (!saved.Written) {
        return 1;
    }
    if (saved.FacesConverted) {
        doc = OpenDocument(file, catalogue, germanUi, sink);
        if (!doc) {
            return 1;
        }
    }
    DumpTable(doc->Table, out);
    return 0;
}

int CatalogueCommand(bool germanUi, const std::string& programFolder, std::ostream& out,
                     MessageSink& sink) {
    Catalogue catalogue;
    std::vector<Text> filterBox = DesignedFilterBoxItems();
    try {
        LoadDocumentation(programFolder, germanUi, catalogue, filterBox, sink);
    } catch (const std::exception& e) {
        sink.ShowMessage(e.what());
        return 1;
    }
    for (std::size_t i = 0; i < filterBox.size(); ++i) {
        out << "filterbox\t" << i << '\t' << EscapeField(filterBox[i]) << '\n';
    }
    for (std::size_t i = 0; i < catalogue.DescriptionCount; ++i) {
        out << "entry\t" << i << '\t' << EscapeField(catalogue.DescriptionTable[i]) << '\n';
    }
    out << "groupstarts\t" << EscapeField(catalogue.GroupStarts) << '\n';
    return 0;
}

}  // namespace

int RunBatch(const std::vector<std::string>& args, const std::string& programFolder,
             FileStore& files, std::ostream& out, std::ostream& err) {
    BatchSink sink(err);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        out << UsageText();
        return args.empty() ? 2 : 0;
    }
    const LanguageAndRest parsed = SplitLanguage(args);
    if (args[0] == "--dump" && parsed.Rest.size() == 1) {
        return DumpCommand(parsed.Rest[0], parsed.GermanUi, programFolder, out, sink);
    }
    if (args[0] == "--normalise" && parsed.Rest.size() == 1) {
        return NormaliseCommand(parsed.Rest[0], parsed.GermanUi, programFolder, files, out, sink);
    }
    if (args[0] == "--catalogue" && parsed.Rest.empty()) {
        return CatalogueCommand(parsed.GermanUi, programFolder, out, sink);
    }
    err << UsageText();
    return 2;
}

}  // namespace kt
