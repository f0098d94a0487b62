/*
 * Finds view rows by id instead of by index, so a reference outlives inserts and moves. A filter
 * entry stores a document position and id as they were at Assign, and texts are read from the
 * table on each call. Positions do not follow later inserts, deletes or moves, so Assign must run
 * again after them.
 */
#include "paramfile/RowRef.h"

namespace kt {

void ShownRows::Assign(const RowTable& list, const std::vector<ShownPosition>& positions) {
    rows_.clear();
    rows_.reserve(positions.size());
    for (const ShownPosition& p : positions) {
        const Row& row = list.At(p.Position);
        const bool checked = !p.Heading && row.Checked;
        // SourceChecked takes the document's state even for a heading, as the baseline
        // SourceChanged compares with.
        rows_.push_back(Entry{p, row.Id, checked, row.Checked});
    }
}

std::optional<std::size_t> ShownRows::IndexOf(const RowRef& ref) const {
    if (ref.View != ViewKind::Filter) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].Id == ref.Id && rows_[i].Shown.Heading == ref.Heading) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> ShownRows::IndexOfPosition(std::size_t position) const {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].Shown.Position == position && !rows_[i].Shown.Heading) {
            return i;
        }
    }
    return std::nullopt;
}

Row ShownRows::RowAt(const RowTable& list, std::size_t i) const {
    const Entry& e = At(i);
    const Row& source = list.At(e.Shown.Position);
    Row row;
    row.Caption = source.Caption;
    row.Line = source.Line;
    row.Id = source.Id;
    if (e.Shown.Heading) {
        row.SubItems = {Text(), Text()};
        return row;
    }
    row.SubItems = source.SubItems;
    row.Checked = e.Checked;
    return row;
}

std::vector<std::size_t> ShownRows::SourceChanged(const RowTable& list, std::size_t position) {
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        Entry& e = rows_[i];
        if (e.Shown.Position != position) {
            continue;
        }
        const bool now = list.At(position).Checked;
        // Only a change in the document overrides the view: if the user ticked the view row while
        // the document stayed unchecked, now equals SourceChecked and the tick survives.
        if (!e.Shown.Heading && now != e.SourceChecked) {
            e.Checked = now;
        }
        e.SourceChecked = now;
        changed.push_back(i);
    }
    return changed;
}

std::optional<Row> Views::Find(const RowRef& ref) const {
    const std::optional<std::size_t> i = IndexOf(ref);
    if (!i) {
        return std::nullopt;
    }
    return ref.View == ViewKind::List ? List.At(*i) : Filter.RowAt(List, *i);
}

std::optional<std::size_t> Views::SourcePosition(const RowRef& ref) const {
    // Without this check, a filter reference would still resolve after the view stopped showing
    // its row, because SourcePositionOf searches the document only.
    if (!IndexOf(ref)) {
        return std::nullopt;
    }
    return SourcePositionOf(List, ref);
}

std::optional<std::size_t> SourcePositionOf(const RowTable& list, const RowRef& ref) {
    const std::optional<std::size_t> pos = list.IndexOfId(ref.Id);
    if (!pos) {
        return std::nullopt;
    }
    return ref.Heading ? 0 : *pos;
}

}  // namespace kt
