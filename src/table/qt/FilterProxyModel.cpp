/*
 * Turns a list of source positions into a flat Qt model and keeps it in step with the list model.
 * Each view row is resolved through shown_, which yields either a source index or a row to be
 * drawn with RowData. Structural signals of the list model come in pairs that bracket one reset,
 * and the positions are worked out again when the last pair closes. Plain data changes are passed
 * on row by row, and check box clicks leave as a signal without being stored.
 */
#include "table/qt/FilterProxyModel.h"

#include "table/FilterRules.h"

namespace kt {

FilterProxyModel::FilterProxyModel(RowTableModel* list, QObject* parent)
    : QAbstractProxyModel(parent), list_(list) {
    // The base class needs the source for its own bookkeeping; list_ keeps the concrete type,
    // through which Table() and ExpertMode() are reached.
    QAbstractProxyModel::setSourceModel(list);
    // Rows that come, go or move change which positions the filter shows: filled anew.
    connect(list, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] { BeginRefill(); });
    connect(list, &QAbstractItemModel::rowsInserted, this, [this] { EndRefill(); });
    connect(list, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { BeginRefill(); });
    connect(list, &QAbstractItemModel::rowsRemoved, this, [this] { EndRefill(); });
    connect(list, &QAbstractItemModel::modelAboutToBeReset, this, [this] { BeginRefill(); });
    connect(list, &QAbstractItemModel::modelReset, this, [this] { EndRefill(); });
    // A reorder is answered with a full reset too, so a view's selection and persistent indexes do
    // not survive it.
    connect(list, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { BeginRefill(); });
    connect(list, &QAbstractItemModel::layoutChanged, this, [this] { EndRefill(); });
    connect(list, &QAbstractItemModel::dataChanged, this, &FilterProxyModel::SourceDataChanged);
    connect(list, &QAbstractItemModel::headerDataChanged, this,
            &QAbstractItemModel::headerDataChanged);
}

// The reset has to open before shown_ changes, because rowCount() and data() read shown_ directly.
void FilterProxyModel::SetFilter(const Text& filterText, bool search) {
    beginResetModel();
    filterText_ = filterText;
    search_ = search;
    active_ = true;
    Refill();
    endResetModel();
}

// With active_ false, a later change of the list model refills to an empty list instead of
// reviving the old filter.
void FilterProxyModel::Clear() {
    beginResetModel();
    active_ = false;
    shown_.Clear();
    endResetModel();
}

// Emits nothing, so the caller must already have a model reset open.
void FilterProxyModel::Refill() {
    const RowTable& list = list_->Table();
    if (!active_) {
        shown_.Clear();
        return;
    }
    shown_.Assign(list, FilterPositions(list, filterText_, search_));
}

// Counts nested changes: if a reset of the list arrives inside an insertion, the count goes 0, 1,
// 2 and only the first step opens a reset.
void FilterProxyModel::BeginRefill() {
    if (refilling_++ == 0) {
        beginResetModel();
    }
}

// Refills only when the count returns to 0, as the table is then in its final state. An end
// without a begin is ignored, which keeps endResetModel() paired.
void FilterProxyModel::EndRefill() {
    if (refilling_ > 0 && --refilling_ == 0) {
        Refill();
        endResetModel();
    }
}

void FilterProxyModel::SourceDataChanged(const QModelIndex& topLeft,
                                         const QModelIndex& bottomRight) {
    // While a refill is pending the stored positions may no longer match the table, and the coming
    // reset makes views read everything again anyway.
    if (refilling_ > 0 || !topLeft.isValid() || !bottomRight.isValid()) {
        return;
    }
    const RowTable& list = list_->Table();
    for (int pos = topLeft.row(); pos <= bottomRight.row(); ++pos) {
        // One source position can answer with several view rows or none; both columns of each are
        // announced.
        for (const std::size_t row : shown_.SourceChanged(list, static_cast<std::size_t>(pos))) {
            const int r = static_cast<int>(row);
            emit dataChanged(index(r, 0), index(r, columnCount() - 1));
        }
    }
}

void FilterProxyModel::SetChecked(std::size_t row, bool checked) {
    shown_.SetChecked(row, checked);
    const int r = static_cast<int>(row);
    emit dataChanged(index(r, 0), index(r, 0));
}

void FilterProxyModel::Repaint() {
    // An empty model has no last row: rowCount() - 1 would be -1 and give an invalid index.
    if (rowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
}

QModelIndex FilterProxyModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) {
        return {};
    }
    return createIndex(row, column);
}

QModelIndex FilterProxyModel::parent(const QModelIndex& /*child*/) const {
    return {};
}

int FilterProxyModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.Count());
}

int FilterProxyModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : list_->columnCount();
}

// Rows are translated through the stored position, while columns are the same in both models.
QModelIndex FilterProxyModel::mapToSource(const QModelIndex& proxyIndex) const {
    if (!proxyIndex.isValid() || proxyIndex.row() >= rowCount()) {
        return {};
    }
    const auto& entry = shown_.At(static_cast<std::size_t>(proxyIndex.row()));
    return list_->index(static_cast<int>(entry.Shown.Position), proxyIndex.column());
}

// A source row that the filter does not show gives an invalid index.
QModelIndex FilterProxyModel::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid()) {
        return {};
    }
    const std::optional<std::size_t> row =
        shown_.IndexOfPosition(static_cast<std::size_t>(sourceIndex.row()));
    return row ? index(static_cast<int>(*row), sourceIndex.column()) : QModelIndex();
}

QVariant FilterProxyModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const auto row = static_cast<std::size_t>(index.row());
    const bool heading = shown_.At(row).Shown.Heading;
    // An element's warning is its document row's; a heading has none.
    if (role == Qt::DecorationRole || (role == Qt::ToolTipRole && index.column() == 0)) {
        return heading ? QVariant() : list_->data(mapToSource(index), role);
    }
    // The row is drawn from shown_ rather than through list_->data(), so that the view's own check
    // box state and heading text are used.
    return RowData(shown_.RowAt(list_->Table(), row), index.column(), role, list_->ExpertMode());
}

QVariant FilterProxyModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Sections match one to one, so the header does not depend on a row being shown.
    return list_->headerData(section, orientation, role);
}

Qt::ItemFlags FilterProxyModel::flags(const QModelIndex& index) const {
    return list_->flags(mapToSource(index));
}

// The receiver of CheckClicked decides the outcome; until it calls SetChecked the view row keeps
// its old state.
bool FilterProxyModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::CheckStateRole || index.column() != 0) {
        return false;
    }
    emit CheckClicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

}  // namespace kt
