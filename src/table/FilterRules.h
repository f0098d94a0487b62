#pragma once
// The group filter and the search result: which rows of ListView1 FilterView shows.

#include <cstddef>
#include <vector>

#include "paramfile/RowRef.h"
#include "paramfile/RowTable.h"

namespace kt {

enum class FilterKind {
    Full,    // ListView1 with all rows
    Group,   // FilterView with the group named by a FilterBox entry
    Search,  // FilterView with the hits of a search
};

struct FilterMode {
    FilterKind Kind = FilterKind::Full;
    int Index = 0;  // the FilterBox entry for Group, else 0
    bool operator==(const FilterMode&) const = default;
};

// The mode for FilterBox entry index: Full for 0 (or none chosen, index < 0), otherwise Group
// with that index, whatever its position (a search is never chosen through the FilterBox).
FilterMode FilterModeForEntry(int index);

// The mode of a confirmed search.
inline constexpr FilterMode kSearchFilter{FilterKind::Search, 0};

// FilterText for a mode: the FilterBox text lower-cased for Group, the search text
// lower-cased (not trimmed) for Search, "" for Full.
Text FilterTextFor(const FilterMode& mode, const Text& filterBoxText, const Text& searchText);

// The document positions that a filter for filterText (lower case) shows, in order; none for
// an empty list. Group mode (search false): the header row "- " + filterText + " -" (compared
// in lower case) and the rows behind it up to the next caption beginning "-". Search mode:
// each row from position 1 whose caption (lower-cased, header rows excepted) or row source
// (unchanged) contains filterText, under one search heading per group (its header row).
std::vector<ShownPosition> FilterPositions(const RowTable& list, const Text& filterText,
                                           bool search);

}  // namespace kt
