/*
 * Keeps two tree views of the same document rows in one layout and shows one at a time. Changes
 * travel from the document to the list's model, which listens to it, and on through the filter
 * proxy that sits on that model. What the user does travels the other way, as signals tagged with
 * the view it came from. Whether the filter view is hidden is the only record of which view is
 * shown. Row numbers are those of the view concerned, so a row of the filter view is not a row of
 * the document.
 */
#include "app/RowViews.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <type_traits>

#include "app/Icons.h"
#include "app/ValueColumnStretch.h"
#include "document/Document.h"
#include "platform/IniFile.h"
#include "table/qt/FilterProxyModel.h"
#include "table/qt/RowTableModel.h"

namespace kt {

namespace {

// Builds a view that looks and behaves like a flat, read-only list: no tree branches, whole rows
// selected one at a time, and no editing started by the view itself.
QTreeView* ReportView(QWidget* parent, const char* name, const RowViews::Look& look) {
    auto* v = new QTreeView(parent);
    v->setObjectName(name);
    v->setRootIsDecorated(false);
    v->setItemsExpandable(false);
    // Lets the view measure one row instead of each of them; it holds only while the rows are
    // equally high.
    v->setUniformRowHeights(true);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSortingEnabled(false);
    v->setAllColumnsShowFocus(true);
    v->setFrameShape(QFrame::NoFrame);
    auto* style = new FocusFrameStyle();  // a focus frame that can be seen
    // setStyle does not take ownership, so the style is made a child of the view and is deleted
    // with it.
    style->setParent(v);
    v->setStyle(style);
    v->header()->setSectionsClickable(false);
    v->header()->setSectionsMovable(false);
    v->header()->setStretchLastSection(false);
    QPalette p = v->palette();
    p.setColor(QPalette::Base, look.Back);
    p.setColor(QPalette::AlternateBase, look.Back);
    p.setColor(QPalette::Text, look.Text);
    // The selection stays visible while the list does not have the focus.
    p.setColor(QPalette::Inactive, QPalette::Highlight,
               p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Active, QPalette::HighlightedText));
    v->setPalette(p);
    v->setItemDelegate(new RowDelegate(v));
    return v;
}

}  // namespace

// doc is kept by reference and must outlive this widget. The order of the steps matters: the
// models are built first, then set on the views, and only then can column widths be set and
// selection signals be connected.
RowViews::RowViews(QWidget* parent, Document& doc, std::function<bool()> expertMode,
                   std::function<std::optional<Text>(std::size_t)> warning, const Look& look)
    : QWidget(parent),
      doc_(doc),
      list_(ReportView(this, "ListView1", look)),
      filter_(ReportView(this, "FilterView", look)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    layout->addWidget(filter_);
    filter_->hide();

    listModel_ = new RowTableModel(doc_.Rows(), std::move(expertMode), this);
    listModel_->SetRowWarning(std::move(warning), Icons::Warning());
    // FilterView shows positions of the list's rows: it follows them through the list's model.
    filterModel_ = new FilterProxyModel(listModel_, this);
    // The list's model follows the document's rows by the document's own notices.
    doc_.AddListener(listModel_);
    // setModel gives the view a new selection model, so the connections made by wire have to come
    // after it; setting another model later would leave them on the old one.
    list_->setModel(listModel_);
    filter_->setModel(filterModel_);
    for (QTreeView* v : {list_, filter_}) {
        v->setColumnWidth(0, look.Column0Width);  // once the model gives the columns
        v->setColumnWidth(1, look.Column1Width);
    }
    listValueColumn_ = new ValueColumnStretch(list_, 1);
    filterValueColumn_ = new ValueColumnStretch(filter_, 1);

    // Connects one view and its model to this widget's signals. It is generic because the two
    // models are different classes and connect needs the address of CheckClicked in the concrete
    // one.
    auto wire = [this](QTreeView* v, auto* model, ViewKind kind) {
        connect(v->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, kind](const QModelIndex& current, const QModelIndex& previous) {
                    // A move from row 3 to row 5 announces 3, then 5; clearing the selection at
                    // row 3 announces 3, then none.
                    if (previous.isValid()) {
                        emit CurrentRowChanged(kind, static_cast<std::size_t>(previous.row()));
                    }
                    emit CurrentRowChanged(kind, current.isValid()
                                                     ? std::optional<std::size_t>(current.row())
                                                     : std::nullopt);
                });
        using Model = std::remove_pointer_t<decltype(model)>;
        connect(model, &Model::CheckClicked, this, [this, kind](int row, bool checked) {
            emit CheckClicked(kind, static_cast<std::size_t>(row), checked);
        });
    };
    wire(list_, listModel_, ViewKind::List);
    wire(filter_, filterModel_, ViewKind::Filter);
}

ViewKind RowViews::Shown() const {
    // isHidden tells the view's own state; isVisible would also be false while the window itself
    // is not on screen yet.
    return filter_->isHidden() ? ViewKind::List : ViewKind::Filter;
}

const ShownRows& RowViews::FilterShown() const {
    return filterModel_->Shown();
}

void RowViews::ShowFull() {
    list_->setVisible(true);
    filter_->setVisible(false);
    // Clearing may emit CurrentRowChanged at once, so the views are switched first and a handler
    // that asks Shown() gets the new answer.
    ClearSelection();
}

// The selection is cleared before the filter changes, while row numbers still mean the old rows.
// For an empty document the filter is not set at all and the proxy stays as it was.
void RowViews::ShowFilter(const Text& filterText, bool search) {
    list_->setVisible(false);
    filter_->setVisible(true);
    ClearSelection();
    if (!doc_.Rows().Empty()) {
        filterModel_->SetFilter(filterText, search);
    }
}

void RowViews::ClearFilter() {
    filterModel_->Clear();
}

// row counts in the rows of that view: for the filter view it is an index into FilterShown(), not
// a document position. A change of row is announced through CurrentRowChanged, just as if the user
// had made it.
void RowViews::Select(ViewKind kind, int row) {
    QTreeView* view = ViewOf(kind);
    const QModelIndex index = view->model()->index(row, 0);
    view->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(index);
}

// clear() drops the current row as well as the highlight, which is why the listeners hear of it;
// clearSelection() would leave the current row in place.
void RowViews::ClearSelection() {
    list_->selectionModel()->clear();
    filter_->selectionModel()->clear();
}

void RowViews::SetFilterChecked(std::size_t row, bool checked) {
    filterModel_->SetChecked(row, checked);
}

void RowViews::Repaint() {
    listModel_->Repaint();
    filterModel_->Repaint();
}

void RowViews::SetLanguage(Language language) {
    listModel_->SetLanguage(language);  // FilterView takes its headers from the list
}

void RowViews::ReadColumnWidths(const IniFile& ini) {
    auto read = [&](QTreeView* v, const char* section) {
        for (int col = 0; col < 2; ++col) {
            // The present width is handed over as the fallback for an entry that is not in the
            // settings.
            const int current = v->columnWidth(col);
            const int w = ini.ReadInteger(section, col == 0 ? "Colum0" : "Colum1", current);
            if (w == -1 || w == -2) {
                v->resizeColumnToContents(col);  // -1: contents, -2: contents and header
            } else if (w >= 0) {
                v->setColumnWidth(col, w);
            }  // below -2 the list cannot take it: the current width stays
        }
    };
    read(filter_, "FilterView");
    read(list_, "ListView");
}

// Uses the same sections and keys as ReadColumnWidths. For the value column it stores OwnWidth()
// of the stretch object, not the width the view has at the moment.
void RowViews::WriteColumnWidths(IniFile& ini) const {
    ini.WriteInteger("ListView", "Colum0", list_->columnWidth(0));
    ini.WriteInteger("ListView", "Colum1", listValueColumn_->OwnWidth());
    ini.WriteInteger("FilterView", "Colum0", filter_->columnWidth(0));
    ini.WriteInteger("FilterView", "Colum1", filterValueColumn_->OwnWidth());
}

// Hides rows in the view only; the model and the document keep them. With rows 1 and 4 given for a
// table of six, rows 0, 2, 3 and 5 are hidden. An empty vector hides the whole list, while nullopt
// shows it in full. Rows that arrive later are not judged until the next call.
void RowViews::LimitList(const std::optional<std::vector<std::size_t>>& rows) {
    for (int i = 0; i < listModel_->rowCount(); ++i) {
        // binary_search needs the positions in ascending order; unsorted ones would hide rows that
        // are on the list.
        const bool shown =
            !rows || std::binary_search(rows->begin(), rows->end(), static_cast<std::size_t>(i));
        list_->setRowHidden(i, QModelIndex(), !shown);
    }
}

}  // namespace kt
