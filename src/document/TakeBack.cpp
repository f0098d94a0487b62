/*
 * Takes differences between the open document and another version of the file over into the
 * document's table rows. A comparison is made first and then handed, with the index of a
 * difference, to the calls that test or take it. Each take works on a copy of the row's state: the
 * rules refuse the difference or rewrite the copy, and the document itself changes only through
 * its own change methods, which keep the history. The comparison holds table positions from when
 * it was made, so it must be made anew once rows are inserted or removed.
 */
#include "document/TakeBack.h"

#include <map>

#include "platform/Messages.h"
#include "platform/Ttunit.h"

namespace kt {

namespace {

// The check box the reader gives a row source: set when its first tag says "yes".
bool CheckedBySource(const Text& source) {
    // The search ends at the first '>', so a "yes" in the value does not count: <A
    // edit="no">yes</A> gives false. Without a '>' the whole source is searched.
    const std::size_t end = source.find('>');
    return Contains(std::string_view(source).substr(0, end == Text::npos ? source.size() : end + 1),
                    "yes");
}

// The row marked "new" that stands for a documented element of this address, if any.
std::optional<std::size_t> NewRowFor(const RowTable& rows, const Text& address) {
    // Rows are matched by caption alone, so an address containing a slash or an opening bracket
    // gets no row.
    if (address.find_first_of("/[") != Text::npos) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < rows.Count(); ++i) {
        const Row& row = rows.At(i);
        Text name = row.Caption;
        // Leading dashes are not part of the name: "--Width" is compared as "Width". The first
        // matching row wins.
        while (StartsWith(name, "-")) {
            name.erase(0, 1);
        }
        if (row.HasMark("new") && EqualsIgnoringAsciiCase(Trim(name), address)) {
            return i;
        }
    }
    return std::nullopt;
}

// The state of the table row after taking d into state; the refusal when it cannot be.
TakeRefusal Apply(const VersionComparison& c, const ElementDifference& d, bool expertMode,
                  RowState& state, ChangeKind& kind) {
    // Every refusal below is returned before the first write to state, so a refused difference
    // leaves the caller's copy as it was.
    switch (d.Kind) {
        case DifferenceKind::OnlyFirst:
            return TakeRefusal::OnlyHere;
        case DifferenceKind::Moved:
            // The state stays as it is: the row keeps its place, and ChangeRow finds nothing to
            // record.
            return TakeRefusal::None;
        case DifferenceKind::OnlySecond: {
            // As a value typed into the red row: the element's text from there, and it is
            // written from now on.
            state.Source = c.There.Rows.GetRowSource(*d.SecondRow);
            if (state.SubItems.empty()) {
                state.SubItems.emplace_back();
            }
            state.SubItems[0] = c.There.Rows.At(*d.SecondRow).Value();
            if (state.SubItems.size() > 1) {
                state.SubItems[1].clear();
            }
            state.Checked = CheckedBySource(state.Source);
            kind = ChangeKind::Value;
            return TakeRefusal::None;
        }
        case DifferenceKind::Value:
        case DifferenceKind::Attribute:
            break;
    }
    // The edit attribute is what sets write protection, so it is tested against expert mode
    // instead of the check box. Otherwise a protected row could never be unlocked by a take.
    const bool edit = d.Kind == DifferenceKind::Attribute && d.Attribute == "edit";
    if (edit && !expertMode) {
        return TakeRefusal::ExpertOnly;
    }
    if (!edit && !state.Checked) {
        return TakeRefusal::WriteProtected;
    }
    // Built from the row's current source, not the one compared, so edits made to the row since
    // then are the starting point.
    const std::optional<Text> taken =
        TakenSource(state.Source, c.There.Rows.GetRowSource(*d.SecondRow), d);
    if (!taken) {
        return TakeRefusal::Unreadable;
    }
    state.Source = *taken;
    // The shown value must follow the source. An attribute difference leaves the value column
    // alone.
    if (d.Kind == DifferenceKind::Value) {
        if (state.SubItems.empty()) {
            state.SubItems.emplace_back();
        }
        state.SubItems[0] = c.There.Rows.At(*d.SecondRow).Value();
    }
    if (edit) {
        state.Checked = CheckedBySource(state.Source);
        kind = ChangeKind::Editable;
    }
    return TakeRefusal::None;
}

}  // namespace

VersionComparison CompareWithVersion(const Document& doc, ModelRows there, Language language) {
    VersionComparison c;
    c.Here = ReadTableForComparison(doc.Rows(), language);
    c.There = std::move(there);
    // Compared last, because the differences refer by index to the rows of both sides already
    // stored in c.
    c.Differences = CompareModels(c.Here.Model, c.There);
    return c;
}

Text TakeRefusalText(TakeRefusal refusal, Language language) {
    switch (refusal) {
        case TakeRefusal::None:
            break;
        case TakeRefusal::OnlyHere:
            return Say(language, Msg::TakeOnlyHere);
        case TakeRefusal::NotInTable:
            return Say(language, Msg::TakeNotInTable);
        case TakeRefusal::WriteProtected:
            return Say(language, Msg::TakeWriteProtected);
        case TakeRefusal::ExpertOnly:
            return Say(language, Msg::TakeExpertOnly);
        case TakeRefusal::Unreadable:
            return Say(language, Msg::TakeUnreadable);
    }
    return {};
}

std::optional<std::size_t> TableRowOf(const Document& doc, const VersionComparison& c,
                                      std::size_t i) {
    const ElementDifference& d = c.Differences.at(i);
    if (d.FirstRow) {
        // FirstRow counts rows of the compared model, so it is translated to a table position.
        return c.Here.TableRow.at(*d.FirstRow);
    }
    return NewRowFor(doc.Rows(), d.Address);
}

namespace {

// Difference i applied to its table row's state as it is now: the refusal, else row and state.
struct PlannedTake {
    TakeRefusal Refusal = TakeRefusal::None;
    std::size_t Row = 0;
    RowState After;
    ChangeKind Kind = ChangeKind::Value;
};

PlannedTake Plan(const Document& doc, const VersionComparison& c, std::size_t i, bool expertMode) {
    PlannedTake plan;
    const std::optional<std::size_t> row = TableRowOf(doc, c, i);
    if (!row) {
        // Only an element missing from the document can lack a "new" row; a missing row for any
        // other kind is reported as unreadable.
        plan.Refusal = c.Differences.at(i).Kind == DifferenceKind::OnlySecond
                           ? TakeRefusal::NotInTable
                           : TakeRefusal::Unreadable;
        return plan;
    }
    plan.Row = *row;
    plan.After = doc.StateOf(*row);
    // The unchecked index is in range here: TableRowOf has already thrown for a bad one.
    plan.Refusal = Apply(c, c.Differences[i], expertMode, plan.After, plan.Kind);
    return plan;
}

}  // namespace

TakeRefusal CanTake(const Document& doc, const VersionComparison& c, std::size_t i,
                    bool expertMode) {
    // Runs the same plan as TakeDifference and discards it, so both give the same answer while
    // document and comparison stay unchanged.
    return Plan(doc, c, i, expertMode).Refusal;
}

TakeRefusal TakeDifference(Document& doc, const VersionComparison& c, std::size_t i,
                           bool expertMode) {
    const PlannedTake plan = Plan(doc, c, i, expertMode);
    if (plan.Refusal == TakeRefusal::None) {
        doc.ChangeRow(plan.Row, plan.After, plan.Kind);
    }
    return plan.Refusal;
}

TakeAllResult TakeAllDifferences(Document& doc, const VersionComparison& c, bool expertMode) {
    TakeAllResult result;
    std::map<std::size_t, RowState> states;  // by table row, as the takes leave it
    std::vector<std::size_t> order;
    bool editable = false;
    for (std::size_t i = 0; i < c.Differences.size(); ++i) {
        const std::optional<std::size_t> row = TableRowOf(doc, c, i);
        if (!row) {
            ++result.Refused;
            continue;
        }
        // An entry already present is kept, so a second difference of the same row builds on the
        // first. If a taken edit attribute sets the box, a later value difference of that row
        // passes the write protection test.
        auto [at, added] = states.try_emplace(*row, doc.StateOf(*row));
        // Worked on as a copy and stored back only after success.
        RowState state = at->second;
        ChangeKind kind = ChangeKind::Value;
        if (Apply(c, c.Differences[i], expertMode, state, kind) != TakeRefusal::None) {
            ++result.Refused;
            continue;
        }
        ++result.Taken;
        editable = editable || kind == ChangeKind::Editable;
        at->second = std::move(state);
        if (added) {
            order.push_back(*row);
        }
    }
    std::vector<std::pair<std::size_t, RowState>> changes;
    changes.reserve(order.size());
    for (std::size_t row : order) {
        changes.emplace_back(row, states.at(row));
    }
    // One history step has one kind, so a single edit attribute taken makes the whole step
    // Editable.
    doc.ChangeRows(changes, editable ? ChangeKind::Editable : ChangeKind::Value);
    return result;
}

}  // namespace kt
