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
    Text EditorGroup;  // the group number the panel was filled with (or stored last)
};

// What the caller has to apply to the window after StoreEditedValue.
struct StoreResult {
    bool SourceChanged = false;      // a row source was stored: enable save_it, repaint the rows
    bool GroupHintsChanged = false;  // the group stored: the editor's group becomes NewGroup
    Text NewGroup;
    std::size_t Position = 0;  // the ListView1 row changed (with SourceChanged)
};

// The panel's values joined with "," (a comma only in front of a value when the text built so
// far is not empty): {1,2,3} -> "1,2,3", {"",2} -> "2", {1,""} -> "1,".
Text JoinValues(const std::vector<Text>& values);

// The window's side of a value edit: the panel's values (and a changed group) go through
// Document::EditValue into the document row that EditedRow stands for (in either view),
// whatever row is selected meanwhile. EditorValue becomes the value stored. Does nothing when
// there is no edited row, when it no longer exists, or when the document edit changes nothing.
// A value that would make a line longer than the reader takes (see ReaderTakesWholeLines) is not
// stored: LineTooLongText says why, in the interface language (German when language).
StoreResult StoreEditedValue(Document& doc, EditorState& state, const std::vector<Text>& values,
                             bool groupChanged, const Text& oldGroup, const Text& newGroup,
                             MessageSink& sink, Language language = Language::German);

// Why a value is not stored that the reader would not read back whole.
Text LineTooLongText(Language language);

}  // namespace kt
