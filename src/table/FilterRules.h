#pragma once
// The group filter and the search result: which rows of ListView1 FilterView shows.

#include <cstddef>
#include <vector>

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

// A document row that a filtered view shows: an element (a member of the group or a hit of
// the search), or a group header row standing as the heading of a search's hits.
struct ShownPosition {
    std::size_t Position = 0;
    bool Heading = false;
    bool operator==(const ShownPosition&) const = default;
};

// The document positions that a filter shows, in order (the membership rules of
// FillFilterView below); none for an empty list.
std::vector<ShownPosition> FilterPositions(const RowTable& list, const Text& filterText,
                                           bool search);

// Refills filterView from list for filterText (lower case): a copy of each row that
// FilterPositions names. Nothing happens when list is
// empty. Group mode (search false): the header row "- " + filterText + " -" (compared in
// lower case) and the rows behind it up to the next caption beginning "-". Search mode: each
// row from position 1 whose caption (lower-cased, header rows excepted) or row source
// (unchanged) contains filterText, under one search heading per group (a copy of the header
// row with empty value and mark, source position "0", check box cleared). Each copy has three
// value entries: value, row mark or "", its ListView1 position in decimal. Busy and the choice
// of FilterBox entry 0 for a search are the caller's.
void FillFilterView(const RowTable& list, const Text& filterText, bool search,
                    RowTable& filterView);

}  // namespace kt
