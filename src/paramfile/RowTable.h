#pragma once
// The rows of a list view and, for ListView1, their row sources. Slot i of the source table
// always belongs to row i; every operation that adds, removes or moves rows keeps it so.
// The table never holds more than kMaxRows rows (the source table has 701 slots).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Errors.h"
#include "platform/MessageSink.h"

namespace kt {

constexpr std::size_t kMaxRows = 701;

// One item of a list view: caption (column "Ed.  Key"), value entries (SubItems[0] is the
// value, column "Wert"; SubItems[1] the row mark "new"/"pos"), the check box, an id that stays with
// the row while it moves and is never given to another row during the run, and the line of the file
// the row began at.
struct Row {
    Text Caption;
    std::vector<Text> SubItems;
    bool Checked = false;
    std::uint16_t Line = 0;  // 1-based; 0 for a row that the program made (header, new element)
    std::uint32_t Id = 0;

    // The value entry, "" when the row has none.
    const Text& Value() const;
    // The row mark (second value entry), "" when absent.
    const Text& Mark() const;
    void SetValue(const Text& value);
    // Sets the second value entry, adding an empty value first when needed.
    void SetMark(const Text& mark);
    bool HasMark(const Text& mark) const { return SubItems.size() >= 2 && SubItems[1] == mark; }
};

class RowTable {
  public:
    std::size_t Count() const { return rows_.size(); }
    bool Empty() const { return rows_.empty(); }

    // Row at position i; raises RangeError outside the table.
    Row& At(std::size_t i) {
        if (i >= rows_.size()) {
            ThrowIndexError(i);
        }
        return rows_[i];
    }
    const Row& At(std::size_t i) const { return const_cast<RowTable*>(this)->At(i); }

    // Position of the row with this id, or none when it is no longer in the table.
    std::optional<std::size_t> IndexOfId(std::uint32_t id) const;

    // The row source in slot i (raises RangeError for a slot above 700).
    const Text& GetRowSource(std::size_t i) const;
    void SetRowSource(std::size_t i, Text source);
    // Appends text to the row source in slot i, in place (RangeError for a slot above 700).
    void AppendRowSource(std::size_t i, std::string_view text);

    // Appends a row with the given texts (no row source change); raises TableFullError when
    // the table already holds kMaxRows rows. Returns its position.
    std::size_t AppendRow(Text caption, const Text& value, bool checked);

    // Inserts a row at index (index == Count() appends): caption, value as first value entry,
    // check box set when source contains edit="yes"; row sources behind it move up one slot.
    // An index beyond the end shows "fataler Fehler!<index> <count>" and returns none.
    // Raises TableFullError when the table is full.
    std::optional<std::size_t> InsertRow(MessageSink& sink, std::size_t index, const Text& caption,
                                         const Text& value, const Text& source);

    // Removes row i; the row sources behind it move down one slot.
    void DeleteRow(std::size_t i);

    // Takes row from out and puts it back at position to (counted after the removal), with its
    // row source, as DeleteRow followed by an insertion would: the rows and sources between
    // move by one, those outside stay, and the row gets a new id like every inserted row.
    // RangeError when from or to is not a row.
    void ReinsertRow(std::size_t from, std::size_t to);

    // Gives row i a new id, as moving it with ReinsertRow does. RangeError when i is not a row.
    void RenewId(std::size_t i);

    // Puts the rows and their row sources in a new order at once: the row at position order[i]
    // goes to position i. order holds every position of the table exactly once.
    void Rearrange(const std::vector<std::size_t>& order);

    // Room for n rows without growing (a reading knows its line count).
    void Reserve(std::size_t n) { rows_.reserve(n); }

    // Removes all rows; the source slots keep their text (nothing reads it).
    void Clear() { rows_.clear(); }

    // A copy of the rows (captions, check boxes, ids, lines) without value entries and with
    // every row source empty, for work that looks at the captions only (the shaping steps).
    RowTable RowsWithoutSources() const;

    // Adds a copy of a row (with a fresh id) at the end.
    std::size_t AppendCopy(const Row& row);

  private:
    void CheckFull() const;
    [[noreturn]] static void ThrowIndexError(std::size_t i);

    std::vector<Row> rows_;
    std::array<Text, kMaxRows> source_{};
};

// Caption prefix for the nesting depth: "" up to 10, else RepeatText("---", depth - 1).
Text DepthPrefix(int depth);

// The message shown when a table would need more than kMaxRows rows.
Said TableFullMessage();

}  // namespace kt
