#pragma once
// The open parameter file: its rows and row sources, its path, what loading did to it, whether
// it holds changes that are not in the file, and the history of the user's changes. The window
// and the batch commands drive the same object, so that they open, change and save a file the
// same way.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/Catalogue.h"
#include "paramfile/RowTable.h"
#include "paramfile/Writer.h"
#include "platform/FileIdentity.h"
#include "platform/FileStore.h"
#include "platform/LineReader.h"
#include "platform/MessageSink.h"
#include "platform/Messages.h"

namespace kt {

// The time of day as the backup copy's name shows it (the user's long time format).
using TimeOfDaySource = std::function<Text()>;

// What opening needs besides the file: the catalogue that orders the rows and adds the missing
// elements, the interface language (names of new elements' groups, the report) and expert mode
// (the check-box rule that the selection of row 0 applies).
struct ShapePlan;

struct OpenSettings {
    const Catalogue& Descriptions;
    Language UiLanguage = Language::German;
    bool ExpertMode = false;
    // The shaping plan of Descriptions in UiLanguage, when the catalogue's owner keeps one, so
    // that an open does not work it out again; a plan made for another catalogue or language is
    // not used.
    const ShapePlan* Shape = nullptr;
};

// The kinds of change a user makes to the document.
enum class ChangeKind {
    Value,       // a stored value or group number
    Editable,    // a check box switched in expert mode (edit="yes"/"no")
    AddElement,  // a colour or texture element added
};

// A row as the history keeps it: the row's texts and check box and its row source.
struct RowState {
    Text Caption;
    SubItemList SubItems;
    bool Checked = false;
    Text Source;
    bool operator==(const RowState&) const = default;
};

// One change: the row at Position before and after it. An added row has no Before.
struct HistoryEntry {
    ChangeKind Kind = ChangeKind::Value;
    std::size_t Position = 0;
    std::optional<RowState> Before;
    std::optional<RowState> After;
    bool ChangesFile = true;    // false when the file written would stay the same (a new element)
    bool WithPrevious = false;  // undone and redone together with the entry before it
};

// What an undo or a redo did to the table, for the views.
struct HistoryStep {
    ChangeKind Kind = ChangeKind::Value;
    std::size_t Position = 0;  // the row changed, inserted or removed
    bool Inserted = false;     // a row now stands at Position that was not there
    bool Removed = false;      // the row at Position is gone; the rows behind it moved up
    bool Several = false;      // more rows than the one at Position changed (see ChangeRows)
};

// What a listener hears of the document's rows: each insertion, removal and reset announced
// before and after it happens (a view model needs both), each changed row after the change.
// Positions are those of the rows at the moment of the notice.
class DocumentListener {
  public:
    virtual ~DocumentListener() = default;
    virtual void RowsAboutToReset() {}
    virtual void RowsReset() {}
    virtual void RowAboutToBeInserted(std::size_t /*pos*/) {}
    virtual void RowInserted(std::size_t /*pos*/) {}
    virtual void RowAboutToBeRemoved(std::size_t /*pos*/) {}
    virtual void RowRemoved(std::size_t /*pos*/) {}
    virtual void RowChanged(std::size_t /*pos*/) {}
};

// A group number changed in the editor: the text it had and the text it gets.
struct GroupChange {
    Text Old;
    Text New;
};

// What a value edit did.
struct ValueEditResult {
    bool Changed = false;  // the row and its source were changed (one change of the history)
    Text Value;            // the value the row holds now (the joined values when they changed)
};

// A write in place of the file at path that was cut short (see InterruptedSaveCopy) left its
// copy of the old content: when the file still holds those bytes the copy just goes; otherwise
// sink is asked whether to put the old content back. Yes puts it back and the work goes on; No
// leaves file and copy as they are and raises InOutError naming the copy. Questions and the
// error are in the interface language.
void ResolveInterruptedSave(const std::string& path, Language language, MessageSink& sink);

struct LoadedDocument;

class Document {
  public:
    explicit Document(TimeOfDaySource timeOfDay);

    // Opens the file at path as the open command does: reads it (reader messages to sink),
    // brings it into documentation order, adds group headers and the missing documented
    // elements, and applies the check-box rule to row 0 as its selection does. Empties the
    // history; nothing is unsaved afterwards; remembers what the file is (see DiskChange).
    // Raises InOutError when the file cannot be read or would be damaged by saving it (see
    // CheckParameterBytes), and TableFullError when it needs more than kMaxRows rows; the
    // document is unchanged then.
    void Open(const std::string& path, const OpenSettings& settings, MessageSink& sink);
    // The same on lines already read (path names the file they came from).
    void OpenLines(const std::string& path, const std::vector<Text>& lines,
                   const OpenSettings& settings, MessageSink& sink);
    void OpenLines(const std::string& path, const TextLines& lines, const OpenSettings& settings,
                   MessageSink& sink);
    // Takes rows built elsewhere (by a test, a tool) as the open document of path, as they are:
    // no normalisation, an empty history, nothing unsaved. read, when given, is what the file
    // was when the rows were read from it (see DiskChange).
    void Assign(RowTable rows, const std::string& path,
                std::optional<FileIdentity> read = std::nullopt);
    // Forgets the open file: no rows, no path, no history.
    void Close();

    bool IsOpen() const { return open_; }
    const RowTable& Rows() const { return rows_; }
    // The full path of the open file (the file name of the open dialog).
    const std::string& FilePath() const { return path_; }
    // The folder of the open file with its trailing separator, and its file name.
    const Text& ParamFilePath() const { return paramFilePath_; }
    const Text& ParamFileName() const { return paramFileName_; }
    // The name that messages and questions give the file: its name, else its whole path.
    Text ShownName() const;
    bool NewElementsAdded() const { return newElementsAdded_; }
    bool OrderChanged() const { return orderChanged_; }
    // The closing report of the open command, "" when there is nothing to report.
    Text LoadReport(Language language) const;

    // True when the file would change if the document were saved now.
    bool Unsaved() const;

    struct SaveOutcome {
        bool Written = false;   // the file holds the document
        bool Reopened = false;  // written with Face elements and opened again
    };
    // Saves to FilePath(): with makeBackup first the backup copy, then every row written (see
    // SaveDocument), all under the file's lock. An earlier save of the file that was cut short
    // is dealt with first (see ResolveInterruptedSave; not put back: nothing is saved). When
    // another program has changed the file since it was opened or saved, sink is asked first
    // whether to overwrite it; No saves nothing. A change made after that, while the backup is
    // made, refuses the save. The first save of a file that ended in a byte 26 says that the
    // mark is left out. After a faces conversion
    // the file is opened again with settings (the history starts anew). A written file marks
    // the clean state; a failed one keeps the changes unsaved. Messages and questions go to
    // sink in the language of settings. Raises what opening again raises.
    SaveOutcome Save(bool makeBackup, FileStore& files, const OpenSettings& settings,
                     MessageSink& sink);
    // Writes the whole document to path and goes on there: FilePath, ParamFilePath and
    // ParamFileName follow the new name, and the state written is the clean one (the history
    // stays). A file already at path is replaced like a saved one, after its backup copy; a
    // new name needs none. When the write fails the document stays with its old file and its
    // changes. After a faces conversion the new file is opened again, as Save does.
    SaveOutcome SaveAs(const std::string& path, FileStore& files, const OpenSettings& settings,
                       MessageSink& sink);

    // How the file on disk compares with the one this document was opened from or last saved
    // to. Same when the document came from no file (Assign) or is closed.
    DiskState DiskChange() const;
    // The file on disk as it is now counts as the document's file: the next save overwrites
    // it without asking.
    void AcceptDiskVersion();
    // The question whether to overwrite a file that another program changed, in the
    // interface language.
    Text DiskChangedQuestion(Language language) const;

    // Listeners are told of every change of the rows until they are removed; the document
    // does not own them.
    void AddListener(DocumentListener* listener);
    void RemoveListener(DocumentListener* listener);

    // --- changes ---
    // The value edit of the editor and of --set: values joined with "," (see JoinValues) take
    // the place of editorValue, the value text the editor was filled with, between the tags of
    // row pos's source, and the group, when given, replaces group="Old" by group="New". The
    // row shows the new value and loses a "new" mark; one change of the history. Nothing
    // happens when neither the value (empty or equal to editorValue) nor the group changes.
    // Shows "Old Value:<old> nicht in <source> gefunden!" and changes nothing when editorValue
    // is empty or not in the source. RangeError outside the table.
    // A value that would make the line longer than the reader takes is not stored either, with
    // a message in the interface language (German when language).
    ValueEditResult EditValue(std::size_t pos, const Text& editorValue,
                              const std::vector<Text>& values,
                              const std::optional<GroupChange>& group, MessageSink& sink,
                              Language language = Language::German);
    // Sets row pos to after (texts, check box, source) as one change of the given kind.
    // Nothing is recorded when after equals the row as it is. RangeError outside the table.
    void ChangeRow(std::size_t pos, const RowState& after, ChangeKind kind);
    // Sets each row to its state as one change of the history, which one undo takes back
    // whole; rows already in their state are left out. RangeError outside the table (nothing
    // is changed then).
    void ChangeRows(const std::vector<std::pair<std::size_t, RowState>>& changes, ChangeKind kind);
    // Sets the check box of row pos without recording a change: the check-box rule keeps the
    // box in step with the row source it does not change.
    void ShowChecked(std::size_t pos, bool checked);
    // Inserts the colour or texture element of a menu tag (see AddColourElement) as one
    // change; returns its position, none for an unknown tag. TableFullError when full.
    std::optional<std::size_t> AddColourElement(int tag, MessageSink& sink);

    // The row at pos as the history keeps it.
    RowState StateOf(std::size_t pos) const;

    // --- history ---
    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < history_.size(); }
    // The change that Undo or Redo would take back or make again; none when there is none.
    const HistoryEntry* NextUndo() const;
    const HistoryEntry* NextRedo() const;
    // Takes back the last change, or makes the last undone change again. RangeError when
    // there is nothing to undo or redo.
    HistoryStep Undo();
    HistoryStep Redo();
    // The document as it is now is the file's content.
    void MarkClean();

  private:
    // Makes loaded (the open command's table, built aside) the open document of path.
    void OpenLoaded(const std::string& path, std::unique_ptr<LoadedDocument> loaded,
                    const OpenSettings& settings);
    // The open document becomes rows of path, as read: no flags, an empty history, clean.
    void Replace(RowTable rows, const std::string& path);
    // The path and its folder and name parts.
    void SetPath(const std::string& path);
    // After a successful write: the clean state, the file's identity, and the re-open after a
    // faces conversion.
    SaveOutcome Written(const SaveResult& result, const OpenSettings& settings, MessageSink& sink);
    void Record(HistoryEntry entry);
    void Apply(std::size_t pos, const std::optional<RowState>& from,
               const std::optional<RowState>& to);
    void SetRow(std::size_t pos, const RowState& state);
    template <class Notice>
    void Tell(Notice notice) {
        for (DocumentListener* listener : listeners_) {
            notice(*listener);
        }
    }

    TimeOfDaySource timeOfDay_;
    bool open_ = false;
    RowTable rows_;
    std::string path_;
    Text paramFilePath_;
    Text paramFileName_;
    bool newElementsAdded_ = false;
    bool orderChanged_ = false;
    // What the file was when it was read or written; none when the rows came from elsewhere.
    std::optional<FileIdentity> disk_;
    // Unsaved without a change in the history: the check-box rule changed row 0 at opening.
    bool changedAtOpen_ = false;
    // The file read ended in a byte 26, which the writer does not write again.
    bool endMarkRead_ = false;

    std::vector<DocumentListener*> listeners_;
    std::vector<HistoryEntry> history_;
    std::size_t done_ = 0;                  // entries applied
    std::optional<std::size_t> clean_ = 0;  // done_ of the state the file holds; none: lost
};

}  // namespace kt
