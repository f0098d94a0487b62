#include "paramfile/Normalise.h"

#include <set>

#include "app/Ttunit.h"

namespace kt {

namespace {

// Rows 0 to 3 hold the declaration, the root and the file's first elements; they stay put.
constexpr std::size_t kFirstMovableRow = 4;

bool InFaceBlock(const Text& caption) {
    return Contains(",face,/face,area,position,normal,cw,", "," + LowerAscii(caption) + ",");
}

const char* const kColourRunKeys[] = {"<colorshape>", "<color>", "<textureshape>", "<texture>"};

}  // namespace

Text NextDocumentedElement(const Catalogue& catalogue, const Text& name) {
    const Text key = "<" + LowerAscii(name) + ">";
    for (std::size_t i = 0; i < catalogue.DescriptionCount; ++i) {
        if (LowerAscii(Copy(catalogue.DescriptionTable[i], 1, key.size())) != key) {
            continue;
        }
        if (i + 1 >= catalogue.DescriptionTable.size()) {
            return {};
        }
        // Behind the last entry there is no successor; a slot there may still hold an entry of
        // an earlier load, which must not count.
        if (i + 1 >= catalogue.DescriptionCount) {
            return ">";
        }
        return FieldOf(catalogue.DescriptionTable[i + 1], ">", 1) + ">";
    }
    return {};
}

std::size_t FindRowFrom(const RowTable& table, const Text& key, std::size_t start) {
    const Text lowerKey = LowerAscii(key);
    for (std::size_t p = start; p < table.Count(); ++p) {
        if ("<" + LowerAscii(table.At(p).Caption) + ">" == lowerKey) {
            return p;
        }
    }
    return 0;
}

void MoveRowAfter(RowTable& table, std::size_t from, std::size_t after, bool& orderChanged,
                  MessageSink& sink) {
    const Row moved = table.At(from);
    table.At(after);
    // Where the row goes once it has been taken out: behind the row that stood at after.
    const std::size_t target = from >= after ? after + 1 : after;
    if (target > table.Count() - 1) {
        return;  // the last row has no row below it to change places with
    }
    const Text source = table.GetRowSource(from);
    table.DeleteRow(from);
    orderChanged = true;
    const auto inserted = table.InsertRow(sink, target, moved.Caption, moved.Value(), source);
    if (inserted) {
        Row& row = table.At(*inserted);
        row.SetMark("pos");
        row.Checked = moved.Checked;
    }
}

void NormaliseOrder(RowTable& table, const Catalogue& catalogue, bool& orderChanged,
                    MessageSink& sink) {
    if (table.Count() <= kFirstMovableRow) {
        return;
    }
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
        const Text next = NextDocumentedElement(catalogue, name);
        const std::size_t f = FindRowFrom(table, next, kFirstMovableRow);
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
