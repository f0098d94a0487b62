#pragma once
// The rows of a list view and, for ListView1, their row sources. Slot i of the source table
// always belongs to row i; every operation that adds, removes or moves rows keeps it so.
// The table never holds more than kMaxRows rows (the source table has 701 slots).

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Errors.h"
#include "platform/MessageSink.h"

namespace kt {

constexpr std::size_t kMaxRows = 701;

// The value entries of a row: none, the value, or the value and the row mark. Kept inside the
// row, since every row has one or two short entries and a table has hundreds of rows. Reads
// like the vector it stands for; a third entry raises RangeError.
class SubItemList {
  public:
    using value_type = Text;
    using iterator = Text*;
    using const_iterator = const Text*;

    SubItemList() = default;
    SubItemList(std::initializer_list<Text> items);
    explicit SubItemList(const std::vector<Text>& items);
    SubItemList& operator=(std::initializer_list<Text> items);
    SubItemList& operator=(const std::vector<Text>& items);

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Text& operator[](std::size_t i) { return items_[i]; }
    const Text& operator[](std::size_t i) const { return items_[i]; }
    Text& at(std::size_t i);
    const Text& at(std::size_t i) const { return const_cast<SubItemList*>(this)->at(i); }
    Text* begin() { return items_.data(); }
    Text* end() { return items_.data() + size_; }
    const Text* begin() const { return items_.data(); }
    const Text* end() const { return items_.data() + size_; }

    void push_back(Text item);
    Text& emplace_back();
    void pop_back();
    void resize(std::size_t n);
    void clear() { resize(0); }

    std::vector<Text> ToVector() const { return std::vector<Text>(begin(), end()); }
    bool operator==(const SubItemList& other) const;
    bool operator==(const std::vector<Text>& other) const;

  private:
    static constexpr std::size_t kCapacity = 2;
    std::array<Text, kCapacity> items_{};
    std::uint8_t size_ = 0;
};

// One item of a list view: caption (column "Ed.  Key"), value entries (SubItems[0] is the
// value, column "Wert"; SubItems[1] the row mark "new"/"pos"), the check box, an id that stays with
// the row while it moves and is never given to another row during the run, and the line of the file
// the row began at.
struct Row {
    Text Caption;
    SubItemList SubItems;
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
    RowTable() = default;
    // A copy holds its rows in their order (cheaper to walk than the order of their making).
    RowTable(const RowTable& other);
    RowTable& operator=(const RowTable& other);
    RowTable(RowTable&&) = default;
    RowTable& operator=(RowTable&&) = default;
    ~RowTable() = default;

    std::size_t Count() const { return order_.size(); }
    bool Empty() const { return order_.empty(); }

    // Row at position i; raises RangeError outside the table.
    Row& At(std::size_t i) {
        if (i >= order_.size()) {
            ThrowIndexError(i);
        }
        return rows_[order_[i]];
    }
    const Row& At(std::size_t i) const { return const_cast<RowTable*>(this)->At(i); }

    // Position of the row with this id, or none when it is no longer in the table.
    std::optional<std::size_t> IndexOfId(std::uint32_t id) const;

    // The row source in slot i (raises RangeError for a slot above 700). The view holds until
    // the next change of a row source or of the rows.
    std::string_view GetRowSource(std::size_t i) const;
    void SetRowSource(std::size_t i, std::string_view source);
    // Appends text to the row source in slot i (RangeError for a slot above 700).
    void AppendRowSource(std::size_t i, std::string_view text);

    // Appends a row with the given texts (no row source change); raises TableFullError when
    // the table already holds kMaxRows rows. Returns its position.
    std::size_t AppendRow(Text caption, std::string_view value, bool checked);

    // Inserts a row at index (index == Count() appends): caption, value as first value entry,
    // check box set when source contains edit="yes"; row sources behind it move up one slot.
    // An index beyond the end shows "fataler Fehler!<index> <count>" and returns none.
    // Raises TableFullError when the table is full.
    std::optional<std::size_t> InsertRow(MessageSink& sink, std::size_t index, const Text& caption,
                                         const Text& value, std::string_view source);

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

    // Room for n rows and sourceBytes bytes of row sources without growing (a reading knows
    // its line count and size).
    void Reserve(std::size_t n, std::size_t sourceBytes = 0) {
        rows_.reserve(n);
        order_.reserve(n);
        source_.reserve(n);
        sourceText_.reserve(sourceBytes);
    }

    // Removes all rows and empties every row source.
    void Clear();

    // A copy of the rows (captions, check boxes, ids, lines) without value entries and with
    // every row source empty, for work that looks at the captions only (the shaping steps).
    RowTable RowsWithoutSources() const;

    // Adds a copy of a row (with a fresh id) at the end.
    std::size_t AppendCopy(const Row& row);

  private:
    // Where a row source stands in sourceText_.
    struct SourceSpan {
        std::size_t Start = 0;
        std::size_t Size = 0;
    };

    void CheckFull() const;
    [[noreturn]] static void ThrowIndexError(std::size_t i);
    static void CheckSlot(std::size_t i);
    // True when text is a view into the row sources, which a change may move.
    bool Holds(std::string_view text) const;
    // Gives up span's place in sourceText_, and packs the text when most of it is given up.
    void Release(SourceSpan& span);
    // A new empty row in rows_ (where a removed row was, or at the end), with a source slot
    // for the position it is going to take at the end of the table. Returns its place.
    std::uint32_t NewPlace();

    // The rows stay where they were made; order_ says which stands at each position, so that
    // putting a row in or moving one shifts numbers, not rows.
    std::vector<Row> rows_;
    std::vector<std::uint32_t> order_;
    std::vector<std::uint32_t> free_;  // places in rows_ that removed rows left
    // Slot i's span, the slots made up to i first (a slot not made yet is empty).
    SourceSpan& Slot(std::size_t i);

    // The row sources one after another in one text, so that a reading makes no text per row;
    // a changed source is written anew at the end and the place it had is given up. There is a
    // span for every row (and for any slot above them that was given a source).
    std::vector<SourceSpan> source_;
    Text sourceText_;
    std::size_t givenUp_ = 0;  // bytes of sourceText_ that no span holds
};

// Caption prefix for the nesting depth: "" up to 10, else RepeatText("---", depth - 1).
Text DepthPrefix(int depth);

// The message shown when a table would need more than kMaxRows rows.
Said TableFullMessage();

}  // namespace kt
