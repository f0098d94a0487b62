// The main window's tables: row changes and check boxes, group filter, search, expert mode.

#include <QComboBox>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include "app/BusyScope.h"
#include "app/Form1.h"
#include "app/RowViews.h"
#include "platform/Ttunit.h"
#include "platform/qt/DialogService.h"
#include "platform/qt/Win1252.h"
#include "table/RowRules.h"
#include "table/qt/FilterProxyModel.h"
#include "table/qt/RowTableModel.h"
#include "tools/SearchRules.h"

namespace kt {

void Form1::ListView1Change(ViewKind view, std::optional<std::size_t> row,
                            std::optional<bool> clicked) {
    if (busy_) {
        return;
    }
    Timer1->stop();
    Timer1->start();
    if (!row) {
        editor_.SelectedRow.reset();
        return;
    }
    editor_.SelectedRow = BothViews().RefAt(view, *row);
    ApplyCheckBoxRule(view, *row, clicked);
}

void Form1::ApplyCheckBoxRule(ViewKind view, std::size_t row, std::optional<bool> clicked) {
    const RowRef ref = BothViews().RefAt(view, row);
    // The rule judges the row as the click wants it; the row shows what the rule leaves.
    Row wanted = *BothViews().Find(ref);
    if (clicked) {
        wanted.Checked = *clicked;
    }
    const std::optional<std::size_t> sourcePos = BothViews().SourcePosition(ref);
    const Text source = sourcePos ? Text(doc_.Rows().GetRowSource(*sourcePos)) : Text();
    const CheckBoxAction action =
        CheckBoxActionFor(wanted, view == ViewKind::Filter, source, expertMode_);
    const bool shown = action.SetChecked ? *action.SetChecked : wanted.Checked;
    if (view == ViewKind::Filter) {
        Rows->SetFilterChecked(row, shown);
    }
    if ((action.NewSource || action.EnableSave) && sourcePos) {
        // Expert mode: the click changes the element's write protection, one change of the
        // document that can be undone.
        RowState after = doc_.StateOf(*sourcePos);
        if (action.NewSource) {
            after.Source = *action.NewSource;
        }
        if (view == ViewKind::List || action.MirrorToListRow) {
            after.Checked = shown;
        }
        doc_.ChangeRow(*sourcePos, after, ChangeKind::Editable);
        UpdateDocumentState();
    } else if (view == ViewKind::List) {
        doc_.ShowChecked(row, shown);
    }
}

void Form1::ShowFiltered(const FilterMode& mode) {
    editor_.SelectedRow.reset();
    // The views leave no row highlighted that the editor does not show: a click on it must
    // fill it.
    const BusyScope busy(busy_);
    if (mode.Kind == FilterKind::Full) {
        Rows->ShowFull();
        return;
    }
    filterText_ = FilterTextFor(mode, FromQStringLossy(FilterBox->currentText()),
                                FromQStringLossy(Suchen->currentText()));
    if (mode.Kind == FilterKind::Search && !doc_.Rows().Empty()) {
        FilterBox->setCurrentIndex(0);
    }
    Rows->ShowFilter(filterText_, mode.Kind == FilterKind::Search);
}

void Form1::FilterBoxChange() {
    if (busy_ || FilterBox->currentText().isEmpty()) {
        return;
    }
    editor_.SelectedRow.reset();
    Timer1Timer();
    ShowFiltered(FilterModeForEntry(FilterBox->currentIndex()));
}

void Form1::SuchenChange() {
    SearchTimer->stop();
    switch (SuchenChangeAction(searchList_, FromQStringLossy(Suchen->currentText()))) {
        case SearchChangeAction::LeaveSearch:
            FilterBoxChange();
            break;
        case SearchChangeAction::StartTimer:
            SearchTimer->start();
            break;
        case SearchChangeAction::Nothing:
        case SearchChangeAction::StopTimer:
            break;
    }
}

void Form1::SearchTimerTimer() {
    SearchTimer->stop();
    const Text term = FromQStringLossy(Suchen->currentText());
    if (!AskYesNo(*dialogs_, SearchQuestion(term, LanguageOf(germanUi_)))) {
        return;
    }
    if (AppendSearchTerm(searchList_, term)) {
        const QSignalBlocker block(Suchen);
        const QString shown = Suchen->currentText();
        Suchen->addItem(ToQString(term));
        // Setting the text would also empty the box's own undo: only when adding changed it.
        if (Suchen->currentText() != shown) {
            Suchen->setEditText(shown);
        }
    }
    // The editor is emptied first, so that nothing filled for a row that the refill removes
    // can be written back.
    editor_.SelectedRow.reset();
    Timer1Timer();
    ShowFiltered(kSearchFilter);
}

void Form1::ex_ein_ausClick() {
    expertMode_ = !expertMode_;
    ex_ein_aus->setIcon(expertMode_ ? ex_ein->icon() : ex_aus->icon());
    Rows->Repaint();
}

}  // namespace kt
