#pragma once
// The table-building part of the open command: read, normalise, group headers, new elements.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/Catalogue.h"
#include "catalogue/NewElements.h"
#include "paramfile/Reader.h"
#include "paramfile/RowTable.h"
#include "platform/Messages.h"
#include "table/Normalise.h"

namespace kt {

struct LoadedDocument {
    RowTable Table;
    bool NewElementsAdded = false;
    bool OrderChanged = false;
};

// File name and folder of an open path; the folder ends in its separator, and folder and name
// together are the path. A path that holds "/" ends its folder at the last "/": "\" and ":"
// are characters of names there (a Linux path, a path from a file dialog). On Windows any other
// path ends its folder at the last "\" or ":"; elsewhere only "/" separates folders.
struct OpenPathParts {
    Text FileName;
    Text FolderPath;
};
OpenPathParts SplitOpenPath(const Text& path);

// Refuses file bytes that the reader would damage when the file is saved again: UTF-16 text (a
// byte-order mark FF FE or FE FF, or NUL in nearly every second byte), which would be written
// back undecodable, and text after a byte 26, which ends the file for the reader and would be
// lost. A byte 26 followed only by line ends and further bytes 26 is accepted. A CR followed
// by text rather than by an LF (the line ends of an old Mac file) is refused as well: the reader
// drops it and would join the lines around it; CRs before a line end are harmless. Raises
// InOutError with the reason in the interface language (German when language).
void CheckParameterBytes(std::string_view bytes, Language language);

// What CheckParameterBytes refuses, as a value: the line it is about (1 for UTF-16) and the
// reason in language; none when the bytes are accepted.
struct BytesRefusal {
    std::uint32_t Line = 1;
    Text Reason;
};
std::optional<BytesRefusal> RefusedBytes(std::string_view bytes, Language language);

// Reads the file at path into a new table and brings it into shape. Reader messages go to sink.
// Raises InOutError when the file cannot be read or is refused by CheckParameterBytes, and
// TableFullError when it needs more than kMaxRows rows; nothing of an earlier document is
// touched either way.
std::unique_ptr<LoadedDocument> LoadParameterFile(const std::string& path,
                                                  const Catalogue& catalogue, Language language,
                                                  MessageSink& sink);

// The open command's reading: the lines into table, in file order (see ReadRows). Raises
// TableFullError with the open command's refusal when the file needs more than kMaxRows rows.
void ReadParameterRows(const std::vector<Text>& lines, RowTable& table, MessageSink& sink,
                       ReadObserver* observer = nullptr, Language language = Language::German);
void ReadParameterRows(const TextLines& lines, RowTable& table, MessageSink& sink,
                       ReadObserver* observer = nullptr, Language language = Language::German);

// The open command's steps after the reading, on doc.Table: documentation order, group header
// rows, the missing documented elements (setting the flags). A table that fills up meanwhile
// loses nothing of the file (header rows and new elements are never written): the user is told
// once and the rest is left out.
void ShapeReadRows(LoadedDocument& doc, const Catalogue& catalogue, Language language,
                   MessageSink& sink);

// What the steps after the reading take from a catalogue in one language, worked out once for
// all the files that a run brings into shape. Holds a reference to the catalogue, which must
// outlive it and stay unchanged.
struct ShapePlan {
    ShapePlan(const Catalogue& catalogue, Language language);

    // True when the plan was made of this catalogue object in this language (its owner makes a
    // new plan whenever the catalogue's content changes).
    bool IsFor(const Catalogue& catalogue, Language language) const {
        return &catalogue == Source && language == Lang;
    }

    const Catalogue* Source;
    Language Lang;
    // Order.Names numbers every name that one of the steps looks a caption up by; a row's
    // caption is looked up there once, and its number gives the other steps' numbers.
    OrderPlan Order;
    GroupHeaderPlan Groups;
    NewElementPlan NewElements;
    std::vector<int> RecordOf;   // by number in Order.Names: the number among Groups' records
    std::vector<int> ElementOf;  // by number in Order.Names: the number among NewElements' names
};

// ShapeReadRows with the plan of its catalogue and language.
void ShapeReadRows(LoadedDocument& doc, const ShapePlan& plan, MessageSink& sink);

// LoadParameterLines with the plan of its catalogue and language.
std::unique_ptr<LoadedDocument> LoadParameterLines(const TextLines& lines, const ShapePlan& plan,
                                                   MessageSink& sink);
std::unique_ptr<LoadedDocument> LoadParameterLines(const std::vector<Text>& lines,
                                                   const ShapePlan& plan, MessageSink& sink);

// The same on lines already read.
std::unique_ptr<LoadedDocument> LoadParameterLines(const std::vector<Text>& lines,
                                                   const Catalogue& catalogue, Language language,
                                                   MessageSink& sink);
std::unique_ptr<LoadedDocument> LoadParameterLines(const TextLines& lines,
                                                   const Catalogue& catalogue, Language language,
                                                   MessageSink& sink);

// The closing report of the open command; "" when there is nothing to report.
Text LoadReport(bool newElementsAdded, bool orderChanged, Language language);

}  // namespace kt
