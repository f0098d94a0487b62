#include "table/Normalise.h"

#include <set>
#include <string_view>
#include <unordered_map>

#include "platform/Ttunit.h"

namespace kt {

namespace {

// Rows 0 to 3 hold the declaration, the root and the file's first elements; they stay put.
constexpr std::size_t kFirstMovableRow = 4;

bool InFaceBlock(const Text& caption) {
    return Contains(",face,/face,area,position,normal,cw,", "," + LowerAscii(caption) + ",");
}

const char* const kColourRunKeys[] = {"<colorshape>", "<color>", "<textureshape>", "<texture>"};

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

// NextDocumentedElement for every row of one pass: the catalogue is read once into a map from
// each entry's lower-case key (its text up to the first ">") to the first slot with that key.
// For a name without ">" that is the entry whose first length + 2 characters are the name's
// key; a name with ">" could match across the first ">" of an entry, so the scan decides.
class DocumentedOrder {
  public:
    explicit DocumentedOrder(const Catalogue& catalogue) : catalogue_(catalogue) {
        for (std::size_t i = 0; i < catalogue.DescriptionCount; ++i) {
            const Text& entry = catalogue.DescriptionTable[i];
            const std::size_t gt = entry.find('>');
            if (gt != Text::npos) {
                firstSlot_.try_emplace(LowerAscii(std::string_view(entry).substr(0, gt + 1)), i);
            }
        }
    }
    Text Next(const Text& name) const {
        if (name.find('>') != Text::npos) {
            return NextDocumentedElement(catalogue_, name);
        }
        const auto it = firstSlot_.find("<" + LowerAscii(name) + ">");
        return it == firstSlot_.end() ? Text() : SuccessorKey(catalogue_, it->second);
    }

  private:
    const Catalogue& catalogue_;
    std::unordered_map<Text, std::size_t> firstSlot_;
};

// FindRowFrom(key, kFirstMovableRow) for the walk of NormaliseOrder, which only wants that row
// when it stands below the row after the current one. The walk never moves a row at or above
// the current row and only reorders the rows from kFirstMovableRow on, so the names of the rows
// passed and of all rows, counted once, tell where the first row of a name is; only when it
// stands below is it sought, from the current row down to it, a walk no longer than the move
// that follows. This keeps the pass from walking the table from row 4 for every row.
class SuccessorRows {
  public:
    explicit SuccessorRows(const RowTable& table) : table_(table) {
        for (std::size_t p = kFirstMovableRow; p < table.Count(); ++p) {
            ++all_[LowerAscii(table.At(p).Caption)];
        }
    }
    // FindRowFrom(key, kFirstMovableRow) when that row stands below index + 1, else 0.
    std::size_t FindBelow(const Text& key, std::size_t index) {
        for (; passedTo_ < index; ++passedTo_) {
            ++passed_[LowerAscii(table_.At(passedTo_ + 1).Caption)];
        }
        if (key.size() < 2 || key.front() != '<' || key.back() != '>') {
            return 0;  // matches no caption
        }
        const Text name = LowerAscii(std::string_view(key).substr(1, key.size() - 2));
        if (all_.count(name) == 0 || passed_.count(name) != 0) {
            return 0;  // no such row, or the first one stands at or above the current row
        }
        const std::size_t f = FindRowFrom(table_, key, index + 1);
        return f > index + 1 ? f : 0;
    }

  private:
    const RowTable& table_;
    std::unordered_map<Text, int> all_;     // rows from kFirstMovableRow on
    std::unordered_map<Text, int> passed_;  // rows from kFirstMovableRow to passedTo_
    std::size_t passedTo_ = kFirstMovableRow - 1;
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
                    MessageSink& sink) {
    if (table.Count() <= kFirstMovableRow) {
        return;
    }
    const DocumentedOrder documented(catalogue);
    SuccessorRows successors(table);
    std::size_t index = kFirstMovableRow;
    while (index < table.Count()) {
        Text name = table.At(index).Caption;
        const Text lower = LowerAscii(name);
        if (lower == "face") {
            // A face block keeps its own order; the first row after it is treated instead.
            ++index;
            while (index < table.Count() && InFaceBlock(table.At(index).Caption)) {
                ++index;
            }
            if (index >= table.Count()) {
                return;
            }
            name = LowerAscii(table.At(index).Caption);
        } else if (lower == "colorshape" || lower == "textureshape") {
            for (const char* key : kColourRunKeys) {
                std::size_t f = 0;
                do {
                    f = FindRowFrom(table, key, index + 1);
                    if (f == index + 1) {
                        ++index;
                    } else if (f > index + 1) {
                        MoveRowAfter(table, f, index, orderChanged, sink);
                        ++index;
                    }
                } while (f != 0);
            }
            name = "texture";
        }
        // Only the first row of the successor's name is pulled, and only from below; when that
        // row is the current one (the documentation lists the element after itself), pulling it
        // would only push the current row down, so it stays.
        const Text next = documented.Next(name);
        const std::size_t f = successors.FindBelow(next, index);
        if (f > index + 1) {
            MoveRowAfter(table, f, index, orderChanged, sink);
        }
        ++index;
    }
}

void InsertGroupHeaders(RowTable& table, const Catalogue& catalogue, MessageSink& sink) {
    if (table.Count() < 2) {
        return;
    }
    // One header per group, at its first start: a group whose first element occurs more than
    // once (several colour shapes in one run) would otherwise be split by further headers.
    std::set<Text> groupsSeen;
    std::size_t i = 1;
    do {
        const Text key = "<" + LowerAscii(table.At(i).Caption) + ">";
        const std::uint16_t at = Pos(key, catalogue.GroupStarts);
        if (at != 0) {
            const Text group = FieldOf(Copy(catalogue.GroupStarts, at + key.size(), 100), ";", 1);
            if (groupsSeen.insert(group).second) {
                table.InsertRow(sink, i, "- " + group + " -", "", "");
                ++i;
            }
        }
        ++i;
    } while (i < table.Count() - 1);
    if (groupsSeen.count("Rauch") == 0) {
        table.InsertRow(sink, table.Count() - 1, "- Rauch -", "", "");
    }
}

}  // namespace kt
