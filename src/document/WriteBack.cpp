#include "document/WriteBack.h"

#include "platform/Ttunit.h"

namespace kt {

Text JoinValues(const std::vector<Text>& values) {
    Text joined;
    for (const Text& value : values) {
        if (!joined.empty()) {
            joined += ",";
        }
        joined += value;
    }
    return joined;
}

namespace {

// The ListView1 row whose source an edit changes: SelectedRow itself, or for an edit made in
// FilterView the row at SelectedRow's source position. None when it cannot be found (any more),
// or when the selection lies in the other view than the edit: a FilterView position taken as a
// ListView1 position would name some unrelated row.
std::optional<std::size_t> TargetRow(const Views& views, const EditorState& state) {
    if (!state.SelectedRow || state.SelectedRow->View != state.EditedRow->View) {
        return std::nullopt;
    }
    return views.SourcePosition(*state.SelectedRow);
}

// Value entries of exactly value and the mark "new" (a FilterView copy has a third entry).
bool IsMarkedNew(const std::vector<Text>& subItems) {
    return subItems.size() == 2 && subItems[1] == "new";
}

}  // namespace

StoreResult StoreEditedValue(Document& doc, RowTable& filter, EditorState& state,
                             const std::vector<Text>& values, bool groupChanged,
                             const Text& oldGroup, const Text& newGroup, MessageSink& sink) {
    StoreResult result;
    if (!state.EditedRow) {
        return result;
    }
    const Text joined = JoinValues(values);
    const Text old = state.EditorValue;
    if (!groupChanged && (joined.empty() || joined == old)) {
        return result;
    }

    // A row that has gone since the panel was filled takes no value: the typed text belongs
    // to a row that no longer exists, and writing it anywhere else would corrupt the document.
    const Views views{doc.Rows(), filter};
    const std::optional<std::size_t> editedPos = views.IndexOf(*state.EditedRow);
    const std::optional<std::size_t> target = TargetRow(views, state);
    if (!editedPos || !target) {
        return result;
    }

    RowState after = doc.StateOf(*target);
    if (Pos(old, after.Source) == 0) {
        sink.ShowMessage("Old Value:" + old + " nicht in " + after.Source + " gefunden!");
        return result;
    }

    // The FilterView copy the edit was made in shows the new value too.
    if (state.EditedRow->View == ViewKind::Filter) {
        Row& edited = filter.At(*editedPos);
        if (!joined.empty()) {
            edited.SetValue(joined);
        }
        if (IsMarkedNew(edited.SubItems)) {
            edited.SubItems[1].clear();
        }
    }
    if (IsMarkedNew(after.SubItems)) {
        after.SubItems.pop_back();
    }
    if (!joined.empty()) {
        if (after.SubItems.empty()) {
            after.SubItems.push_back(joined);
        } else {
            after.SubItems[0] = joined;
        }
        state.EditorValue = joined;
    }

    if (groupChanged) {
        ReplaceFirst(after.Source, "group=\"" + oldGroup + "\"", "group=\"" + newGroup + "\"");
        result.GroupHintsChanged = true;
        result.NewGroup = newGroup;
    }
    if (!joined.empty()) {
        ReplaceFirst(after.Source, ">" + old + "<", ">" + joined + "<");
    }
    doc.ChangeRow(*target, after, ChangeKind::Value);
    result.SourceChanged = true;
    result.Position = *target;
    return result;
}

}  // namespace kt
