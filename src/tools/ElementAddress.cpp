/*
 * Turns the rows of a file into element addresses and finds the element that a given name means.
 * StepsOf works out the path of each row with the occurrence numbers of its names; AddressText
 * prints such a path, and Candidates compares it with the steps that SplitPath reads from the
 * user's text. FindElement tries a row number first, then the paths, then the documented elements
 * the file lacks, and AddressProblem puts a failed result into words.
 */
#include "tools/ElementAddress.h"

#include <charconv>
#include <map>
#include <set>
#include <utility>

#include "platform/Messages.h"
#include "platform/Ttunit.h"

namespace kt {

namespace {

// One name of an address: the element's name and which of its parent's elements of that name
// it is (Index from 1, Of how many there are).
struct Step {
    Text Name;
    std::size_t Index = 1;
    std::size_t Of = 1;
};

// The steps of every file row (none for a row that begins no element), and whether addresses
// leave out the one top-level element.
struct AddressSteps {
    std::vector<std::vector<Step>> Rows;
    bool BelowRoot = false;
};

// What a step stands for: an element by its number, or a one-line element by its row.
using Identity = std::pair<bool, std::size_t>;  // (is a row, number)

// The elements of one name in one parent, in the order the file first shows them.
struct NameGroup {
    std::map<Identity, std::size_t> Position;  // from 0
};

// Two passes are needed: an element's position is known when it first appears, but how many share
// its name only after the last row. With two Color elements in element 5, the group (5, "color")
// ends with positions 0 and 1 and size 2, so their steps get Index 1 and 2, both with Of 2.
AddressSteps StepsOf(const std::vector<FileRow>& rows) {
    // The element that step k of a row stands for, and the element it lies in (0: the top).
    auto identity = [](const FileRow& row, std::size_t i, std::size_t k) -> Identity {
        if (k == row.Ancestors.size()) {
            // An element that opens goes by its number, which the rows inside it repeat in Within;
            // a one-line element goes by its row. The flag keeps row 3 and element 3 apart.
            return row.Opens != 0 ? Identity{false, row.Opens} : Identity{true, i};
        }
        return {false, k < row.Within.size() ? row.Within[k] : 0};
    };
    auto parent = [](const FileRow& row, std::size_t k) -> std::size_t {
        return k == 0 || k > row.Within.size() ? 0 : row.Within[k - 1];
    };
    auto nameAt = [](const FileRow& row, std::size_t k) -> const Text& {
        return k < row.Ancestors.size() ? row.Ancestors[k] : row.Name;
    };

    std::map<std::pair<std::size_t, Text>, NameGroup> groups;
    std::set<Identity> topLevel;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const FileRow& row = rows[i];
        if (row.Name.empty()) {
            continue;
        }
        for (std::size_t k = 0; k <= row.Ancestors.size(); ++k) {
            NameGroup& group = groups[{parent(row, k), LowerAscii(nameAt(row, k))}];
            const Identity id = identity(row, i, k);
            // The size is read before the insertion, so a new element gets the next free position.
            // One met again as an ancestor of a later row keeps its first position.
            group.Position.try_emplace(id, group.Position.size());
            if (k == 0) {
                topLevel.insert(id);
            }
        }
    }

    AddressSteps out;
    out.BelowRoot = topLevel.size() == 1;
    out.Rows.resize(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const FileRow& row = rows[i];
        if (row.Name.empty()) {
            continue;
        }
        for (std::size_t k = 0; k <= row.Ancestors.size(); ++k) {
            const NameGroup& group = groups.at({parent(row, k), LowerAscii(nameAt(row, k))});
            out.Rows[i].push_back(Step{nameAt(row, k), group.Position.at(identity(row, i, k)) + 1,
                                       group.Position.size()});
        }
    }
    return out;
}

Text AddressText(const std::vector<Step>& steps, bool belowRoot) {
    if (steps.empty()) {
        return {};
    }
    // The root itself keeps its step, or its address would be empty. Below a single root, project
    // and Mass give "Mass"; with several top-level elements they give "/project/Mass".
    const bool leaveRoot = belowRoot && steps.size() > 1;
    Text text = leaveRoot ? Text() : Text("/");
    for (std::size_t k = leaveRoot ? 1 : 0; k < steps.size(); ++k) {
        if (k > (leaveRoot ? 1u : 0u)) {
            text += "/";
        }
        text += steps[k].Name;
        if (steps[k].Of > 1) {
            text += "[" + DecimalText(static_cast<long long>(steps[k].Index)) + "]";
        }
    }
    return text;
}

// A name as given: "Face[3]" names the third Face, "Face" any.
struct GivenStep {
    Text Name;
    std::optional<std::size_t> Index;
};

// "Face[3]" gives Face and 3, while "Face[0]", "Face[]" and "[3]" stay whole as names without an
// index. The npos test comes first, so back() is not called on an empty text.
GivenStep ParseStep(const Text& text) {
    const std::size_t open = text.find('[');
    if (open == Text::npos || open == 0 || text.back() != ']') {
        return {text, std::nullopt};
    }
    std::size_t n = 0;
    const char* first = text.data() + open + 1;
    const char* last = text.data() + text.size() - 1;
    const auto [end, ec] = std::from_chars(first, last, n);
    if (ec != std::errc() || end != last || first == last || n == 0) {
        return {text, std::nullopt};
    }
    return {text.substr(0, open), n};
}

// Gives at least one step, even for an empty path, so callers may use back() on the result.
std::vector<GivenStep> SplitPath(const Text& path) {
    std::vector<GivenStep> steps;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        steps.push_back(
            ParseStep(path.substr(start, slash == Text::npos ? Text::npos : slash - start)));
        if (slash == Text::npos) {
            return steps;
        }
        start = slash + 1;
    }
}

// True when given names the last given.size() steps of the row's, from its step `from` on.
bool MatchesFrom(const std::vector<Step>& steps, std::size_t from,
                 const std::vector<GivenStep>& given) {
    // The lengths must fit exactly: this keeps steps[from + k] in range and stops a path from the
    // top from matching just the beginning of a deeper one.
    if (from + given.size() != steps.size()) {
        return false;
    }
    for (std::size_t k = 0; k < given.size(); ++k) {
        const Step& own = steps[from + k];
        if (!EqualsIgnoringAsciiCase(own.Name, given[k].Name) ||
            (given[k].Index && *given[k].Index != own.Index)) {
            return false;
        }
    }
    return true;
}

// "#12" gives 12. "#", "#1x" and a number too large for size_t give none, and FindElement then
// looks for the text as a name.
std::optional<std::size_t> RowNumber(const Text& name) {
    if (name.size() < 2 || name[0] != '#') {
        return std::nullopt;
    }
    std::size_t n = 0;
    const auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
    if (ec != std::errc() || end != name.data() + name.size()) {
        return std::nullopt;
    }
    return n;
}

// n indexes Shown from 0. A number past the end leaves the default outcome, NotFound.
AddressResult ByRow(const ModelRows& model, std::size_t n) {
    AddressResult result;
    if (n >= model.Shown.size()) {
        return result;
    }
    const ShownRow& shown = model.Shown[n];
    if (shown.File) {
        result.Outcome = AddressOutcome::Found;
        result.Row = *shown.File;
    } else {
        result.Outcome = shown.New ? AddressOutcome::Missing : AddressOutcome::Header;
    }
    return result;
}

// The rows whose address is name, or (when none is) whose path ends with it.
std::vector<std::size_t> Candidates(const AddressSteps& all, const Text& name) {
    const bool fromTop = StartsWith(name, "/");
    const std::vector<GivenStep> given = SplitPath(fromTop ? name.substr(1) : name);
    std::vector<std::size_t> exact;
    std::vector<std::size_t> tail;
    for (std::size_t i = 0; i < all.Rows.size(); ++i) {
        const std::vector<Step>& steps = all.Rows[i];
        // Leaving out paths longer than the row's own also keeps the unsigned steps.size() -
        // given.size() below from wrapping around.
        if (steps.empty() || given.size() > steps.size()) {
            continue;
        }
        if (fromTop) {
            if (MatchesFrom(steps, 0, given)) {
                exact.push_back(i);
            }
            continue;
        }
        // Below a single root, "Mass" fits project/Mass from step 1 and is exact, while
        // project/Rotor/Mass fits only by its tail. Tails count only when nothing is exact, so the
        // deeper Mass does not make the name ambiguous.
        if (all.BelowRoot && steps.size() > 1 && MatchesFrom(steps, 1, given)) {
            exact.push_back(i);
        } else if (MatchesFrom(steps, steps.size() - given.size(), given)) {
            tail.push_back(i);
        }
    }
    return exact.empty() ? tail : exact;
}

}  // namespace

std::vector<Text> ElementAddresses(const std::vector<FileRow>& rows) {
    const AddressSteps all = StepsOf(rows);
    std::vector<Text> addresses;
    addresses.reserve(rows.size());
    for (const std::vector<Step>& steps : all.Rows) {
        addresses.push_back(AddressText(steps, all.BelowRoot));
    }
    return addresses;
}

AddressResult FindElement(const ModelRows& model, const Text& name) {
    if (const std::optional<std::size_t> n = RowNumber(name)) {
        return ByRow(model, *n);
    }
    AddressResult result;
    result.Candidates = Candidates(StepsOf(model.File), name);
    if (result.Candidates.size() == 1) {
        result.Outcome = AddressOutcome::Found;
        result.Row = result.Candidates.front();
        result.Candidates.clear();
    } else if (result.Candidates.size() > 1) {
        result.Outcome = AddressOutcome::Ambiguous;
    } else {
        // Only the last name is compared with the captions, without its parents or index:
        // "Rotor/Mass[2]" is Missing when a new row Mass is shown.
        const std::vector<GivenStep> given = SplitPath(name);
        for (const ShownRow& shown : model.Shown) {
            if (shown.New && EqualsIgnoringAsciiCase(shown.Caption, given.back().Name)) {
                result.Outcome = AddressOutcome::Missing;
            }
        }
    }
    return result;
}

Text AddressProblem(const ModelRows& model, const Text& name, const AddressResult& result,
                    Language language) {
    switch (result.Outcome) {
        case AddressOutcome::Found:
            break;
        case AddressOutcome::NotFound:
            return Say(language, Msg::AddressNotFound, {name});
        case AddressOutcome::Missing:
            return Say(language, Msg::AddressMissing, {name});
        case AddressOutcome::Header:
            return Say(language, Msg::AddressHeader, {name});
        case AddressOutcome::Ambiguous: {
            Text text = Say(language, Msg::AddressAmbiguous,
                            {name, DecimalText(static_cast<long long>(result.Candidates.size()))});
            const std::vector<Text> addresses = ElementAddresses(model.File);
            // Candidates index model.File, so result must come from FindElement on this same
            // model.
            for (std::size_t row : result.Candidates) {
                const FileRow& element = model.File[row];
                text += "\n  " + addresses[row];
                if (element.Shown) {
                    text += "  #" + DecimalText(static_cast<long long>(*element.Shown));
                }
                text += "  " + Say(language, Msg::AddressLine, {DecimalText(element.Line)});
            }
            return text;
        }
    }
    return {};
}

}  // namespace kt
