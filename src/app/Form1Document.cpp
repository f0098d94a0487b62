// The main window's document commands: open, save, undo and redo, and the questions that keep
// unsaved changes from being lost.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include "app/BusyScope.h"
#include "app/CompareWindow.h"
#include "app/DiskWatch.h"
#include "app/Form1.h"
#include "app/KeyName.h"
#include "app/RecentFilesMenu.h"
#include "app/RowViews.h"
#include "app/StatusLine.h"
#include "platform/FileIdentity.h"
#include "platform/Ttunit.h"
#include "platform/qt/DialogService.h"
#include "platform/qt/UiText.h"
#include "platform/qt/Win1252.h"
#include "table/qt/FilterProxyModel.h"
#include "table/qt/RowTableModel.h"

namespace kt {

namespace {

// The undo and redo tool tips: what the next step takes back or makes again.
QString HistoryTip(const HistoryEntry* entry, bool undo, const QKeySequence& key,
                   Language language) {
    QString verb = UiText(language, undo ? Msg::HistoryUndo : Msg::HistoryRedo);
    const QString keys = " (" + KeyName(key, language) + ")";
    if (entry == nullptr) {
        return verb + keys;
    }
    const RowState& state = entry->After ? *entry->After : *entry->Before;
    const QString name = ToQString(Trim(state.Caption));
    QString what;
    switch (entry->Kind) {
        case ChangeKind::Value:
            what = UiText(language, Msg::HistoryValue);
            break;
        case ChangeKind::Editable:
            what = UiText(language, Msg::HistoryWriteProtection);
            break;
        case ChangeKind::AddElement:
            what = UiText(language, Msg::HistoryNewElement);
            break;
    }
    return verb + QStringLiteral(": ") + what.arg(name) + keys;
}

}  // namespace

void Form1::open_itClick(bool withDialog) {
    StorePendingValue();
    std::string path = openFileName_;
    if (withDialog) {
        const std::optional<QString> chosen = dialogs_->OpenFile(
            QString(), "Modellparameterdatei|*.xml", PathToQString(openFileName_));
        if (!chosen) {
            return;
        }
        path = PathFromQString(*chosen);
    }
    OpenReplacing(path);
}

void Form1::OpenDocument(const std::string& path, bool report) {
    // The reader's messages come together after the table shows the rows they name.
    MessageCollector gathered(*dialogs_);
    try {
        const BusyScope busy(busy_);
        doc_.Open(path, Settings(), gathered);
    } catch (...) {
        ShowGathered(gathered.Take(), path, true);
        throw;
    }
    Disk->SetReloadRefused(false);
    StatusPanel->Hide();
    WatchOpenFile();
    RecentMenu->Remember(doc_.FilePath());
    ShowOpenedDocument(false);
    // A keyboard user goes on in the table (a field being typed in keeps the focus).
    if (!IsEditorField(QApplication::focusWidget())) {
        ListView1->setFocus();
    }
    const std::vector<ListedMessage> messages = gathered.Take();
    KeepProblems(messages, path, true);
    ShowGathered(messages, path, true);
    if (report) {
        ShowLoadReport();
    }
}

void Form1::ShowOpenedDocument(bool report) {
    editor_.SelectedRow.reset();
    editor_.EditedRow.reset();  // the rows the editor knew are gone with the old document
    Timer1Timer();
    {
        BusyScope busy(busy_);
        Rows->ClearFilter();
    }
    ShowFiltered(FilterModeForEntry(0));

    {
        BusyScope busy(busy_);
        FilterBox->setCurrentIndex(0);
        ShowFileName();
        ex_ein_aus->show();
        FilterBox->setEnabled(true);
        show_editor->show();
        save_it->show();
        undo_it->show();
        redo_it->show();
        compare_it->show();
        Suchen->setEnabled(true);
    }
    UpdateDocumentState();

    if (doc_.Rows().Count() > 0) {
        SelectRow(ListView1, 0);
        // The first row's editor is filled at once; Timer1 waits only after the user's moves.
        Timer1Timer();
    }
    new_element->show();
    Suchen->show();
    ModellEdit->show();

    if (report) {
        ShowLoadReport();
    }
}

void Form1::ShowFileName() {
    const Text& name = doc_.ParamFileName();
    const Text shown = name.size() > 4 ? name.substr(0, name.size() - 4) : Text();
    setWindowTitle(baseCaption_ + "  ..." + PathToQString(shown) + "...[*]");
}

bool Form1::MayReplaceDocument() {
    StorePendingValue();
    if (!doc_.IsOpen() || !doc_.Unsaved()) {
        return true;
    }
    const Text question = Say(LanguageOf(germanUi_), Msg::AskSaveChanges, {doc_.ShownName()});
    switch (dialogs_->AskSaveChanges(question, LanguageOf(germanUi_))) {
        case SaveChoice::Save:
            save_itClick(true);
            return !doc_.Unsaved();
        case SaveChoice::Discard:
            return true;
        case SaveChoice::Cancel:
            break;
    }
    return false;
}

void Form1::SelectRow(QTreeView* view, int row) {
    Rows->Select(view == FilterView ? ViewKind::Filter : ViewKind::List, row);
}

void Form1::save_itClick(bool fromSaveButton) {
    StorePendingValue();
    if (!MayOverwriteDisk()) {
        UpdateDocumentState();
        return;
    }
    RunSave([&](MessageSink& sink) { return doc_.Save(fromSaveButton, *files_, Settings(), sink); },
            false);
}

void Form1::RunSave(const std::function<Document::SaveOutcome(MessageSink&)>& save, bool newName) {
    Document::SaveOutcome outcome;
    // A file opened again after the save reads like any open: its messages come together.
    MessageCollector gathered(*dialogs_);
    try {
        outcome = save(gathered);
    } catch (...) {
        // Only opening a converted file again raises: the file was written.
        if (newName) {
            openFileName_ = doc_.FilePath();
            ShowFileName();
        }
        WatchOpenFile();
        UpdateDocumentState();
        ShowGathered(gathered.Take(), doc_.FilePath(), false);
        throw;
    }
    // The save put a new file in place of the one watched, or the document goes on in another.
    WatchOpenFile();
    if (outcome.Written) {
        StatusPanel->Hide();
        if (newName) {
            openFileName_ = doc_.FilePath();
            RecentMenu->Remember(doc_.FilePath());
            if (!outcome.Reopened) {
                ShowFileName();
            }
        }
    }
    if (outcome.Reopened) {
        ShowOpenedDocument(false);
    }
    UpdateDocumentState();
    const std::vector<ListedMessage> messages = gathered.Take();
    if (outcome.Reopened) {
        // The file was read again: its messages now are those of the save.
        KeepProblems(messages, doc_.FilePath(), false);
    }
    ShowGathered(messages, doc_.FilePath(), false);
    if (outcome.Reopened) {
        ShowLoadReport();
    }
}

bool Form1::MayOverwriteDisk() {
    if (!doc_.IsOpen() || doc_.DiskChange() != DiskState::Changed) {
        return true;
    }
    switch (dialogs_->AskDiskChange(doc_.DiskChangedQuestion(LanguageOf(germanUi_)),
                                    LanguageOf(germanUi_))) {
        case DiskChoice::Overwrite:
            doc_.AcceptDiskVersion();
            return true;
        case DiskChoice::Reload:
            // The question said that reloading takes the other program's version: asking
            // whether to save first would lead back to this question.
            ReloadFromDisk(false);
            return false;
        case DiskChoice::Cancel:
            break;
    }
    return false;
}

bool Form1::ReloadFromDisk(bool withQuestion) {
    if (withQuestion && !MayReplaceDocument()) {
        return false;
    }
    const QModelIndex current = ListView1->currentIndex();
    const int row = ListView1->isVisible() && current.isValid() ? current.row() : 0;
    OpenDocument(doc_.FilePath(), false);
    if (row > 0 && static_cast<std::size_t>(row) < doc_.Rows().Count()) {
        SelectRow(ListView1, row);
    }
    return true;
}

void Form1::ReloadClick() {
    StorePendingValue();
    if (doc_.IsOpen()) {
        ReloadFromDisk(true);
    }
}

void Form1::DiskWatcherChange() {
    if (!doc_.IsOpen()) {
        return;
    }
    // Not in the middle of a question or of a change the window is making: later.
    if (busy_ || QApplication::activeModalWidget() != nullptr) {
        Disk->Later();
        return;
    }
    WatchOpenFile();
    switch (doc_.DiskChange()) {
        case DiskState::Same:
            // Back as it was (the other program undid its change): nothing to say any more.
            if (StatusPanel->SaysFileDiffers()) {
                StatusPanel->Hide();
            }
            return;
        case DiskState::Missing:
            ShowDiskNotice(DiskNotice::Missing);
            return;
        case DiskState::Changed:
            break;
    }
    // A value being typed counts as a change too: reloading would take it away.
    const bool typing = IsEditorField(QApplication::focusWidget());
    if (!doc_.Unsaved() && !typing && !Disk->ReloadRefused()) {
        Disk->SetReloadRefused(true);
        ShowDiskNotice(DiskNotice::Changed);  // stays when the file cannot be read
        ReloadFromDisk(false);
        Disk->SetReloadRefused(false);
        ShowDiskNotice(DiskNotice::Reloaded);
        return;
    }
    ShowDiskNotice(DiskNotice::Changed);
}

void Form1::WatchOpenFile() {
    Disk->Watch(doc_.IsOpen() ? doc_.FilePath() : std::string());
}

void Form1::ShowDiskNotice(DiskNotice notice) {
    const QString name = PathToQString(doc_.ShownName());
    QString text;
    switch (notice) {
        case DiskNotice::Reloaded:
            text = UiText(LanguageOf(germanUi_), Msg::DiskReloaded);
            break;
        case DiskNotice::Changed:
            text = UiText(LanguageOf(germanUi_), Msg::DiskChanged);
            break;
        case DiskNotice::Missing:
            text = UiText(LanguageOf(germanUi_), Msg::DiskMissing);
            break;
    }
    switch (notice) {
        case DiskNotice::Reloaded:
            StatusPanel->ShowReport(text.arg(name));
            break;
        case DiskNotice::Changed:
        case DiskNotice::Missing:
            StatusPanel->ShowFileDiffers(text.arg(name), notice == DiskNotice::Changed);
            break;
    }
}

QString Form1::StatusLineText() const {
    return StatusPanel->Text();
}

void Form1::UndoClick() {
    StepHistory(true);
}

void Form1::RedoClick() {
    StepHistory(false);
}

void Form1::StepHistory(bool undo) {
    StorePendingValue();
    if (undo ? !doc_.CanUndo() : !doc_.CanRedo()) {
        return;
    }
    HistoryStep step;
    {
        // The list follows the document's notices; the selection they move is not the user's.
        const BusyScope busy(busy_);
        step = undo ? doc_.Undo() : doc_.Redo();
    }
    ShowHistoryStep(step);
}

void Form1::ShowHistoryStep(const HistoryStep& step) {
    const int pos = static_cast<int>(step.Position);
    // A step of several rows (a version taken back) refreshes a filtered view as a whole.
    const bool moved = step.Inserted || step.Removed || step.Several;
    // The changed row is selected where it can be seen, so the user sees what came back; its
    // editor is filled at once with the value the row holds now.
    int shown = FilterView->isVisible() || step.Removed ? -1 : pos;
    if (FilterView->isVisible()) {
        // FilterView follows the document by itself; a moved table was filtered anew, which
        // leaves no row highlighted for the editor.
        if (moved) {
            editor_.SelectedRow.reset();
        }
        if (const std::optional<std::size_t> row = FilterShown().IndexOfPosition(step.Position)) {
            shown = static_cast<int>(*row);
        }
    }
    if (shown >= 0) {
        SelectRow(FilterView->isVisible() ? FilterView : ListView1, shown);
    } else if (FilterView->isVisible() && !step.Removed) {
        ShowStepOutsideView(step);
    }
    Timer1Timer();
    UpdateDocumentState();
}

void Form1::ShowStepOutsideView(const HistoryStep& step) {
    const QString name = ToQString(Trim(doc_.Rows().At(step.Position).Caption));
    const QString text = UiText(LanguageOf(germanUi_), Msg::StepOutsideView);
    StatusPanel->ShowRowElsewhere(text.arg(name), step.Position);
}

void Form1::ShowRowClick(std::size_t row) {
    // A value being typed belongs to the row it was typed for (the button leaves the focus).
    StorePendingValue();
    if (row < doc_.Rows().Count()) {
        SelectTableRow(row);
    }
}

void Form1::UpdateDocumentState() {
    const bool unsaved = doc_.IsOpen() && doc_.Unsaved();
    save_it->setEnabled(unsaved);
    SaveAsAction->setEnabled(doc_.IsOpen());
    setWindowModified(unsaved);
    UndoAction->setEnabled(doc_.CanUndo());
    RedoAction->setEnabled(doc_.CanRedo());
    UndoAction->setToolTip(
        HistoryTip(doc_.NextUndo(), true, UndoAction->shortcut(), LanguageOf(germanUi_)));
    RedoAction->setToolTip(
        HistoryTip(doc_.NextRedo(), false, RedoAction->shortcut(), LanguageOf(germanUi_)));
    if (compare_ != nullptr && compare_->isVisible()) {
        compare_->Refresh();
    }
}

}  // namespace kt
