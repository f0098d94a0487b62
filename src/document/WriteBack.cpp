#include "document/WriteBack.h"

#include "paramfile/Reader.h"
#include "platform/Messages.h"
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

// Value entries of exactly value and the mark "new".
bool IsMarkedNew(const SubItemList& subItems) {
    return subItems.size() == 2 && subItems[1] == "new";
}

}  // namespace

Text LineTooLongText(Language language) {
    const Text limit = DecimalText(static_cast<long long>(kMaxTakenText));
    return Say(language, Msg::ValueLineTooLong, {limit});
}

ValueEditResult Document::EditValue(std::size_t pos, const Text& editorValue,
                                    const std::vector<Text>& values,
                                    const std::optional<GroupChange>& group, MessageSink& sink,
                                    Language language) {
    const Text joined = JoinValues(values);
    ValueEditResult result{false, editorValue};
    if (!group && (joined.empty() || joined == editorValue)) {
        return result;
    }
    RowState after = StateOf(pos);
    if (Pos(editorValue, after.Source) == 0) {
        sink.ShowMessage(Say(language, Msg::ValueOldNotFound, {editorValue, after.Source}));
        return result;
    }
    if (!joined.empty()) {
        // Stored, the value would be cut off when the file is read again, and the element's
        // closing tag with it.
        Text stored = after.Source;
        ReplaceFirst(stored, ">" + editorValue + "<", ">" + joined + "<");
        if (!ReaderTakesWholeLines(stored) && ReaderTakesWholeLines(after.Source)) {
            sink.ShowMessage(LineTooLongText(language));
            return result;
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
        result.Value = joined;
    }
    if (group) {
        ReplaceFirst(after.Source, "group=\"" + group->Old + "\"", "group=\"" + group->New + "\"");
    }
    if (!joined.empty()) {
        ReplaceFirst(after.Source, ">" + editorValue + "<", ">" + joined + "<");
    }
    ChangeRow(pos, after, ChangeKind::Value);
    result.Changed = true;
    return result;
}

StoreResult StoreEditedValue(Document& doc, EditorState& state, const std::vector<Text>& values,
                             bool groupChanged, const Text& oldGroup, const Text& newGroup,
                             MessageSink& sink, Language language) {
    StoreResult result;
    if (!state.EditedRow) {
        return result;
    }
    // The value reaches the row the editor was filled for, whatever is highlighted meanwhile.
    // A row that has gone since takes no value: the typed text belongs to a row that no longer
    // exists, and writing it anywhere else would corrupt the document.
    const std::optional<std::size_t> target = SourcePositionOf(doc.Rows(), *state.EditedRow);
    if (!target) {
        return result;
    }
    const std::optional<GroupChange> group =
        groupChanged ? std::optional<GroupChange>(GroupChange{oldGroup, newGroup}) : std::nullopt;
    const ValueEditResult edit =
        doc.EditValue(*target, state.EditorValue, values, group, sink, language);
    if (!edit.Changed) {
        return result;
    }
    state.EditorValue = edit.Value;
    result.SourceChanged = true;
    result.Position = *target;
    if (groupChanged) {
        result.GroupHintsChanged = true;
        result.NewGroup = newGroup;
    }
    return result;
}

}  // namespace kt
