#include "catalogue/NewElements.h"

#include <string_view>

#include "platform/Errors.h"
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
    // Compared ignoring case: the header needs no lower-case copy of the group.
    Text header = "- ";
    header += group;
    header += " -";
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
    const bool colourOrTexture =
        EqualsIgnoringAsciiCase(name, "color") || EqualsIgnoringAsciiCase(name, "colorshape") ||
        EqualsIgnoringAsciiCase(name, "texture") || EqualsIgnoringAsciiCase(name, "textureshape");
    // <name edit="no" [group="1" ]>value</name>
    const auto source = [&](std::string_view value) {
        Text s;
        s.reserve(2 * name.size() + value.size() + 32);
        s += '<';
        s += name;
        s += " edit=\"no\" ";
        if (colourOrTexture) {
            s += "group=\"1\" ";
        }
        s += '>';
        s += value;
        s += "</";
        s += name;
        s += '>';
        return s;
    };
    std::optional<std::size_t> row;
    if (const auto end = GroupEnd(table, group)) {
        row = table.InsertRow(sink, *end, name, "1", source("1"));
    } else {
        // Before the last row (the root's closing tag); an empty table has none, so the row
        // becomes the first.
        const std::size_t last = table.Empty() ? 0 : table.Count() - 1;
        const Text value = group + "!";
        row = table.InsertRow(sink, last, name, value, source(value));
    }
    if (row) {
        table.At(*row).SetMark("new");
    }
}

namespace {

// The entry up to its first ">" (FieldOf, which raises for a ">" beyond its reach); longHead
// holds it when it is not a part of entry.
std::string_view EntryHead(const Text& entry, Text& longHead) {
    if (entry.size() <= kMaxWord) {
        return std::string_view(entry).substr(0, entry.find('>'));
    }
    longHead = FieldOf(entry, ">", 1);
    return longHead;
}

// The title of a group entry's head ("!Gruppe!Title"; FieldOf, which raises for a title beyond
// its reach).
Text GroupTitle(std::string_view head) {
    return FieldOf(" " + Text(head), "!", 3);
}

std::string_view EntryName(std::string_view head) {
    return head.size() < 2 ? std::string_view() : head.substr(1, 100);
}

}  // namespace

NewElementPlan::NewElementPlan(const Catalogue& catalogue, Language language)
    : catalogue_(catalogue), firstGroup_(FirstGroupTitle(language)) {
    entries_.resize(catalogue.DescriptionCount);
    for (std::size_t i = 0; i < catalogue.DescriptionCount; ++i) {
        const Text& entry = catalogue.DescriptionTable[i];
        Entry& planned = entries_[i];
        if (entry.size() > kMaxWord) {
            planned.What = Kind::AsRead;
            continue;
        }
        Text longHead;
        const std::string_view head = EntryHead(entry, longHead);
        if (StartsWith(head, "!")) {
            try {
                planned.Name = GroupTitle(head);
                planned.What = Kind::Group;
            } catch (const OverflowError&) {
                planned.What = Kind::AsRead;
            }
            continue;
        }
        const std::string_view name = EntryName(head);
        // An element the documentation shows as an empty element is never added.
        if (!name.empty() && !Contains(entry, " />")) {
            planned.What = Kind::Element;
            planned.Name = Text(name);
            planned.Number = names_.Number(name);
        }
    }
}

bool Look_for_new_elements(RowTable& table, const Catalogue& catalogue, Language language,
                           MessageSink& sink) {
    return Look_for_new_elements(table, NewElementPlan(catalogue, language), sink);
}

bool Look_for_new_elements(RowTable& table, const NewElementPlan& plan, MessageSink& sink,
                           const CaptionNumbers* captions, const std::vector<int>* elementOf) {
    // The element-present test for every catalogue entry, with the captions looked up once:
    // which of the plan's names the rows from index 2 on have, kept up to date as rows go in.
    // The captions' numbers, when given, hold for the table as it is at the start.
    std::vector<bool> present;
    const auto collect = [&](bool byNumbers) {
        present.assign(plan.names_.Count(), false);
        for (std::size_t p = 2; p < table.Count(); ++p) {
            const int n = byNumbers ? captions->NumberIn(p, *elementOf)
                                    : plan.names_.Find(table.At(p).Caption);
            if (n >= 0) {
                present[static_cast<std::size_t>(n)] = true;
            }
        }
    };
    collect(captions != nullptr && elementOf != nullptr);
    bool added = false;
    Text group = plan.firstGroup_;
    for (std::size_t i = 0; i < plan.entries_.size(); ++i) {
        const NewElementPlan::Entry& planned = plan.entries_[i];
        Text asRead;  // the name of an AsRead entry
        std::string_view name;
        switch (planned.What) {
            case NewElementPlan::Kind::Skip:
                continue;
            case NewElementPlan::Kind::Group:
                group = planned.Name;
                continue;
            case NewElementPlan::Kind::Element:
                if (present[static_cast<std::size_t>(planned.Number)]) {
                    continue;
                }
                name = planned.Name;
                break;
            case NewElementPlan::Kind::AsRead: {
                const Text& entry = plan.catalogue_.DescriptionTable[i];
                Text longHead;
                const std::string_view head = EntryHead(entry, longHead);
                if (StartsWith(head, "!")) {
                    group = GroupTitle(head);
                    continue;
                }
                asRead = Text(EntryName(head));
                if (asRead.empty() || ElementPresent(table, asRead) || Contains(entry, " />")) {
                    continue;
                }
                name = asRead;
                break;
            }
        }
        const std::size_t before = table.Count();
        InsertNewElement(table, group, Text(name), sink);
        added = true;
        // A table of three rows or more takes the new row at index 2 or later, behind the
        // rows it already had there; a smaller one may push a row up to index 2.
        if (before >= 3 && table.Count() > before) {
            if (const int n = plan.names_.Find(name); n >= 0) {
                present[static_cast<std::size_t>(n)] = true;
            }
        } else {
            collect(false);
        }
    }
    return added;
}

}  // namespace kt
