/*
 * Pairs the elements of two read models by address, lists how they differ, and builds the row
 * source that results from taking over one such difference. CompareModels indexes both sides, then
 * walks the second in file order and weaves in the elements only the first has; a shared element
 * goes on to CompareElement for its value and attributes. Comparing and taking over find
 * attributes through the same search, FindAttribute, so both agree on where a value begins and
 * ends. The models come from a file's bytes or from the row sources of an open table.
 */
#include "tools/ModelCompare.h"

#include <algorithm>
#include <map>

#include "paramfile/Writer.h"
#include "platform/LineReader.h"
#include "platform/Ttunit.h"
#include "table/LoadDocument.h"
#include "tools/ElementAddress.h"

namespace kt {

namespace {

// The elements of one side: each address with its file row, in file order.
struct Elements {
    std::vector<std::pair<Text, std::size_t>> InOrder;
    std::map<Text, std::size_t> RowOf;  // by address
};

Elements ElementsOf(const ModelRows& model) {
    const std::vector<Text> addresses = ElementAddresses(model.File);
    Elements out;
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        // emplace inserts only a new address, so when an address repeats, the first row stands for
        // it in both members and the later ones are left out.
        if (!addresses[i].empty() && out.RowOf.emplace(addresses[i], i).second) {
            out.InOrder.emplace_back(addresses[i], i);
        }
    }
    return out;
}

ElementDifference Difference(DifferenceKind kind, const Text& address,
                             std::optional<std::size_t> firstRow,
                             std::optional<std::size_t> secondRow, const ModelRows& first,
                             const ModelRows& second) {
    ElementDifference d;
    d.Kind = kind;
    d.Address = address;
    d.FirstRow = firstRow;
    d.SecondRow = secondRow;
    // A side without the element passes no row, and its line stays 0.
    if (firstRow) {
        d.FirstLine = first.File[*firstRow].Line;
    }
    if (secondRow) {
        d.SecondLine = second.File[*secondRow].Line;
    }
    return d;
}

// The differences of one element that both sides have.
void CompareElement(const Text& address, std::size_t a, std::size_t b, const ModelRows& first,
                    const ModelRows& second, std::vector<ElementDifference>& out) {
    const Text& valueA = first.Rows.At(a).Value();
    const Text& valueB = second.Rows.At(b).Value();
    if (valueA != valueB) {
        ElementDifference d = Difference(DifferenceKind::Value, address, a, b, first, second);
        d.First = valueA;
        d.Second = valueB;
        out.push_back(std::move(d));
    }
    for (const Text& name : ComparedAttributes()) {
        std::optional<Text> attributeA = TagAttribute(first.Rows.GetRowSource(a), name);
        std::optional<Text> attributeB = TagAttribute(second.Rows.GetRowSource(b), name);
        // An absent attribute is not equal to an empty one: edit="" against no edit at all is a
        // difference, while two absent ones are equal.
        if (attributeA != attributeB) {
            ElementDifference d =
                Difference(DifferenceKind::Attribute, address, a, b, first, second);
            d.Attribute = name;
            d.First = std::move(attributeA);
            d.Second = std::move(attributeB);
            out.push_back(std::move(d));
        }
    }
}

// The shared elements that do not keep their order: the positions (in second's order) that
// fall outside one longest run of positions whose order first keeps.
std::vector<bool> MovedAmong(const std::vector<std::size_t>& orderInFirst) {
    const std::size_t n = orderInFirst.size();
    // For orderInFirst 0, 3, 1, 2 the tails grow to positions 0, 1; value 1 then replaces position
    // 1 by 2, and value 2 appends position 3. Walking back from 3 over 2 to 0 leaves only position
    // 1, the element with value 3, as moved.
    std::vector<std::size_t> tails;         // positions ending the best run of each length
    // n is no valid position, so it marks the start of a run and ends the walk back below.
    std::vector<std::size_t> before(n, n);  // the position before each in its run
    for (std::size_t i = 0; i < n; ++i) {
        // The values at the tails rise strictly, which the binary search needs; replacing the
        // first one that is not smaller keeps them so.
        const auto at = std::lower_bound(tails.begin(), tails.end(), orderInFirst[i],
                                         [&](std::size_t position, std::size_t value) {
                                             return orderInFirst[position] < value;
                                         });
        if (at != tails.begin()) {
            before[i] = *(at - 1);
        }
        if (at == tails.end()) {
            tails.push_back(i);
        } else {
            *at = i;
        }
    }
    std::vector<bool> moved(n, true);
    // With no shared elements tails is empty, and back() must not be called on it.
    for (std::size_t i = tails.empty() ? n : tails.back(); i != n; i = before[i]) {
        moved[i] = false;
    }
    return moved;
}

// Where an attribute stands in the opening tag of a row source (its text up to the first ">"):
// from the blank before its name to behind its closing quote, and its value between.
struct AttributeSpan {
    std::size_t Begin = 0;
    std::size_t ValueBegin = 0;
    std::size_t ValueEnd = 0;
    std::size_t End = 0;
};

std::optional<AttributeSpan> FindAttribute(std::string_view source, const Text& name) {
    const std::size_t open = source.find('<');
    if (open == std::string_view::npos) {
        return std::nullopt;
    }
    // Without a ">" the tag reaches to the end of the source. A ">" inside a quoted value also
    // ends it here.
    const std::size_t close = std::min(source.find('>', open), source.size());
    // Attributes begin after the element's name, each after a blank.
    std::size_t blank = source.find_first_of(" \t", open);
    // When no blank follows the element's name, blank is npos and the loop does not run.
    while (blank < close) {
        const std::size_t at = source.find_first_not_of(" \t", blank);
        const std::size_t equals = source.find('=', at);
        if (at >= close || equals >= close) {
            break;
        }
        const std::size_t quote = source.find_first_not_of(" \t", equals + 1);
        if (quote >= close || (source[quote] != '"' && source[quote] != '\'')) {
            break;
        }
        const std::size_t end = source.find(source[quote], quote + 1);
        if (end >= close) {
            break;
        }
        if (Trim(source.substr(at, equals - at)) == name) {
            // For <a edit="x" group="y"> and edit this is 2, 9, 10, 11: erasing from Begin to End
            // leaves <a group="y">.
            return AttributeSpan{blank, quote + 1, end, end + 1};
        }
        // The search goes on right behind the closing quote, so a value is skipped whole and an
        // "=" inside it is not taken for an attribute.
        blank = end + 1;
    }
    return std::nullopt;
}

}  // namespace

const std::vector<Text>& ComparedAttributes() {
    static const std::vector<Text> names = {"edit", "group", "color", "texture"};
    return names;
}

std::optional<Text> TagAttribute(std::string_view source, const Text& name) {
    const std::optional<AttributeSpan> span = FindAttribute(source, name);
    if (!span) {
        return std::nullopt;
    }
    // An empty value comes back as an empty text, which callers can tell from none.
    return Text(source.substr(span->ValueBegin, span->ValueEnd - span->ValueBegin));
}

std::optional<Text> TakenSource(const Text& here, std::string_view there,
                                const ElementDifference& difference) {
    const std::size_t hereOpen = here.find('<');
    const std::size_t hereEnd = here.find('>', hereOpen == Text::npos ? 0 : hereOpen);
    if (hereOpen == Text::npos || hereEnd == Text::npos) {
        return std::nullopt;
    }
    if (difference.Kind == DifferenceKind::Value) {
        const std::size_t thereOpen = there.find('<');
        const std::size_t thereEnd =
            there.find('>', thereOpen == std::string_view::npos ? 0 : thereOpen);
        if (thereOpen == std::string_view::npos || thereEnd == std::string_view::npos) {
            return std::nullopt;
        }
        // Here's opening tag stays, attributes included: <a edit="1">5</a> taking from <a>7</a>
        // becomes <a edit="1">7</a>.
        Text taken = here.substr(0, hereEnd + 1);
        taken += there.substr(thereEnd + 1);
        return taken;
    }
    if (difference.Kind != DifferenceKind::Attribute) {
        return std::nullopt;
    }
    Text taken = here;
    const std::optional<AttributeSpan> span = FindAttribute(here, difference.Attribute);
    if (span && difference.Second) {
        // Only the text between the quotes changes, so here's quote characters and spacing remain.
        taken.replace(span->ValueBegin, span->ValueEnd - span->ValueBegin, *difference.Second);
    } else if (span) {
        taken.erase(span->Begin, span->End - span->Begin);
    } else if (difference.Second) {
        // In a self-closing tag the attribute has to go before the "/".
        const std::size_t at =
            hereEnd > hereOpen && here[hereEnd - 1] == '/' ? hereEnd - 1 : hereEnd;
        // The blanks are set so that the tag keeps its style: <a/> becomes <a edit="x"/>, and <a
        // /> becomes <a edit="x" />.
        const bool blankBefore = here[at - 1] == ' ' || here[at - 1] == '\t';
        taken.insert(at, (blankBefore ? "" : " ") + difference.Attribute + "=\"" +
                             *difference.Second + "\"" + (blankBefore ? " " : ""));
    }
    return taken;
}

std::vector<ElementDifference> CompareModels(const ModelRows& first, const ModelRows& second,
                                             const CompareOptions& options) {
    const Elements a = ElementsOf(first);
    const Elements b = ElementsOf(second);

    // Where first's own elements go: after the last shared element before them in first.
    std::map<Text, std::size_t> positionInB;
    for (std::size_t k = 0; k < b.InOrder.size(); ++k) {
        positionInB.emplace(b.InOrder[k].first, k);
    }
    // Key 0 holds the rows before any shared element, key k + 1 those after position k. With first
    // A, X, B and second A, Y, B, X is kept under 1 and so reported after A and before Y.
    std::map<std::size_t, std::vector<std::size_t>> onlyFirstAfter;  // by position in b, +1
    std::size_t anchor = 0;
    for (const auto& [address, row] : a.InOrder) {
        const auto shared = positionInB.find(address);
        if (shared == positionInB.end()) {
            onlyFirstAfter[anchor].push_back(row);
        } else {
            anchor = shared->second + 1;
        }
    }

    std::vector<bool> moved;
    if (options.Order) {
        // One entry per shared element in second's order, holding its row in first; the counter
        // named shared below steps through the same sequence.
        std::vector<std::size_t> orderInFirst;
        for (const auto& [address, row] : b.InOrder) {
            const auto shared = a.RowOf.find(address);
            if (shared != a.RowOf.end()) {
                orderInFirst.push_back(shared->second);
            }
        }
        moved = MovedAmong(orderInFirst);
    }

    std::vector<ElementDifference> out;
    const std::vector<Text> addressesA = ElementAddresses(first.File);
    auto addOnlyFirst = [&](std::size_t position) {
        const auto found = onlyFirstAfter.find(position);
        if (found == onlyFirstAfter.end()) {
            return;
        }
        for (std::size_t row : found->second) {
            ElementDifference d = Difference(DifferenceKind::OnlyFirst, addressesA[row], row,
                                             std::nullopt, first, second);
            d.First = first.Rows.At(row).Value();
            out.push_back(std::move(d));
        }
    };
    addOnlyFirst(0);
    std::size_t shared = 0;
    for (std::size_t k = 0; k < b.InOrder.size(); ++k) {
        const auto& [address, row] = b.InOrder[k];
        const auto inFirst = a.RowOf.find(address);
        if (inFirst == a.RowOf.end()) {
            ElementDifference d =
                Difference(DifferenceKind::OnlySecond, address, std::nullopt, row, first, second);
            d.Second = second.Rows.At(row).Value();
            out.push_back(std::move(d));
        } else {
            // moved is filled only when the order is asked for, so the option must be tested
            // before the index.
            if (options.Order && moved[shared]) {
                out.push_back(Difference(DifferenceKind::Moved, address, inFirst->second, row,
                                         first, second));
            }
            // Counts every shared element, moved or not, to stay in step with moved.
            ++shared;
            CompareElement(address, inFirst->second, row, first, second, out);
        }
        // Comes after the element's own differences, since these rows follow it in first.
        addOnlyFirst(k + 1);
    }
    return out;
}

ModelRows ReadModelForComparison(const std::string& path, Language language) {
    const std::string bytes = ReadFileBytes(path);
    // Refused bytes raise here, before any row is read.
    CheckParameterBytes(bytes, language);
    // The catalogue affects only where rows are shown in the editor's table, which the comparison
    // does not look at, so an empty one will do.
    return ReadModelRows(TextLines(bytes), Catalogue{}, language);
}

TableAsFile ReadTableForComparison(const RowTable& table, Language language) {
    Text text;
    std::map<std::uint32_t, std::size_t> tableRowFrom;  // by the first line of its source
    std::uint32_t line = 1;
    for (std::size_t i = 0; i < table.Count(); ++i) {
        const Row& row = table.At(i);
        if (!RowIsWritten(row.Caption, row.SubItems)) {
            continue;
        }
        const std::string_view source = table.GetRowSource(i);
        tableRowFrom[line] = i;
        line += static_cast<std::uint32_t>(std::count(source.begin(), source.end(), '\n')) + 1;
        text += source;
        text += "\r\n";
    }
    TableAsFile out;
    out.Model = ReadModelRows(TextLines(text), Catalogue{}, language);
    for (const FileRow& row : out.Model.File) {
        auto at = tableRowFrom.upper_bound(row.Line);
        out.TableRow.push_back(at == tableRowFrom.begin() ? 0 : std::prev(at)->second);
    }
    return out;
}

}  // namespace kt
