// Round trip over XML files found on this machine: opened without documentation and written
// back, every file the table can hold comes back byte for byte with CR LF line ends. The files
// are written by many different tools, so they exercise the reader on layouts no fixture has.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "RecordingSink.h"
#include "catalogue/Catalogue.h"
#include "cli/BatchMode.h"
#include "paramfile/Reader.h"
#include "paramfile/Writer.h"
#include "platform/Errors.h"
#include "platform/LineReader.h"
#include "platform/Ttunit.h"
#include "table/LoadDocument.h"

using namespace kt;
using namespace kt::test;

namespace {

constexpr std::size_t kMaxFiles = 300;

// The first kMaxFiles ".xml" files under root, sorted by path. Folder links are not followed,
// so a link loop cannot hold the walk up.
std::vector<std::filesystem::path> XmlFilesUnder(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::vector<fs::path> found;
    std::error_code ec;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (it->path().extension() == ".xml" && it->is_regular_file(typeError)) {
            found.push_back(it->path());
        }
    }
    std::sort(found.begin(), found.end());
    if (found.size() > kMaxFiles) {
        found.resize(kMaxFiles);
    }
    return found;
}

// True when the reader drops this line: its first tag opens an element named "filter".
bool IsFilterLine(const Text& line) {
    const std::size_t a = line.find('<');
    const std::size_t b = line.find('>');
    if (a == Text::npos || b == Text::npos || b < a) {
        return false;
    }
    return FieldOf(TagInner(line.substr(a, b - a + 1)), " ", 1) == "filter";
}

bool HasFacesRow(const RowTable& table) {
    for (std::size_t i = 0; i < table.Count(); ++i) {
        if (Contains(LowerAscii(table.At(i).Caption), "faces")) {
            return true;
        }
    }
    return false;
}

Text JoinedWithCrLf(const std::vector<Text>& lines) {
    Text out;
    for (const Text& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

}  // namespace

TEST(RealXmlRoundTrip, FilesOnThisMachineComeBackByteForByte) {
    const std::vector<std::filesystem::path> files = XmlFilesUnder("/usr/share");
    if (files.empty()) {
        GTEST_SKIP() << "no .xml files under /usr/share";
    }
    const Catalogue noDocumentation;
    std::size_t checked = 0;
    std::map<std::string, std::size_t> skipped;
    for (const std::filesystem::path& file : files) {
        std::vector<Text> lines;
        try {
            lines = ReadTextFileLines(file.string());
        } catch (const InOutError&) {
            ++skipped["unreadable"];
            continue;
        }
        if (std::any_of(lines.begin(), lines.end(), IsFilterLine)) {
            ++skipped["filter elements"];
            continue;
        }
        RecordingSink sink;
        std::unique_ptr<LoadedDocument> doc;
        try {
            doc = LoadParameterLines(lines, noDocumentation, Language::German, sink);
        } catch (const TableFullError&) {
            ++skipped["more than 701 rows"];
            continue;
        } catch (const RangeError&) {
            ++skipped["range error (a line or position past 65535)"];
            continue;
        } catch (const OverflowError&) {
            ++skipped["more than 65535 lines"];
            continue;
        }
        if (HasFacesRow(doc->Table)) {
            ++skipped["faces rows"];
            continue;
        }
        // Without documentation only the colour and texture run can move rows.
        if (doc->OrderChanged) {
            ++skipped["colour/texture rows gathered"];
            continue;
        }
        bool facesConverted = false;
        const Text written = WriteRows(doc->Table, facesConverted, sink);
        const Text expected = JoinedWithCrLf(lines);
        if (written != expected) {
            const auto [w, e] =
                std::mismatch(written.begin(), written.end(), expected.begin(), expected.end());
            const std::size_t at = static_cast<std::size_t>(w - written.begin());
            ADD_FAILURE() << file << ": first difference at byte " << at
                          << "\n  written:  " << EscapeField(written.substr(at, 60))
                          << "\n  expected: " << EscapeField(expected.substr(at, 60));
        }
        ++checked;
    }
    std::size_t skippedCount = 0;
    for (const auto& [reason, count] : skipped) {
        skippedCount += count;
    }
    std::cout << "[ RoundTrip] " << files.size() << " files: " << checked << " checked, "
              << skippedCount << " skipped\n";
    for (const auto& [reason, count] : skipped) {
        std::cout << "[ RoundTrip]   skipped, " << reason << ": " << count << "\n";
    }
    RecordProperty("checked", static_cast<int>(checked));
    RecordProperty("skipped", static_cast<int>(skippedCount));
    EXPECT_GT(checked, 0u);
}
