#pragma once
// The description catalogue read from the developer documentation: element entries
// "<Name>\format{..}description" and group entries "!Gruppe!Title", in documentation order.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "paramfile/RowTable.h"
#include "platform/MessageSink.h"

namespace kt {

struct Catalogue {
    std::array<Text, kMaxRows> DescriptionTable{};
    std::uint16_t DescriptionCount = 0;
    // "<firstelement>Group title;" records, one per group that has an element entry.
    Text GroupStarts;
};

// The designed FilterBox items, kept when no documentation file is found at start.
std::vector<Text> DesignedFilterBoxItems();

// Title of the group whose entries come before the first heading: "Visuelle Darstellung", or
// "visual appearance" in English (item 1 of the group list).
Text FirstGroupTitle(Language language);

// Which documentation file to read for the interface language, and how.
enum class DocumentationMode { None, Latex, Plain };
struct DocumentationChoice {
    std::string Path;
    DocumentationMode Mode = DocumentationMode::None;
};
// "developer.tex" when German and present, else "developer_e.tex" when present (LaTeX),
// else "help.txt" when present (plain), else None. programFolder ends in a separator.
DocumentationChoice ChooseDocumentation(const std::string& programFolder, Language language);

// Loads the documentation for the interface language: replaces the catalogue's entries,
// DescriptionCount and GroupStarts and the filterBoxItems, and returns true. With no file,
// nothing changes and false is returned. Shows "Help überlauf" past 700 entries (the first
// 701 stay). Raises InOutError when the file exists but cannot be read; the file is read whole
// before anything changes, so catalogue and filterBoxItems are then left as they were.
bool LoadDocumentation(const std::string& programFolder, Language language, Catalogue& catalogue,
                       std::vector<Text>& filterBoxItems, MessageSink& sink);

// The loader itself, on lines already read (used by LoadDocumentation and by tests).
// filterBoxItems becomes "keinen Filter aktiv"/"no filter active", the first group's title,
// then one item per "\paragraph" heading. Mode None changes nothing.
void LoadDocumentationLines(const std::vector<Text>& lines, DocumentationMode mode,
                            Language language, Catalogue& catalogue,
                            std::vector<Text>& filterBoxItems, MessageSink& sink);

}  // namespace kt
