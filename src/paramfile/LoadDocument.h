#pragma once
// The table-building part of the open command: read, normalise, group headers, new elements.

#include <memory>
#include <string>

#include "catalogue/Catalogue.h"
#include "paramfile/RowTable.h"

namespace kt {

struct LoadedDocument {
    RowTable Table;
    bool NewElementsAdded = false;
    bool OrderChanged = false;
};

// File name and folder of an open path; the folder ends in its separator, and folder and name
// together are the path. A path that holds "/" ends its folder at the last "/": "\" and ":"
// are characters of names there (a Linux path, a path from a file dialog). Any other path ends
// its folder at the last "\" or ":".
struct OpenPathParts {
    Text FileName;
    Text FolderPath;
};
OpenPathParts SplitOpenPath(const Text& path);

// Reads the file at path into a new table and brings it into shape. Reader messages go to sink.
// Raises InOutError when the file cannot be read and TableFullError when it needs more than
// kMaxRows rows; nothing of an earlier document is touched either way.
std::unique_ptr<LoadedDocument> LoadParameterFile(const std::string& path,
                                                  const Catalogue& catalogue, bool germanUi,
                                                  MessageSink& sink);

// The same on lines already read.
std::unique_ptr<LoadedDocument> LoadParameterLines(const std::vector<Text>& lines,
                                                   const Catalogue& catalogue, bool germanUi,
                                                   MessageSink& sink);

// The closing report of the open command; "" when there is nothing to report.
Text LoadReport(bool newElementsAdded, bool orderChanged, bool germanUi);

}  // namespace kt
