#include "table/FilterRules.h"

#include <optional>

#include "platform/Ttunit.h"

namespace kt {

FilterMode FilterModeForEntry(int index) {
    // Every FilterBox entry names a group, whatever its position: the search has a mode of its
    // own, so a documentation with 99 or more groups cannot turn a group into a search.
    if (index <= 0) {
        return {FilterKind::Full, 0};
    }
    return {FilterKind::Group, index};
}

Text FilterTextFor(const FilterMode& mode, const Text& filterBoxText, const Text& searchText) {
    switch (mode.Kind) {
        case FilterKind::Group:
            return LowerAscii(filterBoxText);
        case FilterKind::Search:
            return LowerAscii(searchText);
        case FilterKind::Full:
            break;
    }
    return {};
}

std::vector<ShownPosition> FilterPositions(const RowTable& list, const Text& filterText,
                                           bool search) {
    std::vector<ShownPosition> shown;
    bool member = search;
    std::optional<std::size_t> pendingHeading;
    const Text header = "- " + filterText + " -";
    // Position 0, the XML declaration, is never shown.
    for (std::size_t i = 1; i < list.Count(); ++i) {
        const Row& row = list.At(i);
        if (member && !search && StartsWith(row.Caption, "-")) {
            break;  // the group has ended
        }
        const Text c = LowerAscii(row.Caption);
        if (!member) {
            member = c == header;
        }
        const bool isHeader = StartsWith(c, "- ");
        if (isHeader) {
            pendingHeading = i;
        }
        if (search) {
            // Captions are compared in lower case, the row source as it is.
            member = (!isHeader && Contains(c, filterText)) ||
                     Contains(list.GetRowSource(i), filterText);
        }
        if (search && member && pendingHeading) {
            shown.push_back(ShownPosition{*pendingHeading, true});
            pendingHeading.reset();
        }
        if (member) {
            shown.push_back(ShownPosition{i, false});
        }
    }
    return shown;
}

}  // namespace kt
