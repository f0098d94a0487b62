#pragma once
// A reference to a row of one of the two list views that stays with the row while rows are
// inserted or moved, and finds nothing once the row is gone (as the list item it stands for).

#include <cstdint>
#include <optional>

#include "paramfile/RowTable.h"

namespace kt {

enum class ViewKind { List, Filter };  // ListView1, FilterView

struct RowRef {
    ViewKind View = ViewKind::List;
    std::uint32_t Id = 0;
    bool operator==(const RowRef&) const = default;
};

// The two tables behind the list views.
struct Views {
    const RowTable& List;  // ListView1, with row sources (changed through the document only)
    RowTable& Filter;      // FilterView (SubItems[2] is the source position)

    const RowTable& TableOf(const RowRef& ref) const {
        return ref.View == ViewKind::List ? List : Filter;
    }
    // The row's position in its own view; none when the row is no longer there.
    std::optional<std::size_t> IndexOf(const RowRef& ref) const {
        return TableOf(ref).IndexOfId(ref.Id);
    }
    const Row* Find(const RowRef& ref) const {
        const auto i = IndexOf(ref);
        return i ? &TableOf(ref).At(*i) : nullptr;
    }
    // The ListView1 position whose source the row stands for: its own position for a
    // ListView1 row, its source position for a FilterView row. None when it cannot be found.
    std::optional<std::size_t> SourcePosition(const RowRef& ref) const;
};

}  // namespace kt
