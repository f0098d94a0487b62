#pragma once
// The table side of the window: ListView1 with every row of the document and FilterView with
// the rows a filter or a search shows, one of them visible at a time. Both are views of the
// document's rows: ListView1 through the row model that follows the document's notices,
// FilterView through a proxy of positions over it. What the user does in them is announced;
// what it means for the document is the window's to decide.

#include <QWidget>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "paramfile/RowRef.h"
#include "paramfile/RowTable.h"
#include "platform/Messages.h"

class QTreeView;

namespace kt {

class Document;
class FilterProxyModel;
class IniFile;
class RowTableModel;
class ShownRows;
class ValueColumnStretch;

class RowViews : public QWidget {
    Q_OBJECT
  public:
    struct Look {
        QColor Back;
        QColor Text;
        int Column0Width = 0;  // the designed widths, grown with the interface font
        int Column1Width = 0;
    };
    // warning gives a row's format warning (the Key column's mark), none when its value fits.
    RowViews(QWidget* parent, Document& doc, std::function<bool()> expertMode,
             std::function<std::optional<Text>(std::size_t)> warning, const Look& look);

    QTreeView* ListView() const { return list_; }
    QTreeView* FilterView() const { return filter_; }
    QTreeView* ViewOf(ViewKind kind) const { return kind == ViewKind::List ? list_ : filter_; }
    // The view the user sees.
    ViewKind Shown() const;
    // The positions that FilterView shows.
    const ShownRows& FilterShown() const;

    // ListView1 alone, or FilterView with the rows of filterText (a search term with search).
    // No row stays highlighted in either.
    void ShowFull();
    void ShowFilter(const Text& filterText, bool search);
    // FilterView empties (the document it showed is gone).
    void ClearFilter();
    // Makes row the current row of view, scrolled into sight.
    void Select(ViewKind kind, int row);
    void ClearSelection();
    // FilterView's own check box of a row (it may differ from the row's in the document).
    void SetFilterChecked(std::size_t row, bool checked);
    // The colours follow the expert mode.
    void Repaint();
    void SetLanguage(Language language);
    // The column widths kept in the settings ("ListView" and "FilterView", "Colum0" and
    // "Colum1"; -1 fits the contents, -2 the contents and header).
    void ReadColumnWidths(const IniFile& ini);
    void WriteColumnWidths(IniFile& ini) const;
    // ListView1 shows only rows (positions, sorted), or every row again when none.
    void LimitList(const std::optional<std::vector<std::size_t>>& rows);

  signals:
    // The current row of a view changed; for a move, the row left is announced first.
    void CurrentRowChanged(ViewKind kind, std::optional<std::size_t> row);
    // The user clicked a row's check box, asking for checked.
    void CheckClicked(ViewKind kind, std::size_t row, bool checked);

  private:
    Document& doc_;
    QTreeView* list_;
    QTreeView* filter_;
    RowTableModel* listModel_;
    FilterProxyModel* filterModel_;
    ValueColumnStretch* listValueColumn_;
    ValueColumnStretch* filterValueColumn_;
};

}  // namespace kt
