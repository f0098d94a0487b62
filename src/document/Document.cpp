#include "document/Document.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/Errors.h"
#include "platform/LineReader.h"
#include "platform/Messages.h"
#include "platform/StdFileStore.h"
#include "table/LoadDocument.h"
#include "table/RowRules.h"
#include "tools/NewColourElement.h"

namespace kt {

namespace {

RowState StateFrom(const Row& row, std::string_view source) {
    return RowState{row.Caption, row.SubItems, row.Checked, Text(source)};
}

}  // namespace

Document::Document(TimeOfDaySource timeOfDay) : timeOfDay_(std::move(timeOfDay)) {}

// Returns normally when no copy is left over, when the interrupted save had changed nothing, or
// when the user lets the copy be put back. A refusal throws, so that Open and Save stop before
// they read or write the file.
void ResolveInterruptedSave(const std::string& path, Language language, MessageSink& sink) {
    const std::optional<std::string> copy = InterruptedSaveCopy(path);
    if (!copy) {
        return;
    }
    if (InterruptedSaveChangedNothing(path)) {
        DropInterruptedSave(path);
        return;
    }
    const Text name = SplitOpenPath(path).FileName;
    const bool putBack =
        sink.AskQuestion(Say(language, Msg::InterruptedSaveQuestion, {name, *copy}));
    if (!putBack) {
        throw InOutError(Say(language, Msg::InterruptedSaveKept, {*copy}));
    }
    PutBackInterruptedSave(path);
}

void Document::Open(const std::string& path, const OpenSettings& settings, MessageSink& sink) {
    ResolveInterruptedSave(path, settings.UiLanguage, sink);
    std::string bytes;
    const FileIdentity identity = ReadWithIdentity(path, bytes);
    CheckParameterBytes(bytes, settings.UiLanguage);
    OpenLines(path, TextLines(bytes), settings, sink);
    disk_ = identity;
    endMarkRead_ = !bytes.empty() && bytes.find('\x1a') != std::string::npos;
}

namespace {

// The open command's table of the lines, with the plan that the settings bring when it is the
// plan of their catalogue and language.
template <class Lines>
std::unique_ptr<LoadedDocument> LoadForOpen(const Lines& lines, const OpenSettings& settings,
                                            MessageSink& sink) {
    if (settings.Shape != nullptr &&
        settings.Shape->IsFor(settings.Descriptions, settings.UiLanguage)) {
        return LoadParameterLines(lines, *settings.Shape, sink);
    }
    return LoadParameterLines(lines, settings.Descriptions, settings.UiLanguage, sink);
}

}  // namespace

void Document::OpenLines(const std::string& path, const std::vector<Text>& lines,
                         const OpenSettings& settings, MessageSink& sink) {
    OpenLoaded(path, LoadForOpen(lines, settings, sink), settings);
}

void Document::OpenLines(const std::string& path, const TextLines& lines,
                         const OpenSettings& settings, MessageSink& sink) {
    OpenLoaded(path, LoadForOpen(lines, settings, sink), settings);
}

void Document::OpenLoaded(const std::string& path, std::unique_ptr<LoadedDocument> loaded,
                          const OpenSettings& settings) {
    // Everything is built aside first (the loading raises before anything here changes): a
    // file that cannot be opened leaves the document as it was.

    // The open command ends by selecting row 0, which applies the check-box rule to it.
    bool changedAtOpen = false;
    if (!loaded->Table.Empty()) {
        Row& first = loaded->Table.At(0);
        const CheckBoxAction action =
            CheckBoxActionFor(first, false, loaded->Table.GetRowSource(0), settings.ExpertMode);
        if (action.SetChecked) {
            first.Checked = *action.SetChecked;
        }
        if (action.NewSource) {
            loaded->Table.SetRowSource(0, *action.NewSource);
        }
        changedAtOpen = action.EnableSave;
    }

    Replace(std::move(loaded->Table), path);
    newElementsAdded_ = loaded->NewElementsAdded;
    orderChanged_ = loaded->OrderChanged;
    changedAtOpen_ = changedAtOpen;
}

// Without an identity in read, DiskChange reports Same, and a save asks nothing about changes on
// disk.
void Document::Assign(RowTable rows, const std::string& path, std::optional<FileIdentity> read) {
    Replace(std::move(rows), path);
    disk_ = read;
}

void Document::Close() {
    Replace(RowTable(), std::string());
    // Must follow Replace, which sets open_ to true.
    open_ = false;
}

void Document::AddListener(DocumentListener* listener) {
    listeners_.push_back(listener);
}

void Document::RemoveListener(DocumentListener* listener) {
    // Takes out every entry equal to listener, so one that was added twice is gone after one call;
    // an unknown one changes nothing.
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void Document::Replace(RowTable rows, const std::string& path) {
    Tell([](DocumentListener& l) { l.RowsAboutToReset(); });
    rows_ = std::move(rows);
    SetPath(path);
    newElementsAdded_ = false;
    orderChanged_ = false;
    changedAtOpen_ = false;
    endMarkRead_ = false;
    // The old identity belongs to the previous file; kept, it would be compared with the new path.
    disk_.reset();
    open_ = true;
    // The entries name positions in the old rows, so none can be applied to the new ones.
    history_.clear();
    done_ = 0;
    clean_ = 0;
    Tell([](DocumentListener& l) { l.RowsReset(); });
}

void Document::SetPath(const std::string& path) {
    const OpenPathParts parts = SplitOpenPath(path);
    path_ = path;
    paramFileName_ = parts.FileName;
    paramFilePath_ = parts.FolderPath;
}

Text Document::ShownName() const {
    return paramFileName_.empty() ? Text(path_) : paramFileName_;
}

Text Document::LoadReport(Language language) const {
    // The kt:: is needed: a plain LoadReport would find this member instead of the free function.
    return kt::LoadReport(newElementsAdded_, orderChanged_, language);
}

// An empty clean_ means that no undo or redo can reach the saved state any more.
bool Document::Unsaved() const {
    if (changedAtOpen_ || !clean_) {
        return true;
    }
    // Looks at the entries between the saved state and the present one, in either direction. With
    // clean_ 2 and done_ 5 these are entries 2, 3 and 4; after undoing to 0 they are 0 and 1. If
    // none of them changes the file, there is nothing to save.
    const std::size_t from = std::min(done_, *clean_);
    const std::size_t to = std::max(done_, *clean_);
    for (std::size_t i = from; i < to; ++i) {
        if (history_[i].ChangesFile) {
            return true;
        }
    }
    return false;
}

// Failures to lock, to settle an interrupted save or to write, and a refused overwrite, come back
// as an outcome without Written. The history and the clean mark then stay as they were, so Unsaved
// answers as before.
Document::SaveOutcome Document::Save(bool makeBackup, FileStore& files,
                                     const OpenSettings& settings, MessageSink& sink) {
    SaveOutcome outcome;
    // Another run of the program that saves this file waits until this one is done, so that the
    // question below and the check before the write see every earlier save.
    FileLock lock;
    try {
        lock = files.Lock(path_);
    } catch (const std::exception& e) {
        sink.ShowMessage(
            SaveFailedText(path_, FileProblemText(e, settings.UiLanguage), settings.UiLanguage));
        return outcome;
    }
    try {
        ResolveInterruptedSave(path_, settings.UiLanguage, sink);
    } catch (const std::exception& e) {
        sink.ShowMessage(e.what());
        return outcome;
    }
    if (DiskChange() == DiskState::Changed &&
        !sink.AskQuestion(DiskChangedQuestion(settings.UiLanguage))) {
        return outcome;
    }
    // Takes the identity of the version to be overwritten; otherwise the check handed to
    // SaveDocument would still see the change just agreed to and report it again.
    if (DiskChange() == DiskState::Changed) {
        AcceptDiskVersion();  // the user chose to overwrite this version
    }
    const bool endMark = endMarkRead_;
    const SaveResult result =
        SaveDocument(rows_, path_, makeBackup, timeOfDay_ ? timeOfDay_() : Text(), files, sink,
                     settings.UiLanguage, [this] { return DiskChange() != DiskState::Changed; });
    if (!result.Written) {
        return outcome;
    }
    // Reported only once the write has succeeded. The flag is cleared before Written, because that
    // may reopen the file and set the flag anew from its bytes.
    if (endMark) {
        sink.ShowMessage(Say(settings.UiLanguage, Msg::SaveEndMarkDropped));
        endMarkRead_ = false;
    }
    return Written(result, settings, sink);
}

// Without an open file or a recorded identity there is nothing to compare, which counts as
// unchanged.
DiskState Document::DiskChange() const {
    if (!open_ || !disk_) {
        return DiskState::Same;
    }
    return CompareWithDisk(path_, *disk_);
}

void Document::AcceptDiskVersion() {
    if (!open_) {
        return;
    }
    try {
        std::string bytes;
        // Only the identity is wanted; the bytes read along with it are dropped.
        disk_ = ReadWithIdentity(path_, bytes);
    } catch (const std::exception&) {
        disk_.reset();  // nothing there to compare with: the next save just writes
    }
}

Text Document::DiskChangedQuestion(Language language) const {
    // One wording for the window's three answers and the batch's yes or no.
    return Say(language, Msg::DiskChangedOverwrite, {ShownName()});
}

Document::SaveOutcome Document::SaveAs(const std::string& path, FileStore& files,
                                       const OpenSettings& settings, MessageSink& sink) {
    // A new name needs no backup; a file that the new one replaces gets its copy as a save
    // gives it.
    const bool replacesAFile = files.Exists(path);
    const SaveResult result =
        SaveDocument(rows_, path, replacesAFile, timeOfDay_ ? timeOfDay_() : Text(), files, sink,
                     settings.UiLanguage);
    if (!result.Written) {
        return SaveOutcome{};
    }
    // Changed only after a successful write, so a failed one leaves the document under its old
    // name. It has to come before Written, which reads path_ for the new identity and for
    // reopening.
    SetPath(path);
    return Written(result, settings, sink);
}

Document::SaveOutcome Document::Written(const SaveResult& result, const OpenSettings& settings,
                                        MessageSink& sink) {
    SaveOutcome outcome;
    outcome.Written = true;
    MarkClean();
    // The save itself changed the file; without the new identity the next save would take that for
    // a foreign change.
    AcceptDiskVersion();
    // Reopening replaces the rows by those of the file just written and empties the undo history.
    if (result.FacesConverted) {
        Open(path_, settings, sink);
        outcome.Reopened = true;
    }
    return outcome;
}

RowState Document::StateOf(std::size_t pos) const {
    return StateFrom(rows_.At(pos), rows_.GetRowSource(pos));
}

void Document::ChangeRow(std::size_t pos, const RowState& after, ChangeKind kind) {
    ChangeRows({{pos, after}}, kind);
}

// Applies the changes in order as one undo step. The first recorded entry stands alone and the
// later ones carry WithPrevious: of three changes whose second alters nothing, two entries remain
// and one Undo takes back both.
void Document::ChangeRows(const std::vector<std::pair<std::size_t, RowState>>& changes,
                          ChangeKind kind) {
    // Looks up every position before the first edit, so that one which At rejects by throwing
    // leaves no half-applied group.
    for (const auto& change : changes) {
        rows_.At(change.first);
    }
    bool first = true;
    for (const auto& [pos, after] : changes) {
        RowState before = StateOf(pos);
        // A change that alters nothing gets no entry; otherwise an undo step would have no visible
        // effect.
        if (before == after) {
            continue;
        }
        // The file is affected when the source text differs or when the row starts or stops being
        // written. A change of the check box alone is recorded and can be undone, but does not
        // make the document unsaved.
        const bool changesFile =
            before.Source != after.Source || RowIsWritten(before.Caption, before.SubItems) !=
                                                 RowIsWritten(after.Caption, after.SubItems);
        SetRow(pos, after);
        HistoryEntry entry{kind, pos, std::move(before), after, changesFile};
        entry.WithPrevious = !first;
        Record(std::move(entry));
        // Cleared only after an entry is recorded, so that the group's head is a real entry even
        // when the leading changes were skipped.
        first = false;
    }
}

// Sets the check box outside the history: there is no entry, no undo step and no effect on
// Unsaved.
void Document::ShowChecked(std::size_t pos, bool checked) {
    rows_.At(pos).Checked = checked;
    Tell([pos](DocumentListener& l) { l.RowChanged(pos); });
}

std::optional<std::size_t> Document::AddColourElement(int tag, MessageSink& sink) {
    // Refused before anything is announced: a listener told of an insertion must see one.
    if (!ColourElementKindForTag(tag)) {
        return std::nullopt;
    }
    if (rows_.Count() >= kMaxRows) {
        throw TableFullError(TableFullMessage());
    }
    // Worked out before the insertion, since the listeners must hear the position while the table
    // still lacks the row.
    const std::size_t at = ColourElementPosition(rows_);
    Tell([at](DocumentListener& l) { l.RowAboutToBeInserted(at); });
    const std::optional<std::size_t> pos = kt::AddColourElement(rows_, tag, sink);
    Tell([at](DocumentListener& l) { l.RowInserted(at); });
    if (pos) {
        // A new element is written only once it has been given a value.
        Record(HistoryEntry{ChangeKind::AddElement, *pos, std::nullopt, StateOf(*pos), false});
    }
    return pos;
}

// history_[done_ - 1] is the last applied entry and history_[done_] the first undone one.
const HistoryEntry* Document::NextUndo() const {
    return CanUndo() ? &history_[done_ - 1] : nullptr;
}

const HistoryEntry* Document::NextRedo() const {
    return CanRedo() ? &history_[done_] : nullptr;
}

// Takes back one whole group from its end. With entries A, B and C, where B and C carry
// WithPrevious, the loop undoes C and B, the code after it undoes A, and the returned step
// describes A. The loop stops in time because the first entry of a group never carries
// WithPrevious.
HistoryStep Document::Undo() {
    if (!CanUndo()) {
        throw RangeError("Nothing to undo");
    }
    bool several = false;
    while (history_[done_ - 1].WithPrevious) {
        const HistoryEntry& joined = history_[done_ - 1];
        Apply(joined.Position, joined.After, joined.Before);
        --done_;
        several = true;
    }
    const HistoryEntry& entry = history_[done_ - 1];
    Apply(entry.Position, entry.After, entry.Before);
    --done_;
    // The first flag says that the undo put a row back, the second that it took one out; both are
    // false for an edit in place.
    return HistoryStep{entry.Kind, entry.Position, !entry.After && entry.Before.has_value(),
                       entry.After && !entry.Before, several};
}

// Goes the other way: the head of the group first, then the entries joined to it, so that each
// finds the row as it was when it was recorded.
HistoryStep Document::Redo() {
    if (!CanRedo()) {
        throw RangeError("Nothing to redo");
    }
    const HistoryEntry& entry = history_[done_];
    Apply(entry.Position, entry.Before, entry.After);
    ++done_;
    bool several = false;
    // The group may be the last in the history, hence the bounds test before the entry is read.
    while (done_ < history_.size() && history_[done_].WithPrevious) {
        const HistoryEntry& joined = history_[done_];
        Apply(joined.Position, joined.Before, joined.After);
        ++done_;
        several = true;
    }
    return HistoryStep{entry.Kind, entry.Position, !entry.Before && entry.After.has_value(),
                       entry.Before && !entry.After, several};
}

void Document::MarkClean() {
    clean_ = done_;
    changedAtOpen_ = false;
}

// A new entry always goes in at done_, so entries that were undone and not redone are lost.
void Document::Record(HistoryEntry entry) {
    if (done_ < history_.size()) {
        // The undone changes are dropped. The clean state goes with them unless the file
        // would not tell it from the state kept.
        if (clean_ && *clean_ > done_) {
            // With clean_ 4 and done_ 2, entries 2 and 3 are looked at. If neither changes the
            // file, clean_ moves to 2; otherwise it is emptied, and Unsaved stays true until the
            // next save or load.
            bool fileDiffers = false;
            for (std::size_t i = done_; i < *clean_; ++i) {
                fileDiffers = fileDiffers || history_[i].ChangesFile;
            }
            clean_ = fileDiffers ? std::nullopt : std::optional<std::size_t>(done_);
        }
        history_.resize(done_);
    }
    history_.push_back(std::move(entry));
    ++done_;
}

// A missing state means that the row does not exist on that side: both present is an edit in
// place, only from a removal, only to an insertion. Undo passes After and Before, Redo the
// reverse.
void Document::Apply(std::size_t pos, const std::optional<RowState>& from,
                     const std::optional<RowState>& to) {
    if (from && to) {
        SetRow(pos, *to);
    } else if (from) {
        Tell([pos](DocumentListener& l) { l.RowAboutToBeRemoved(pos); });
        rows_.DeleteRow(pos);
        Tell([pos](DocumentListener& l) { l.RowRemoved(pos); });
    } else if (to) {
        // Put back the row exactly as it was: InsertRow derives the check box from the source,
        // the recorded state says what it showed. Row insertions of the history never name a
        // position beyond the end: nothing to report.
        QuietSink quiet;
        Tell([pos](DocumentListener& l) { l.RowAboutToBeInserted(pos); });
        rows_.InsertRow(quiet, pos, to->Caption, Text(), to->Source);
        Tell([pos](DocumentListener& l) { l.RowInserted(pos); });
        SetRow(pos, *to);
    }
}

// Records nothing; callers that need an undo step do that themselves. The listeners are told last,
// when the fields and the source agree again.
void Document::SetRow(std::size_t pos, const RowState& state) {
    Row& row = rows_.At(pos);
    row.Caption = state.Caption;
    row.SubItems = state.SubItems;
    row.Checked = state.Checked;
    rows_.SetRowSource(pos, state.Source);
    Tell([pos](DocumentListener& l) { l.RowChanged(pos); });
}

}  // namespace kt
