#include "table/Normalise.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Messages.h"
#include "platform/NameNumbers.h"
#include "platform/Ttunit.h"

namespace kt {

namespace {

// Rows 0 to 3 hold the declaration, the root and the file's first elements; they stay put.
constexpr std::size_t kFirstMovableRow = 4;

bool InFaceBlock(const Text& caption) {
    return Contains(",face,/face,area,position,normal,cw,", "," + LowerAscii(caption) + ",");
}

// The colour and texture run, in the order NormaliseOrder gathers it.
const char* const kColourRunNames[] = {"colorshape", "color", "textureshape", "texture"};

// "<" + lower-case caption + ">" equals the lower-case key; neither text is built.
bool KeyNamesCaption(std::string_view key, std::string_view caption) {
    return key.size() == caption.size() + 2 && key.front() == '<' && key.back() == '>' &&
           EqualsIgnoringAsciiCase(key.substr(1, caption.size()), caption);
}

// The key of the entry behind slot i, whose entry names the element looked up.
Text SuccessorKey(const Catalogue& catalogue, std::size_t i) {
    if (i + 1 >= catalogue.DescriptionTable.size()) {
        return {};
    }
    // Behind the last entry there is no successor; a slot there may still hold an entry of an
    // earlier load, which must not count.
    if (i + 1 >= catalogue.DescriptionCount) {
        return ">";
    }
    return FieldOf(catalogue.DescriptionTable[i + 1], ">", 1) + ">";
}

// One NormaliseOrder pass. A move of the rule shifts every row between the two places; the pass
// keeps the order as a list of row positions and shifts those instead, and puts the rows and
// their sources in their final places once at the end. Rows are told apart by the numbers of
// their lower-case captions, and each name's first catalogue slot is found once.
//
// Where the rule looks for the first row of the successor's name from row 4 on, it only wants
// that row when it stands below the row after the current one. The walk never moves a row at or
// above the current row and only reorders the rows from kFirstMovableRow on, so the names of the
// rows passed and of all rows tell where the first row of a name is; only when it stands below
// is it sought, from the current row down to it, a walk no longer than the move that follows.
class OrderPass {
  public:
    // captions, when given, holds the number among plan.Names of each row's caption (-1 for
    // none); it moves with the rows.
    OrderPass(RowTable& table, const OrderPlan& plan, CaptionNumbers* captions)
        : table_(table),
          catalogue_(plan.Source),
          plan_(plan),
          count_(table.Count()),
          numbers_(plan.Names),
          captions_(captions) {
        names_.reserve(count_);
        order_.reserve(count_);
        for (std::size_t i = 0; i < count_; ++i) {
            // A caption the plan knows has the plan's number; the others are numbered here.
            const int known = captions != nullptr ? captions->OfRow[i] : -1;
            names_.push_back(known >= 0 ? known : numbers_.Number(table.At(i).Caption));
            order_.push_back(i);
        }
        at_ = names_;
        for (std::size_t k = 0; k < std::size(kColourRunNames); ++k) {
            colourRun_[k] = numbers_.Number(kColourRunNames[k]);
        }
        present_.assign(numbers_.Count(), false);
        passed_.assign(numbers_.Count(), false);
        for (std::size_t p = kFirstMovableRow; p < count_; ++p) {
            present_[static_cast<std::size_t>(names_[p])] = true;
        }
    }

    void Run(bool& orderChanged) {
        std::size_t index = kFirstMovableRow;
        while (index < count_) {
            const std::string_view lower = numbers_.Name(names_[order_[index]]);
            int name = names_[order_[index]];
            if (lower == "face") {
                // A face block keeps its own order; the first row after it is treated instead.
                ++index;
                while (index < count_ && InFaceBlock(table_.At(order_[index]).Caption)) {
                    ++index;
                }
                if (index >= count_) {
                    return;
                }
                name = names_[order_[index]];
            } else if (lower == "colorshape" || lower == "textureshape") {
                for (const int key : colourRun_) {
                    std::size_t f = 0;
                    do {
                        f = FindFrom(key, index + 1);
                        if (f == index + 1) {
                            ++index;
                        } else if (f > index + 1) {
                            Move(f, index, orderChanged);
                            ++index;
                        }
                    } while (f != 0);
                }
                name = colourRun_[3];
            }
            // Only the first row of the successor's name is pulled, and only from below; when
            // that row is the current one (the documentation lists the element after itself),
            // pulling it would only push the current row down, so it stays.
            const int next = Next(name);
            const std::size_t f = FindBelow(next, index);
            if (f > index + 1) {
                Move(f, index, orderChanged);
            }
            ++index;
        }
    }

    // The rows in the order the pass has reached.
    void Finish() {
        if (moved_) {
            table_.Rearrange(order_);
            if (captions_ != nullptr) {
                std::vector<int> moved(order_.size());
                for (std::size_t i = 0; i < order_.size(); ++i) {
                    moved[i] = captions_->OfRow[order_[i]];
                }
                captions_->OfRow = std::move(moved);
            }
        }
    }

  private:
    // The number of the name that the catalogue lists after name; -1 when none, or when no row
    // has that name.
    int Next(int name) const {
        const std::string_view text = numbers_.Name(name);
        if (text.find('>') != std::string_view::npos) {
            return KeyNumber(NextDocumentedElement(catalogue_, Text(text)));
        }
        const auto number = static_cast<std::size_t>(name);
        const int slot = number < plan_.FirstSlot.size() ? plan_.FirstSlot[number] : -1;
        if (slot < 0) {
            return -1;
        }
        const auto i = static_cast<std::size_t>(slot);
        if (i + 1 >= catalogue_.DescriptionCount || i + 1 >= catalogue_.DescriptionTable.size()) {
            return -1;
        }
        const std::string_view entry = catalogue_.DescriptionTable[i + 1];
        if (entry.size() > kMaxWord) {
            return KeyNumber(SuccessorKey(catalogue_, i));  // raises where the key would
        }
        // The number of the entry's text between its "<" and its first ">" (or its end).
        return plan_.SlotName[i + 1];
    }

    // The number of the name in a key "<name>"; -1 for a key that names no row.
    int KeyNumber(std::string_view key) const {
        if (key.size() < 2 || key.front() != '<' || key.back() != '>') {
            return -1;
        }
        return numbers_.Find(key.substr(1, key.size() - 2));
    }

    // The first position at or after start that holds a row of the name; 0 when none.
    std::size_t FindFrom(int name, std::size_t start) const {
        if (start >= count_) {
            return 0;
        }
        const auto found =
            std::find(at_.begin() + static_cast<std::ptrdiff_t>(start), at_.end(), name);
        return found == at_.end() ? 0 : static_cast<std::size_t>(found - at_.begin());
    }

    // The first position of the name from row 4 on when it stands below index + 1, else 0.
    std::size_t FindBelow(int name, std::size_t index) {
        for (; passedTo_ < index; ++passedTo_) {
            passed_[static_cast<std::size_t>(at_[passedTo_ + 1])] = true;
        }
        if (name < 0 || !present_[static_cast<std::size_t>(name)] ||
            passed_[static_cast<std::size_t>(name)]) {
            return 0;  // no such row, or the first one stands at or above the current row
        }
        const std::size_t f = FindFrom(name, index + 1);
        return f > index + 1 ? f : 0;
    }

    // MoveRowAfter(from, after) for a row below after + 1.
    void Move(std::size_t from, std::size_t after, bool& orderChanged) {
        const std::size_t row = order_[from];
        const int name = at_[from];
        const auto a = static_cast<std::ptrdiff_t>(after) + 1;
        const auto f = static_cast<std::ptrdiff_t>(from);
        std::move_backward(order_.begin() + a, order_.begin() + f, order_.begin() + f + 1);
        std::move_backward(at_.begin() + a, at_.begin() + f, at_.begin() + f + 1);
        order_[after + 1] = row;
        at_[after + 1] = name;
        moved_ = true;
        orderChanged = true;
        // Taken out and inserted again: a new id, the value entries become the value and "pos".
        table_.RenewId(row);
        Row& moved = table_.At(row);
        moved.SubItems.resize(2);
        moved.SubItems[1] = "pos";
    }

    RowTable& table_;
    const Catalogue& catalogue_;
    const OrderPlan& plan_;
    const std::size_t count_;
    NameNumbers numbers_;
    CaptionNumbers* captions_;        // the caller's numbers of the captions, or none
    std::vector<int> names_;          // the number of each row's caption, by its first position
    std::vector<std::size_t> order_;  // the row at each position
    std::vector<int> at_;             // the number of the caption at each position
    int colourRun_[4] = {};
    std::vector<bool> present_;  // a row of the name stands at kFirstMovableRow or below
    std::vector<bool> passed_;   // a row of the name stands from kFirstMovableRow to passedTo_
    std::size_t passedTo_ = kFirstMovableRow - 1;
    bool moved_ = false;
};

}  // namespace

Text NextDocumentedElement(const Catalogue& catalogue, const Text& name) {
    const Text key = "<" + LowerAscii(name) + ">";
    for (std::size_t i = 0; i < catalogue.DescriptionCount; ++i) {
        const std::string_view entry = catalogue.DescriptionTable[i];
        if (entry.size() >= key.size() &&
            EqualsIgnoringAsciiCase(entry.substr(0, key.size()), key)) {
            return SuccessorKey(catalogue, i);
        }
    }
    return {};
}

std::size_t FindRowFrom(const RowTable& table, const Text& key, std::size_t start) {
    for (std::size_t p = start; p < table.Count(); ++p) {
        if (KeyNamesCaption(key, table.At(p).Caption)) {
            return p;
        }
    }
    return 0;
}

void MoveRowAfter(RowTable& table, std::size_t from, std::size_t after, bool& orderChanged,
                  MessageSink& /*sink*/) {
    table.At(from);
    table.At(after);
    // Where the row goes once it has been taken out: behind the row that stood at after.
    const std::size_t target = from >= after ? after + 1 : after;
    if (target > table.Count() - 1) {
        return;  // the last row has no row below it to change places with
    }
    // Taken out and inserted again in one step; the row keeps caption, value and check box,
    // and its value entries become the value and the mark "pos".
    table.ReinsertRow(from, target);
    orderChanged = true;
    Row& row = table.At(target);
    row.SubItems.resize(2);
    row.SubItems[1] = "pos";
}

void NormaliseOrder(RowTable& table, const Catalogue& catalogue, bool& orderChanged,
                    MessageSink& /*sink*/) {
    if (table.Count() <= kFirstMovableRow) {
        return;
    }
    NormaliseOrder(table, OrderPlan(catalogue), orderChanged);
}

// The number of every entry's name (the text between its "<" and its first ">" or its end), and
// the first slot of each name, as NextDocumentedElement finds it: the entry whose text up to its
// first ">" is "<" + name + ">".
OrderPlan::OrderPlan(const Catalogue& catalogue)
    : Source(catalogue), SlotName(catalogue.DescriptionCount, -1) {
    for (std::size_t i = 0; i < catalogue.DescriptionCount; ++i) {
        const std::string_view entry = catalogue.DescriptionTable[i];
        const std::size_t gt = entry.find('>');
        if (entry.empty() || entry.front() != '<') {
            continue;
        }
        const int name = Names.Number(
            entry.substr(1, gt == std::string_view::npos ? std::string_view::npos : gt - 1));
        SlotName[i] = name;
        if (static_cast<std::size_t>(name) == FirstSlot.size()) {
            FirstSlot.push_back(-1);
        }
        if (gt != std::string_view::npos && FirstSlot[static_cast<std::size_t>(name)] < 0) {
            FirstSlot[static_cast<std::size_t>(name)] = static_cast<int>(i);
        }
    }
}

namespace {

void RunOrderPass(RowTable& table, const OrderPlan& plan, bool& orderChanged,
                  CaptionNumbers* captions) {
    if (table.Count() <= kFirstMovableRow) {
        return;
    }
    OrderPass pass(table, plan, captions);
    try {
        pass.Run(orderChanged);
    } catch (...) {
        pass.Finish();  // the rows moved so far stay moved, as they would have row by row
        throw;
    }
    pass.Finish();
}

}  // namespace

void NormaliseOrder(RowTable& table, const OrderPlan& plan, bool& orderChanged) {
    RunOrderPass(table, plan, orderChanged, nullptr);
}

void NormaliseOrder(RowTable& table, const OrderPlan& plan, bool& orderChanged,
                    CaptionNumbers& captions) {
    RunOrderPass(table, plan, orderChanged, &captions);
}

int OrderPlan::AddName(std::string_view name) {
    const int number = Names.Number(name);
    if (static_cast<std::size_t>(number) >= FirstSlot.size()) {
        FirstSlot.resize(static_cast<std::size_t>(number) + 1, -1);
    }
    return number;
}

Text SmokeGroupName(const Catalogue& catalogue, Language language) {
    const Text names[] = {Say(Language::German, Msg::SmokeGroup),
                          Say(Language::English, Msg::SmokeGroup)};
    constexpr std::string_view kGroupMark = "!Gruppe!";
    for (std::size_t i = 0; i < catalogue.DescriptionCount; ++i) {
        const std::string_view entry = catalogue.DescriptionTable[i];
        if (!StartsWith(entry, kGroupMark)) {
            continue;
        }
        for (const Text& name : names) {
            if (entry.substr(kGroupMark.size()) == name) {
                return name;
            }
        }
    }
    return Say(language, Msg::SmokeGroup);
}

namespace {

// The group that the record whose "<" + name + ">" begins at position at (1-based) starts.
Text GroupAt(const Text& groupStarts, std::uint16_t at, std::size_t nameSize) {
    const std::size_t keySize = nameSize + 2;  // "<" + name + ">"
    return FieldOf(Copy(groupStarts, at + keySize, 100), ";", 1);
}

}  // namespace

// Pos("<" + name + ">", GroupStarts) for every row of InsertGroupHeaders, with the records
// searched once: a name without "<" and ">" is found at a "<" whose next "<" or ">" is a ">",
// and the text between the two is the name. Other names, and records too long for 16-bit
// positions (where Pos raises), are searched for as before.
GroupHeaderPlan::GroupHeaderPlan(const Catalogue& catalogue, Language language)
    : catalogue_(catalogue), smoke_(SmokeGroupName(catalogue, language)) {
    const Text& groupStarts = catalogue.GroupStarts;
    if (groupStarts.size() > kMaxWord) {
        return;
    }
    indexed_ = true;
    const std::string_view records = groupStarts;
    const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    for (std::size_t j = records.find('<'); j != std::string_view::npos;
         j = records.find('<', j + 1)) {
        std::size_t k = j + 1;
        while (k < records.size() && records[k] != '<' && records[k] != '>') {
            ++k;
        }
        const std::string_view name = records.substr(j + 1, k - j - 1);
        // The names looked up are lower-case: a name with a capital letter is never found,
        // and leaving it out keeps the case-blind numbers exact. A name is numbered at its
        // first record; a later record of it names no group.
        if (k < records.size() && records[k] == '>' &&
            std::none_of(name.begin(), name.end(), upper) &&
            static_cast<std::size_t>(names_.Number(name)) == groups_.size()) {
            groups_.push_back(GroupAt(groupStarts, static_cast<std::uint16_t>(j + 1), name.size()));
        }
    }
}

std::optional<std::string_view> GroupHeaderPlan::GroupOf(const Text& caption, Text& found) const {
    const auto angle = [](char c) { return c == '<' || c == '>'; };
    if (!indexed_ || std::any_of(caption.begin(), caption.end(), angle)) {
        const Text lower = LowerAscii(caption);
        const std::uint16_t at = Pos("<" + lower + ">", catalogue_.GroupStarts);
        if (at == 0) {
            return std::nullopt;
        }
        found = GroupAt(catalogue_.GroupStarts, at, lower.size());
        return std::string_view(found);
    }
    // The numbers ignore ASCII case, so the caption is looked up as it stands.
    return GroupOfRecord(names_.Find(caption));
}

std::optional<std::string_view> GroupHeaderPlan::GroupOf(const Text& caption, int name,
                                                         Text& found) const {
    const auto angle = [](char c) { return c == '<' || c == '>'; };
    if (!indexed_ || std::any_of(caption.begin(), caption.end(), angle)) {
        return GroupOf(caption, found);  // sought in the records, not by number
    }
    return GroupOfRecord(name);
}

std::optional<std::string_view> GroupHeaderPlan::GroupOfRecord(int name) const {
    if (name < 0) {
        return std::nullopt;
    }
    return groups_[static_cast<std::size_t>(name)];
}

void InsertGroupHeaders(RowTable& table, const Catalogue& catalogue, MessageSink& sink,
                        Language language) {
    InsertGroupHeaders(table, GroupHeaderPlan(catalogue, language), sink);
}

namespace {

// InsertGroupHeaders, with the numbers of the captions when given (see the header).
void InsertHeaders(RowTable& table, const GroupHeaderPlan& plan, MessageSink& sink,
                   CaptionNumbers* captions, const std::vector<int>* recordOf) {
    if (table.Count() < 2) {
        return;
    }
    const auto groupOf = [&](std::size_t i, Text& found) {
        const Text& caption = table.At(i).Caption;
        if (captions == nullptr) {
            return plan.GroupOf(caption, found);
        }
        return plan.GroupOf(caption, captions->NumberIn(i, *recordOf), found);
    };
    const auto insertHeader = [&](std::size_t at, const Text& header) {
        table.InsertRow(sink, at, header, "", "");
        if (captions != nullptr) {
            captions->Insert(at, header);
        }
    };
    // One header per group, at its first start: a group whose first element occurs more than
    // once (several colour shapes in one run) would otherwise be split by further headers.
    // A file starts a few dozen groups at most: the groups seen are a list.
    std::vector<Text> groupsSeen;
    Text found;
    std::size_t i = 1;
    do {
        if (const std::optional<std::string_view> group = groupOf(i, found)) {
            if (std::find(groupsSeen.begin(), groupsSeen.end(), *group) == groupsSeen.end()) {
                groupsSeen.emplace_back(*group);
                Text header = "- ";
                header += *group;
                header += " -";
                insertHeader(i, header);
                ++i;
            }
        }
        ++i;
    } while (i < table.Count() - 1);
    // The simulator's documentation ends with the smoke group, whose elements few files have:
    // its header is always there, so that the elements added for it land in their group. The
    // group is named as the documentation in use names it, or the English table would get a
    // German header and no "Smoke" group.
    const Text& smoke = plan.SmokeGroup();
    if (std::find(groupsSeen.begin(), groupsSeen.end(), smoke) == groupsSeen.end()) {
        insertHeader(table.Count() - 1, "- " + smoke + " -");
    }
}

}  // namespace

void InsertGroupHeaders(RowTable& table, const GroupHeaderPlan& plan, MessageSink& sink) {
    InsertHeaders(table, plan, sink, nullptr, nullptr);
}

void InsertGroupHeaders(RowTable& table, const GroupHeaderPlan& plan, MessageSink& sink,
                        CaptionNumbers& captions, const std::vector<int>& recordOf) {
    InsertHeaders(table, plan, sink, &captions, &recordOf);
}

}  // namespace kt
