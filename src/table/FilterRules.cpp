#include "table/FilterRules.h"

#include "platform/Ttunit.h"

namespace kt {

namespace {

Row FilterCopy(const Text& caption, const Text& value, const Text& mark, std::size_t position,
               bool checked) {
    Row row;
    row.Caption = caption;
    row.SubItems = {value, mark, DecimalText(static_cast<long long>(position))};
    row.Checked = checked;
    return row;
}

}  // namespace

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

void FillFilterView(const RowTable& list, const Text& filterText, bool search,
                    RowTable& filterView) {
    if (list.Empty()) {
        return;
    }
    filterView.Clear();
    bool member = search;
    Text pendingHeading;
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
            pendingHeading = row.Caption;
        }
        if (search) {
            // Captions are compared in lower case, the row source as it is.
            member = (!isHeader && Contains(c, filterText)) ||
                     Contains(list.GetRowSource(i), filterText);
        }
        if (search && member && !pendingHeading.empty()) {
            filterView.AppendCopy(FilterCopy(pendingHeading, "", "", 0, false));
            pendingHeading.clear();
        }
        if (member) {
            filterView.AppendCopy(FilterCopy(row.Caption, row.Value(), row.Mark(), i, row.Checked));
        }
    }
}

}  // namespace kt
