#pragma once
// A list view's rows as a Qt model: column 0 the caption with the check box, column 1 the value;
// text and background colours from the row colour rule. The model never changes rows: a user's
// click on a check box is reported through CheckClicked, and the owner of the rows decides.

#include <QAbstractTableModel>
#include <QIcon>
#include <QProxyStyle>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>

#include "document/Document.h"
#include "paramfile/RowRef.h"
#include "paramfile/RowTable.h"
#include "platform/Messages.h"

namespace kt {

// Registered as a listener of the document whose rows it shows, it follows every change of
// them by itself.
class RowTableModel : public QAbstractTableModel, public DocumentListener {
    Q_OBJECT
  public:
    RowTableModel(const RowTable& table, std::function<bool()> expertMode,
                  QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    const RowTable& Table() const { return table_; }
    bool ExpertMode() const { return expertMode_(); }

    // The warning of a row in the interface language, none for a row without one: shown as
    // mark in the Key column, its text as the column's tool tip. The row's colours stay.
    using RowWarning = std::function<std::optional<Text>(std::size_t row)>;
    void SetRowWarning(RowWarning warning, QIcon mark);

    // The language of the column headers.
    void SetLanguage(Language language);

    // The document's notices, for the model over its rows.
    void RowsAboutToReset() override { beginResetModel(); }
    void RowsReset() override { endResetModel(); }
    void RowAboutToBeInserted(std::size_t pos) override { BeginInsert(static_cast<int>(pos)); }
    void RowInserted(std::size_t) override { endInsertRows(); }
    void RowAboutToBeRemoved(std::size_t pos) override { BeginRemove(static_cast<int>(pos)); }
    void RowRemoved(std::size_t) override { endRemoveRows(); }
    void RowChanged(std::size_t pos) override { RowChanged(static_cast<int>(pos)); }

    // Call around changes made to the table behind the model's back.
    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }
    void BeginInsert(int row) { beginInsertRows({}, row, row); }
    void EndInsert() { endInsertRows(); }
    void BeginRemove(int row) { beginRemoveRows({}, row, row); }
    void EndRemove() { endRemoveRows(); }
    // The texts or check box of one row changed.
    void RowChanged(int row);
    // Colours depend on expert mode: redraw every row.
    void Repaint();

  signals:
    // The user clicked the check box of a row, asking for the state checked.
    void CheckClicked(int row, bool checked);

  private:
    std::optional<Text> WarningOf(int row) const;

    const RowTable& table_;
    std::function<bool()> expertMode_;
    RowWarning warning_;
    QIcon warningMark_;
    Language language_ = Language::German;
};

// What a row shows in column for role, warnings aside (the model's own).
QVariant RowData(const Row& row, int column, int role, bool expertMode);

// Draws the rows as the view would, with check boxes that stand out on the black list.
class RowDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// The platform's style with a focus frame that can be seen on the black list and on the
// selection colour alike: white around the current row of the list that has the focus.
class FocusFrameStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace kt
