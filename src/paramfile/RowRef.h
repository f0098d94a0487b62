#pragma once
// A reference to a row of one of the two list views that stays with the row while rows are
// inserted or moved, and finds nothing once the row is gone (as the list item it stands for).

#include <cstdint>
#include <optional>
#include <vector>

#include "paramfile/RowTable.h"

namespace kt {

enum class ViewKind { List, Filter };  // ListView1, FilterView

// A ListView1 row by its id; a FilterView row by the id of the document row it shows and
// whether it shows it as the heading of a search's hits.
struct RowRef {
    ViewKind View = ViewKind::List;
    std::uint32_t Id = 0;
    bool Heading = false;
    bool operator==(const RowRef&) const = default;
};

// A document row that a filtered view shows: an element (a member of the group or a hit of
// the search), or a group header row standing as the heading of a search's hits.
struct ShownPosition {
    std::size_t Position = 0;
    bool Heading = false;
    bool operator==(const ShownPosition&) const = default;
};

// The rows of FilterView: document positions, not copies. Each row has its own check box,
// which a click in the view may leave different from the document row's; a heading shows
// only the caption of its header row.
class ShownRows {
  public:
    struct Entry {
        ShownPosition Shown;
        std::uint32_t Id = 0;        // the id of the document row at Shown.Position
        bool Checked = false;        // the view row's check box
        bool SourceChecked = false;  // the document row's check box when last looked at
    };

    // Shows positions of list; each check box starts as its document row's (cleared for a
    // heading).
    void Assign(const RowTable& list, const std::vector<ShownPosition>& positions);
    void Clear() { rows_.clear(); }

    std::size_t Count() const { return rows_.size(); }
    bool Empty() const { return rows_.empty(); }
    const Entry& At(std::size_t i) const { return rows_.at(i); }

    // The reference to view row i.
    RowRef RefAt(std::size_t i) const { return {ViewKind::Filter, At(i).Id, At(i).Shown.Heading}; }
    // The view row that ref stands for; none when the view does not show it.
    std::optional<std::size_t> IndexOf(const RowRef& ref) const;
    // The first view row that shows the document row at position as an element.
    std::optional<std::size_t> IndexOfPosition(std::size_t position) const;

    // View row i as it is shown: the document row with the view's check box, or for a heading
    // the header's caption without value, mark or check.
    Row RowAt(const RowTable& list, std::size_t i) const;

    void SetChecked(std::size_t i, bool checked) { rows_.at(i).Checked = checked; }
    // The document row at position changed: a view row showing it takes over a check box
    // that changed there. Returns the view rows that show the position.
    std::vector<std::size_t> SourceChanged(const RowTable& list, std::size_t position);

  private:
    std::vector<Entry> rows_;
};

// The two list views.
struct Views {
    const RowTable& List;     // ListView1, with row sources (changed through the document only)
    const ShownRows& Filter;  // FilterView

    // The row's position in its own view; none when the row is no longer there.
    std::optional<std::size_t> IndexOf(const RowRef& ref) const {
        return ref.View == ViewKind::List ? List.IndexOfId(ref.Id) : Filter.IndexOf(ref);
    }
    // The reference to row i of a view.
    RowRef RefAt(ViewKind view, std::size_t i) const {
        return view == ViewKind::List ? RowRef{view, List.At(i).Id} : Filter.RefAt(i);
    }
    // The row as its view shows it; none when it is no longer there.
    std::optional<Row> Find(const RowRef& ref) const;
    // The ListView1 position whose source the row stands for: its own position for a
    // ListView1 row, the position it shows for a FilterView row. None when it cannot be found.
    std::optional<std::size_t> SourcePosition(const RowRef& ref) const;
};

// The document position whose source the row that ref names stands for: the position of the
// document row with its id (position 0 for a search heading, as its header is no element).
// None when that row is gone.
std::optional<std::size_t> SourcePositionOf(const RowTable& list, const RowRef& ref);

}  // namespace kt
