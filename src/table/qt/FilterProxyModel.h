#pragma once
// FilterView's model: the rows of a group filter or a search as positions in the list model,
// not copies. It follows the list model by itself: a changed row shows its new texts at once,
// and rows inserted, removed or reordered refill the positions for the same filter. A view
// row's check box is its own (a click in the view may leave it different from the document
// row's); a search heading shows only its header's caption.

#include <QAbstractProxyModel>

#include "paramfile/RowRef.h"
#include "table/qt/RowTableModel.h"

namespace kt {

class FilterProxyModel : public QAbstractProxyModel {
    Q_OBJECT
  public:
    explicit FilterProxyModel(RowTableModel* list, QObject* parent = nullptr);

    // Shows the rows that filterText (lower case) names as a group or, with search, finds.
    void SetFilter(const Text& filterText, bool search);
    // Shows no rows until the next SetFilter.
    void Clear();

    const ShownRows& Shown() const { return shown_; }
    // Sets the check box of view row i (the document row keeps its own).
    void SetChecked(std::size_t row, bool checked);
    // Colours depend on expert mode: redraw every row.
    void Repaint();

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  signals:
    // The user clicked the check box of a view row, asking for the state checked.
    void CheckClicked(int row, bool checked);

  private:
    void Refill();
    void SourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void BeginRefill();
    void EndRefill();

    RowTableModel* list_;
    ShownRows shown_;
    Text filterText_;
    bool search_ = false;
    bool active_ = false;
    int refilling_ = 0;
};

}  // namespace kt
