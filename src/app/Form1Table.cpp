// The main window's tables: row changes and check boxes, group filter, search, expert mode.

#include <QComboBox>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include "app/BusyScope.h"
#include "app/Form1.h"
#include "platform/Ttunit.h"
#include "platform/qt/DialogService.h"
#include "platform/qt/Win1252.h"
#include "table/RowRules.h"
#include "table/qt/RowTableModel.h"
#include "tools/SearchRules.h"

namespace kt {

void Form1::SetRowChecked(ViewKind view, std::size_t row, bool checked) {
    RowTable& table = view == ViewKind::List ? listRows_ : filterRows_;
    table.At(row).Checked = checked;
    ModelOf(view)->RowChanged(static_cast<int>(row));
}

void Form1::ListView1Change(ViewKind view, std::optional<std::size_t> row) {
    if (busy_) {
        return;
    }
    Timer1->stop();
    Timer1->start();
    if (!row) {
        editor_.SelectedRow.reset();
        return;
    }
    RowTable& table = view == ViewKind::List ? listRows_ : filterRows_;
    const Row& r = table.At(*row);
    editor_.SelectedRow = RowRef{view, r.Id};
    const std::optional<std::size_t> sourcePos = BothViews().SourcePosition(*editor_.SelectedRow);
    const Text source = sourcePos ? listRows_.GetRowSource(*sourcePos) : Text();
    const CheckBoxAction action =
        CheckBoxActionFor(r, view == ViewKind::Filter, source, expertMode_);
    if (action.SetChecked) {
        const BusyScope busy(busy_, action.BusyAroundSet);
        SetRowChecked(view, *row, *action.SetChecked);
    }
    if (action.NewSource && sourcePos) {
        listRows_.SetRowSource(*sourcePos, *action.NewSource);
    }
    if (action.MirrorToListRow && sourcePos) {
        SetRowChecked(ViewKind::List, *sourcePos, table.At(*row).Checked);
    }
    if (action.EnableSave) {
        save_it->setEnabled(true);
    }
}

void Form1::ShowFiltered(const FilterMode& mode) {
    const bool full = mode.Kind == FilterKind::Full;
    ListView1->setVisible(full);
    FilterView->setVisible(!full);
    editor_.SelectedRow.reset();
    if (full) {
        return;
    }
    filterText_ = FilterTextFor(mode, FromQStringLossy(FilterBox->currentText()),
                                FromQStringLossy(Suchen->currentText()));
    if (listRows_.Empty()) {
        return;
    }
    BusyScope busy(busy_);
    if (mode.Kind == FilterKind::Search) {
        FilterBox->setCurrentIndex(0);
    }
    busy.BeginReset(*filterModel_);
    FillFilterView(listRows_, filterText_, mode.Kind == FilterKind::Search, filterRows_);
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
    if (!AskYesNo(*dialogs_, SearchQuestion(term, germanUi_))) {
        return;
    }
    if (AppendSearchTerm(searchList_, term)) {
        const QSignalBlocker block(Suchen);
        const QString shown = Suchen->currentText();
        Suchen->addItem(ToQString(term));
        Suchen->setEditText(shown);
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
    listModel_->Repaint();
    filterModel_->Repaint();
}

}  // namespace kt
