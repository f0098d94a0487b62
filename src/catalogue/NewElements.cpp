#include "catalogue/NewElements.h"

#include <string_view>

#include "platform/NameNumbers.h"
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

bool Look_for_new_elements(RowTable& table, const Catalogue& catalogue, Language language,
                           MessageSink& sink) {
    // The element-present test for every catalogue entry, with the captions looked up once:
    // the captions of the rows from index 2 on, kept up to date as rows go in.
    NameNumbers present;
    const auto collect = [&] {
        present.Reset(table.Count() + 32);
        for (std::size_t p = 2; p < table.Count(); ++p) {
            present.Number(table.At(p).Caption);
        }
    };
    collect();
    bool added = false;
    Text group = FirstGroupTitle(language);
    for (std::size_t i = 0; i < catalogue.DescriptionCount; ++i) {
        const Text& entry = catalogue.DescriptionTable[i];
        // The entry up to its first ">" (FieldOf, which raises for a ">" beyond its reach).
        Text longHead;
        std::string_view head;
        if (entry.size() <= kMaxWord) {
            head = std::string_view(entry).substr(0, entry.find('>'));
        } else {
            longHead = FieldOf(entry, ">", 1);
            head = longHead;
        }
        if (StartsWith(head, "!")) {
            group = FieldOf(" " + Text(head), "!", 3);
            continue;
        }
        const std::string_view name = head.size() < 2 ? std::string_view() : head.substr(1, 100);
        // An element the documentation shows as an empty element is never added.
        if (!name.empty() && !present.Has(name) && !Contains(entry, " />")) {
            const std::size_t before = table.Count();
            InsertNewElement(table, group, Text(name), sink);
            added = true;
            // A table of three rows or more takes the new row at index 2 or later, behind the
            // rows it already had there; a smaller one may push a row up to index 2.
            if (before >= 3 && table.Count() > before) {
                present.Number(name);
            } else {
                collect();
            }
        }
    }
    return added;
}

}  // namespace kt
