#include "table/LoadDocument.h"

#include <algorithm>
#include <utility>

#include "catalogue/NewElements.h"
#include "paramfile/Reader.h"
#include "platform/Errors.h"
#include "platform/LineReader.h"
#include "platform/Ttunit.h"
#include "table/Normalise.h"

namespace kt {

OpenPathParts SplitOpenPath(const Text& path) {
#ifdef _WIN32
    const std::size_t cut = path.find_last_of("\\/:");
#else
    // Only "/" separates folders here: "\\" and ":" belong to the name.
    const std::size_t cut = path.rfind('/');
#endif
    if (cut == Text::npos) {
        return {path, Text()};
    }
    return {path.substr(cut + 1), path.substr(0, cut + 1)};
}

namespace {

// UTF-16 by its byte-order mark, or by the NUL bytes that ASCII text has in every second byte
// when it is stored as UTF-16 (a few other characters may stand there).
bool LooksLikeUtf16(std::string_view bytes) {
    if (bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                              (bytes[0] == '\xFE' && bytes[1] == '\xFF'))) {
        return true;
    }
    const std::size_t pairs = std::min<std::size_t>(bytes.size(), 4096) / 2;
    if (pairs < 2 || bytes.substr(0, 2 * pairs).find('\0') == std::string_view::npos) {
        return false;
    }
    std::size_t nulFirst = 0;
    std::size_t nulSecond = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        nulFirst += bytes[2 * i] == '\0' ? 1 : 0;
        nulSecond += bytes[2 * i + 1] == '\0' ? 1 : 0;
    }
    const auto most = [pairs](std::size_t n) { return n * 10 >= pairs * 9; };
    const auto few = [pairs](std::size_t n) { return n * 10 <= pairs; };
    return (most(nulSecond) && few(nulFirst)) || (most(nulFirst) && few(nulSecond));
}

}  // namespace

std::optional<BytesRefusal> RefusedBytes(std::string_view bytes, Language language) {
    if (LooksLikeUtf16(bytes)) {
        return BytesRefusal{1, Say(language, Msg::FileUtf16)};
    }
    const std::size_t eof = bytes.find('\x1a');
    if (eof != std::string_view::npos &&
        bytes.find_first_not_of("\r\n\x1a", eof) != std::string_view::npos) {
        const auto line =
            static_cast<std::uint32_t>(std::count(bytes.begin(), bytes.begin() + eof, '\n') + 1);
        return BytesRefusal{line, Say(language, Msg::FileTextAfterEof, {DecimalText(line)})};
    }
    return std::nullopt;
}

void CheckParameterBytes(std::string_view bytes, Language language) {
    if (std::optional<BytesRefusal> refused = RefusedBytes(bytes, language)) {
        throw InOutError(refused->Reason);
    }
    // A CR that neither ends a line (CR LF) nor stands before one would join the text around it
    // into one line: the line ends of an old Mac file, or a line break of its own in a value.
    // (Only up to a final byte 26: the reader reads no further.)
    const std::size_t eof = bytes.find('\x1a');
    const std::string_view read = bytes.substr(0, eof);
    for (std::size_t cr = read.find('\r'); cr != std::string_view::npos;
         cr = read.find('\r', cr + 1)) {
        const std::size_t next = read.find_first_not_of('\r', cr);
        if (next == std::string_view::npos || read[next] == '\n') {
            continue;
        }
        const Text line = std::to_string(std::count(read.begin(), read.begin() + cr, '\n') + 1);
        throw InOutError(Say(language, Msg::FileLoneCr, {line}));
    }
}

namespace {

template <class Lines>
void ReadParameterLines(const Lines& lines, RowTable& table, MessageSink& sink,
                        ReadObserver* observer, Language language) {
    try {
        ReadRows(lines, table, sink, observer, language);
    } catch (const TableFullError&) {
        throw TableFullError(Said{Msg::FileTooManyRows, {DecimalText(kMaxRows)}});
    }
}

template <class Lines>
std::unique_ptr<LoadedDocument> LoadLines(const Lines& lines, const ShapePlan& plan,
                                          MessageSink& sink) {
    auto doc = std::make_unique<LoadedDocument>();
    // Room for the header and new rows that the shaping adds, up to the table's limit, so that
    // the rows read are not moved again to make it.
    doc->Table.Reserve(kMaxRows);
    ReadParameterLines(lines, doc->Table, sink, nullptr, plan.Lang);
    ShapeReadRows(*doc, plan, sink);
    return doc;
}

template <class Lines>
std::unique_ptr<LoadedDocument> LoadLines(const Lines& lines, const Catalogue& catalogue,
                                          Language language, MessageSink& sink) {
    return LoadLines(lines, ShapePlan(catalogue, language), sink);
}

}  // namespace

std::unique_ptr<LoadedDocument> LoadParameterLines(const std::vector<Text>& lines,
                                                   const Catalogue& catalogue, Language language,
                                                   MessageSink& sink) {
    return LoadLines(lines, catalogue, language, sink);
}

std::unique_ptr<LoadedDocument> LoadParameterLines(const TextLines& lines,
                                                   const Catalogue& catalogue, Language language,
                                                   MessageSink& sink) {
    return LoadLines(lines, catalogue, language, sink);
}

std::unique_ptr<LoadedDocument> LoadParameterLines(const TextLines& lines, const ShapePlan& plan,
                                                   MessageSink& sink) {
    return LoadLines(lines, plan, sink);
}

std::unique_ptr<LoadedDocument> LoadParameterLines(const std::vector<Text>& lines,
                                                   const ShapePlan& plan, MessageSink& sink) {
    return LoadLines(lines, plan, sink);
}

void ReadParameterRows(const std::vector<Text>& lines, RowTable& table, MessageSink& sink,
                       ReadObserver* observer, Language language) {
    ReadParameterLines(lines, table, sink, observer, language);
}

void ReadParameterRows(const TextLines& lines, RowTable& table, MessageSink& sink,
                       ReadObserver* observer, Language language) {
    ReadParameterLines(lines, table, sink, observer, language);
}

void ShapeReadRows(LoadedDocument& doc, const Catalogue& catalogue, Language language,
                   MessageSink& sink) {
    ShapeReadRows(doc, ShapePlan(catalogue, language), sink);
}

ShapePlan::ShapePlan(const Catalogue& catalogue, Language language)
    : Source(&catalogue),
      Lang(language),
      Order(catalogue),
      Groups(catalogue, language),
      NewElements(catalogue, language) {
    // The names the other two steps look for (added where the entries' names lack them), and
    // each one's number in its own step. Both steps number a name once, ignoring case as
    // Order.Names does, so each name of theirs has one number there.
    const auto add = [this](const NameNumbers& names, std::vector<int>& ownOf) {
        for (std::size_t n = 0; n < names.Count(); ++n) {
            const auto number =
                static_cast<std::size_t>(Order.AddName(names.Name(static_cast<int>(n))));
            if (number >= ownOf.size()) {
                ownOf.resize(number + 1, -1);
            }
            ownOf[number] = static_cast<int>(n);
        }
    };
    add(Groups.Names(), RecordOf);
    add(NewElements.Names(), ElementOf);
    RecordOf.resize(Order.Names.Count(), -1);
    ElementOf.resize(Order.Names.Count(), -1);
}

void ShapeReadRows(LoadedDocument& doc, const ShapePlan& plan, MessageSink& sink) {
    // Header rows and new elements are never written, so a table that fills up while they are
    // added loses nothing of the file; the user is told once and the rest is left out.
    try {
        // Each caption is looked up once; the numbers go with the rows through the steps.
        CaptionNumbers captions{&plan.Order.Names, {}};
        captions.OfRow.reserve(kMaxRows);
        for (std::size_t i = 0; i < doc.Table.Count(); ++i) {
            captions.OfRow.push_back(plan.Order.Names.Find(doc.Table.At(i).Caption));
        }
        NormaliseOrder(doc.Table, plan.Order, doc.OrderChanged, captions);
        InsertGroupHeaders(doc.Table, plan.Groups, sink, captions, plan.RecordOf);
        doc.NewElementsAdded =
            Look_for_new_elements(doc.Table, plan.NewElements, sink, &captions, &plan.ElementOf);
    } catch (const TableFullError& e) {
        sink.ShowMessage(e.what());
    }
}

std::unique_ptr<LoadedDocument> LoadParameterFile(const std::string& path,
                                                  const Catalogue& catalogue, Language language,
                                                  MessageSink& sink) {
    const std::string bytes = ReadFileBytes(path);
    CheckParameterBytes(bytes, language);
    return LoadParameterLines(TextLines(bytes), catalogue, language, sink);
}

Text LoadReport(bool newElementsAdded, bool orderChanged, Language language) {
    Text report;
    if (newElementsAdded) {
        report = Say(language, Msg::ReportNewElements);
    }
    if (orderChanged) {
        if (!report.empty()) {
            report += "\r\n";
        }
        report += Say(language, Msg::ReportOrderChanged);
    }
    return report;
}

}  // namespace kt
