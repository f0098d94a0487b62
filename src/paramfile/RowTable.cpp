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

SubItemList::SubItemList(std::initializer_list<Text> items) {
    *this = items;
}

SubItemList::SubItemList(const std::vector<Text>& items) {
    *this = items;
}

SubItemList& SubItemList::operator=(std::initializer_list<Text> items) {
    resize(0);
    for (const Text& item : items) {
        push_back(item);
    }
    return *this;
}

SubItemList& SubItemList::operator=(const std::vector<Text>& items) {
    resize(0);
    for (const Text& item : items) {
        push_back(item);
    }
    return *this;
}

Text& SubItemList::at(std::size_t i) {
    if (i >= size_) {
        throw RangeError("List index out of bounds (" + DecimalText(static_cast<long long>(i)) +
                         ")");
    }
    return items_[i];
}

void SubItemList::push_back(Text item) {
    emplace_back() = std::move(item);
}

Text& SubItemList::emplace_back() {
    if (size_ == kCapacity) {
        throw RangeError("List index out of bounds (" + DecimalText(kCapacity) + ")");
    }
    return items_[size_++];
}

void SubItemList::pop_back() {
    if (size_ > 0) {
        items_[--size_].clear();
    }
}

void SubItemList::resize(std::size_t n) {
    if (n > kCapacity) {
        throw RangeError("List index out of bounds (" + DecimalText(static_cast<long long>(n)) +
                         ")");
    }
    // Entries past the end stay empty, so that a grown list shows empty entries.
    for (std::size_t i = n; i < size_; ++i) {
        items_[i].clear();
    }
    size_ = static_cast<std::uint8_t>(n);
}

bool SubItemList::operator==(const SubItemList& other) const {
    return std::equal(begin(), end(), other.begin(), other.end());
}

bool SubItemList::operator==(const std::vector<Text>& other) const {
    return std::equal(begin(), end(), other.begin(), other.end());
}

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
    for (std::size_t i = 0; i < order_.size(); ++i) {
        if (rows_[order_[i]].Id == id) {
            return i;
        }
    }
    return std::nullopt;
}

void RowTable::CheckSlot(std::size_t i) {
    if (i >= kMaxRows) {
        throw RangeError();
    }
}

RowTable::SourceSpan& RowTable::Slot(std::size_t i) {
    CheckSlot(i);
    if (i >= source_.size()) {
        source_.resize(i + 1);
    }
    return source_[i];
}

std::string_view RowTable::GetRowSource(std::size_t i) const {
    CheckSlot(i);
    if (i >= source_.size()) {
        return {};
    }
    const SourceSpan& span = source_[i];
    return std::string_view(sourceText_).substr(span.Start, span.Size);
}

void RowTable::Release(SourceSpan& span) {
    givenUp_ += span.Size;
    span = SourceSpan{};
    // Packed when more is given up than held, and it is worth a pass: edits never let the text
    // grow past about twice the sources.
    constexpr std::size_t kWorthPacking = 4096;
    if (givenUp_ < kWorthPacking || 2 * givenUp_ < sourceText_.size()) {
        return;
    }
    Text packed;
    packed.reserve(sourceText_.size() - givenUp_);
    for (SourceSpan& s : source_) {
        if (s.Size > 0) {
            const std::size_t start = packed.size();
            packed.append(sourceText_, s.Start, s.Size);
            s.Start = start;
        }
    }
    sourceText_ = std::move(packed);
    givenUp_ = 0;
}

bool RowTable::Holds(std::string_view text) const {
    const char* buffer = sourceText_.data();
    return text.data() >= buffer && text.data() < buffer + sourceText_.size();
}

void RowTable::SetRowSource(std::size_t i, std::string_view source) {
    CheckSlot(i);
    if (Holds(source)) {
        // A view into the sources themselves, which the writing may move.
        SetRowSource(i, Text(source));
        return;
    }
    SourceSpan& span = Slot(i);
    Release(span);
    if (source.empty()) {
        return;
    }
    span = SourceSpan{sourceText_.size(), source.size()};
    sourceText_.append(source);
}

void RowTable::AppendRowSource(std::size_t i, std::string_view text) {
    CheckSlot(i);
    if (text.empty()) {
        return;
    }
    if (Holds(text)) {
        AppendRowSource(i, Text(text));
        return;
    }
    SourceSpan& span = Slot(i);
    if (span.Size == 0 || span.Start + span.Size != sourceText_.size()) {
        // Not at the end: the source moves there first.
        const SourceSpan old = span;
        const std::size_t start = sourceText_.size();
        sourceText_.append(sourceText_, old.Start, old.Size);
        givenUp_ += old.Size;
        span = SourceSpan{start, old.Size};
    }
    sourceText_.append(text);
    span.Size += text.size();
}

void RowTable::Clear() {
    rows_.clear();
    order_.clear();
    free_.clear();
    source_.clear();
    sourceText_.clear();
    givenUp_ = 0;
}

void RowTable::CheckFull() const {
    if (order_.size() >= kMaxRows) {
        throw TableFullError(TableFullMessage());
    }
}

std::uint32_t RowTable::NewPlace() {
    if (source_.size() <= order_.size()) {
        source_.emplace_back();
    }
    if (!free_.empty()) {
        const std::uint32_t place = free_.back();
        free_.pop_back();
        rows_[place] = Row{};
        return place;
    }
    rows_.emplace_back();
    return static_cast<std::uint32_t>(rows_.size() - 1);
}

std::size_t RowTable::AppendRow(Text caption, std::string_view value, bool checked) {
    CheckFull();
    const std::uint32_t place = NewPlace();
    Row& row = rows_[place];
    row.Caption = std::move(caption);
    row.SubItems.emplace_back() = value;
    row.Checked = checked;
    row.Id = NextRowId();
    order_.push_back(place);
    return order_.size() - 1;
}

RowTable RowTable::RowsWithoutSources() const {
    RowTable copy;
    copy.rows_.reserve(kMaxRows);  // the shaping steps fill the table up to its limit
    copy.order_.reserve(kMaxRows);
    for (const std::uint32_t place : order_) {
        const Row& row = rows_[place];
        Row& to = copy.rows_.emplace_back();
        to.Caption = row.Caption;
        to.Checked = row.Checked;
        to.Line = row.Line;
        to.Id = row.Id;
        copy.order_.push_back(static_cast<std::uint32_t>(copy.rows_.size() - 1));
    }
    copy.source_.resize(order_.size());
    return copy;
}

std::size_t RowTable::AppendCopy(const Row& row) {
    CheckFull();
    Row copy = row;  // row may be one of this table's, which making a place can move
    copy.Id = NextRowId();
    const std::uint32_t place = NewPlace();
    rows_[place] = std::move(copy);
    order_.push_back(place);
    return order_.size() - 1;
}

std::optional<std::size_t> RowTable::InsertRow(MessageSink& sink, std::size_t index,
                                               const Text& caption, const Text& value,
                                               std::string_view source) {
    if (order_.size() < index) {
        sink.ShowMessage("fataler Fehler!" + DecimalText(static_cast<long long>(index)) + " " +
                         DecimalText(static_cast<long long>(order_.size())));
        return std::nullopt;
    }
    CheckFull();
    if (Holds(source)) {
        return InsertRow(sink, index, caption, value, Text(source));
    }
    const std::uint32_t place = NewPlace();
    Row& row = rows_[place];
    row.Caption = caption;
    row.SubItems.emplace_back() = value;
    row.Checked = Contains(source, "edit=\"yes\"");
    row.Id = NextRowId();
    const auto at = static_cast<std::ptrdiff_t>(index);
    order_.insert(order_.begin() + at, place);
    // The last slot's source is overwritten by the shift (it belongs to no row).
    const auto count = static_cast<std::ptrdiff_t>(order_.size());
    Release(Slot(order_.size() - 1));
    std::move_backward(source_.begin() + at, source_.begin() + count - 1, source_.begin() + count);
    source_[index] = SourceSpan{};
    SetRowSource(index, source);
    return index;
}

void RowTable::DeleteRow(std::size_t i) {
    At(i);
    Release(source_[i]);
    const auto at = static_cast<std::ptrdiff_t>(i);
    const auto count = static_cast<std::ptrdiff_t>(order_.size());
    std::move(source_.begin() + at + 1, source_.begin() + count, source_.begin() + at);
    source_[order_.size() - 1] = SourceSpan{};
    rows_[order_[i]] = Row{};
    free_.push_back(order_[i]);
    order_.erase(order_.begin() + at);
}

void RowTable::ReinsertRow(std::size_t from, std::size_t to) {
    At(from);
    At(to);
    if (from != to) {
        MoveItem(order_.begin(), from, to);
        MoveItem(source_.begin(), from, to);
    }
    At(to).Id = NextRowId();
}

void RowTable::RenewId(std::size_t i) {
    At(i).Id = NextRowId();
}

void RowTable::Rearrange(const std::vector<std::size_t>& order) {
    std::vector<std::uint32_t> places(order.size());
    std::vector<SourceSpan> sources(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        At(order[i]);
        places[i] = order_[order[i]];
        sources[i] = source_[order[i]];
    }
    order_ = std::move(places);
    std::copy(sources.begin(), sources.begin() + static_cast<std::ptrdiff_t>(order.size()),
              source_.begin());
}

RowTable::RowTable(const RowTable& other)
    : order_(other.order_.size()),
      source_(other.source_),
      sourceText_(other.sourceText_),
      givenUp_(other.givenUp_) {
    rows_.reserve(other.rows_.capacity());
    for (std::size_t i = 0; i < other.order_.size(); ++i) {
        rows_.push_back(other.rows_[other.order_[i]]);
        order_[i] = static_cast<std::uint32_t>(i);
    }
}

RowTable& RowTable::operator=(const RowTable& other) {
    if (this != &other) {
        RowTable copy(other);
        *this = std::move(copy);
    }
    return *this;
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
