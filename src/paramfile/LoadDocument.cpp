/*
 * Turns the lines of a parameter file into a new row table, and supplies the path split and
 * closing report that go with opening it. Reading comes first and must succeed; reordering, group
 * headers and new elements then work on the same table. Two flags kept beside the table carry what
 * changed into the report text.
 */
#include "paramfile/LoadDocument.h"

#include "catalogue/NewElements.h"
#include "paramfile/Normalise.h"
#include "paramfile/Reader.h"
#include "platform/Errors.h"
#include "platform/LineReader.h"
#include "platform/Ttunit.h"

namespace kt {

OpenPathParts SplitOpenPath(const Text& path) {
    // "C:\data\a.txt" cuts at index 7, giving "a.txt" and "C:\data\"; "C:a.txt" gives "a.txt" and
    // "C:".
    const std::size_t cut = Contains(path, "/") ? path.rfind('/') : path.find_last_of("\\:");
    if (cut == Text::npos) {
        return {path, Text()};
    }
    return {path.substr(cut + 1), path.substr(0, cut + 1)};
}

std::unique_ptr<LoadedDocument> LoadParameterLines(const std::vector<Text>& lines,
                                                   const Catalogue& catalogue, bool germanUi,
                                                   MessageSink& sink) {
    auto doc = std::make_unique<LoadedDocument>();
    try {
        ReadRows(lines, doc->Table, sink);
    } catch (const TableFullError&) {
        throw TableFullError(
            "Die Datei braucht mehr als 701 Zeilen und wird nicht ge\xF6"
            "ffnet (sie k\xF6nnte sonst nur unvollst\xE4ndig gespeichert werden).");
    }
    // Header rows and new elements are never written, so a table that fills up while they are
    // added loses nothing of the file; the user is told once and the rest is left out.
    try {
        // Reordering runs before the headers go in, because it holds rows 0 to 3 fixed by index
        // and a header inserted among them would shift that boundary.
        NormaliseOrder(doc->Table, catalogue, doc->OrderChanged, sink);
        InsertGroupHeaders(doc->Table, catalogue, sink);
        doc->NewElementsAdded = Look_for_new_elements(doc->Table, catalogue, germanUi, sink);
    } catch (const TableFullError& e) {
        // The steps after the throw are skipped, but an OrderChanged already set through its
        // reference stays set.
        sink.ShowMessage(e.what());
    }
    return doc;
}

std::unique_ptr<LoadedDocument> LoadParameterFile(const std::string& path,
                                                  const Catalogue& catalogue, bool germanUi,
                                                  MessageSink& sink) {
    return LoadParameterLines(ReadTextFileLines(path), catalogue, germanUi, sink);
}

Text LoadReport(bool newElementsAdded, bool orderChanged, bool germanUi) {
    Text report;
    if (newElementsAdded) {
        report = germanUi ? "Neue Elemente hinzugef\xFCgt (rot)" : "new elements were added (red)";
    }
    if (orderChanged) {
        // The line break is needed only when both reports apply.
        if (!report.empty()) {
            report += "\r\n";
        }
        report +=
            germanUi ? "Elementreihenfolge ge\xE4ndert (gr\xFCn)" : "elementorder changed (green)";
    }
    return report;
}

}  // namespace kt
