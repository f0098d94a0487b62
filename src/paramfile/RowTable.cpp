/*
 * Holds the rows in a vector and their source texts in a fixed array, so a structural change has
 * to be made in both. Inserting, deleting, reinserting and rearranging do that; AppendRow and
 * AppendCopy add only the row, and its slot keeps any earlier text until SetRowSource replaces it.
 * New and reinserted rows draw their ids from one shared counter.
 */
#include "paramfile/RowTable.h"

#include <algorithm>
#include <utility>

#include "platform/Errors.h"
#include "platform/Ttunit.h"

namespace kt {

namespace {
// Lets Value and Mark return a reference when the entry is absent.
const Text kEmpty;

// Row ids are unique for the whole run, so a reference to a row of a closed document can never
// find a row of the next one.
std::uint32_t NextRowId() {
    static std::uint32_t next = 0;
    // The first id is 1, which leaves 0 as the default of a Row without one.
    return ++next;
}

// Moves the item at from to to, shifting the items between by one place: one move per item,
// where std::rotate would swap each of them.
template <class It>
void MoveItem(It items, std::size_t from, std::size_t to) {
    auto moving = std::move(items[from]);
    if (from > to) {
        // Runs from the back because the ranges overlap: moving 3 to 1 turns A B C D into A D B C
        // without overwriting an unread item.
        std::move_backward(items + to, items + from, items + from + 1);
    } else {
        std::move(items + from + 1, items + to + 1, items + from);
    }
    items[to] = std::move(moving);
}
}  // namespace

const Text& Row::Value() const {
    return SubItems.empty() ? kEmpty : SubItems[0];
}

const Text& Row::Mark() const {
    return SubItems.size() < 2 ? kEmpty : SubItems[1];
}

void Row::SetValue(const Text& value) {
    if (SubItems.empty()) {
        SubItems.push_back(value);
    } else {
        SubItems[0] = value;
    }
}

void Row::SetMark(const Text& mark) {
    while (SubItems.size() < 2) {
        SubItems.emplace_back();
    }
    SubItems[1] = mark;
}

void RowTable::ThrowIndexError(std::size_t i) {
    throw RangeError("List index out of bounds (" + DecimalText(static_cast<long long>(i)) + ")");
}

std::optional<std::size_t> RowTable::IndexOfId(std::uint32_t id) const {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].Id == id) {
            return i;
        }
    }
    return std::nullopt;
}

const Text& RowTable::GetRowSource(std::size_t i) const {
    // The limit is the number of slots, not of rows, so a slot behind the last row is accepted.
    if (i >= kMaxRows) {
        throw RangeError();
    }
    return source_[i];
}

void RowTable::SetRowSource(std::size_t i, Text source) {
    if (i >= kMaxRows) {
        throw RangeError();
    }
    source_[i] = std::move(source);
}

void RowTable::AppendRowSource(std::size_t i, std::string_view text) {
    if (i >= kMaxRows) {
        throw RangeError();
    }
    source_[i] += text;
}

void RowTable::CheckFull() const {
    if (rows_.size() >= kMaxRows) {
        throw TableFullError(TableFullMessage());
    }
}

std::size_t RowTable::AppendRow(Text caption, const Text& value, bool checked) {
    CheckFull();
    Row row;
    row.Caption = std::move(caption);
    row.SubItems.push_back(value);
    row.Checked = checked;
    row.Id = NextRowId();
    rows_.push_back(std::move(row));
    return rows_.size() - 1;
}

RowTable RowTable::RowsWithoutSources() const {
    RowTable copy;
    copy.rows_.reserve(kMaxRows);  // the shaping steps fill the table up to its limit
    for (const Row& row : rows_) {
        Row& to = copy.rows_.emplace_back();
        to.Caption = row.Caption;
        to.Checked = row.Checked;
        to.Line = row.Line;
        // Keeping the id lets a row of the copy be found again in the original.
        to.Id = row.Id;
    }
    return copy;
}

std::size_t RowTable::AppendCopy(const Row& row) {
    CheckFull();
    Row copy = row;
    // With the old id, IndexOfId would stop at the first of the two rows.
    copy.Id = NextRowId();
    rows_.push_back(std::move(copy));
    return rows_.size() - 1;
}

std::optional<std::size_t> RowTable::InsertRow(MessageSink& sink, std::size_t index,
                                               const Text& caption, const Text& value,
                                               const Text& source) {
    if (rows_.size() < index) {
        sink.ShowMessage("fataler Fehler!" + DecimalText(static_cast<long long>(index)) + " " +
                         DecimalText(static_cast<long long>(rows_.size())));
        return std::nullopt;
    }
    CheckFull();
    Row row;
    row.Caption = caption;
    row.SubItems.push_back(value);
    row.Checked = Contains(source, "edit=\"yes\"");
    row.Id = NextRowId();
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(index), std::move(row));
    // Goes downwards so each text moves on before its slot is refilled. Three rows and index 1:
    // slot 2 goes to 3, then 1 to 2. source is read only afterwards, so it must not refer to a
    // slot being shifted.
    for (std::size_t p = rows_.size() - 1; p > index; --p) {
        source_[p] = std::move(source_[p - 1]);
    }
    source_[index] = source;
    return index;
}

void RowTable::DeleteRow(std::size_t i) {
    // Called for its range check, before any source moves.
    At(i);
    for (std::size_t p = i; p + 1 < rows_.size(); ++p) {
        source_[p] = std::move(source_[p + 1]);
    }
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(i));
}

void RowTable::ReinsertRow(std::size_t from, std::size_t to) {
    At(from);
    At(to);
    if (from != to) {
        MoveItem(rows_.begin(), from, to);
        MoveItem(source_.begin(), from, to);
    }
    // Renewed even when from equals to, so older references to the row stop matching.
    rows_[to].Id = NextRowId();
}

void RowTable::RenewId(std::size_t i) {
    At(i).Id = NextRowId();
}

void RowTable::Rearrange(const std::vector<std::size_t>& order) {
    std::vector<Row> rows;
    rows.reserve(rows_.size());
    std::vector<Text> sources;
    sources.reserve(order.size());
    for (const std::size_t from : order) {
        // Rows are moved out, so a repeated position would yield an emptied row. Order {2, 0, 1}
        // turns A B C into C A B; ids travel along, so references stay valid.
        rows.push_back(std::move(At(from)));
        sources.push_back(std::move(source_[from]));
    }
    rows_ = std::move(rows);
    std::move(sources.begin(), sources.end(), source_.begin());
}

Text DepthPrefix(int depth) {
    // Depth 10 gives no prefix, while depth 11 already asks for 10 repeats.
    if (depth <= 10) {
        return {};
    }
    return RepeatText("---", static_cast<std::uint16_t>(depth - 1));
}

Said TableFullMessage() {
    return Said{Msg::TableFull, {DecimalText(kMaxRows)}};
}

}  // namespace kt
