#pragma once
// Value write-back: an edited value reaches the file by replacing the old value text between
// the element's tags in its row source (and the old group attribute by the new one); nothing
// is re-serialised.

#include <optional>
#include <vector>

#include "document/Document.h"
#include "paramfile/RowRef.h"
#include "platform/MessageSink.h"

namespace kt {

// The editor state that the write-back reads and updates (main-window fields).
struct EditorState {
    std::optional<RowRef> SelectedRow;  // the row last selected in ListView1 or FilterView
    std::optional<RowRef> EditedRow;    // the row the editor panel was last filled for
    Text EditorValue;                   // the value text the panel was filled with
};

// What the caller has to apply to the window after StoreEditedValue.
struct StoreResult {
    bool SourceChanged = false;      // a row source was stored: enable save_it, repaint the rows
    bool GroupHintsChanged = false;  // give all three group fields NewGroup as hint
    Text NewGroup;
    std::size_t Position = 0;  // the ListView1 row changed (with SourceChanged)
};

// The panel's values joined with "," (a comma only in front of a value when the text built so
// far is not empty): {1,2,3} -> "1,2,3", {"",2} -> "2", {1,""} -> "1,".
Text JoinValues(const std::vector<Text>& values);

// Stores the panel's values (and a changed group) into the target ListView1 row of doc and its
// row source, as one change of the document's history: the target is SelectedRow itself, or
// for an edit made in FilterView the ListView1 row at SelectedRow's source position (whose
// FilterView copy in filter is updated too). Updates the visible values, removes a "new" mark
// and sets EditorValue to the joined value.
// Does nothing when there is no edited row, when nothing changed (the joined value is empty or
// equals EditorValue and the group is unchanged), or when the edited or the target row no
// longer exists. Shows "Old Value:<old> nicht in <source> gefunden!" and changes nothing when
// EditorValue is empty or not in the row source.
StoreResult StoreEditedValue(Document& doc, RowTable& filter, EditorState& state,
                             const std::vector<Text>& values, bool groupChanged,
                             const Text& oldGroup, const Text& newGroup, MessageSink& sink);

}  // namespace kt
