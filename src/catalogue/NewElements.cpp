#include "catalogue/NewElements.h"

#include <unordered_set>

#include "platform/Ttunit.h"

namespace kt {

bool ElementPresent(const RowTable& table, const Text& name) {
    // Rows 0 and 1 hold the declaration and the root.
    const Text lower = LowerAscii(name);
    for (std::size_t p = 2; p < table.Count(); ++p) {
        if (LowerAscii(table.At(p).Caption) == lower) {
            return true;
        }
    }
    return false;
}

std::optional<std::size_t> GroupEnd(const RowTable& table, const Text& group) {
    if (table.Count() < 6) {
        return std::nullopt;
    }
    const Text header = "- " + LowerAscii(group) + " -";
    std::size_t p = 3;
    while (p < table.Count() && !EqualsIgnoringAsciiCase(table.At(p).Caption, header)) {
        ++p;
    }
    if (p >= table.Count()) {
        return std::nullopt;
    }
    for (++p; p < table.Count(); ++p) {
        if (StartsWith(table.At(p).Caption, "- ")) {
            return p;
        }
    }
    return table.Count() - 1;
}

void InsertNewElement(RowTable& table, const Text& group, const Text& name, MessageSink& sink) {
    const Text lower = LowerAscii(name);
    const Text marker =
        lower == "color" || lower == "colorshape" || lower == "texture" || lower == "textureshape"
            ? "group=\"1\" "
            : "";
    const Text openTag = "<" + name + " edit=\"no\" " + marker + ">";
    const Text closeTag = "</" + name + ">";
    std::optional<std::size_t> row;
    if (const auto end = GroupEnd(table, group)) {
        row = table.InsertRow(sink, *end, name, "1", openTag + "1" + closeTag);
    } else {
        // Before the last row (the root's closing tag); an empty table has none, so the row
        // becomes the first.
        const std::size_t last = table.Empty() ? 0 : table.Count() - 1;
        row = table.InsertRow(sink, last, name, group + "!", openTag + group + "!" + closeTag);
    }
    if (row) {
        table.At(*row).SetMark("new");
    }
}

bool Look_for_new_elements(RowTable& table, const Catalogue& catalogue, bool germanUi,
                           MessageSink& sink) {
    // The element-present test for every catalogue entry, with the captions lower-cased once:
    // the lower-case captions of the rows from index 2 on, kept up to date as rows go in.
    std::unordered_set<Text> present;
    const auto collect = [&] {
        present.clear();
        for (std::size_t p = 2; p < table.Count(); ++p) {
            present.insert(LowerAscii(table.At(p).Caption));
        }
    };
    collect();
    bool added = false;
    Text group = FirstGroupTitle(germanUi);
    for (std::size_t i = 0; i < catalogue.DescriptionCount; ++i) {
        const Text& entry = catalogue.DescriptionTable[i];
        const Text head = FieldOf(entry, ">", 1);
        if (StartsWith(head, "!")) {
            group = FieldOf(" " + head, "!", 3);
            continue;
        }
        const Text name = Copy(head, 2, 100);
        // An element the documentation shows as an empty element is never added.
        if (!name.empty() && !Contains(entry, " />") && present.count(LowerAscii(name)) == 0) {
            const std::size_t before = table.Count();
            InsertNewElement(table, group, name, sink);
            added = true;
            // A table of three rows or more takes the new row at index 2 or later, behind the
            // rows it already had there; a smaller one may push a row up to index 2.
            if (before >= 3 && table.Count() > before) {
                present.insert(LowerAscii(name));
            } else {
                collect();
            }
        }
    }
    return added;
}

}  // namespace kt
