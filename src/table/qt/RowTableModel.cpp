/*
 * Presents a row table as a two-column Qt model, caption with check box on the left and value on
 * the right, and styles how its cells are painted. Texts and colours come from RowData, which
 * needs only a row and so also serves rows that are not read straight from the table; row warnings
 * are added on top in data(). The model never edits the table: clicks go out as CheckClicked, and
 * whoever changes a row must call RowChanged or Repaint for views to notice.
 */
#include "table/qt/RowTableModel.h"

#include <QBrush>
#include <QColor>
#include <QPainter>

#include "platform/qt/UiText.h"
#include "platform/qt/Win1252.h"
#include "table/RowRules.h"

namespace kt {

namespace {

QColor ToQColor(const Rgb& c) {
    return QColor(c.R, c.G, c.B);
}

// Values of several lines are shown on one table line.
QString OneLine(const Text& text) {
    // Only the pair CR LF becomes a space, so "a\r\nb" shows as "a b"; a lone CR or LF stays.
    QString s = ToQString(text);
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    return s;
}

}  // namespace

// expertMode must hold a callable: data() asks it on each request that reaches RowData, so a
// switch of mode needs no setter, only a Repaint.
RowTableModel::RowTableModel(const RowTable& table, std::function<bool()> expertMode,
                             QObject* parent)
    : QAbstractTableModel(parent), table_(table), expertMode_(std::move(expertMode)) {}

int RowTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.Count());
}

int RowTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant RowTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const Row& row = table_.At(static_cast<std::size_t>(index.row()));
    switch (role) {
        case Qt::ToolTipRole:
            if (index.column() == 0) {
                // In the caption column the tooltip belongs to the warning alone; the value column
                // falls through to RowData.
                const std::optional<Text> warning = WarningOf(index.row());
                return warning ? ToQString(*warning) : QVariant();
            }
            break;
        case Qt::DecorationRole:
            return index.column() == 0 && WarningOf(index.row()) ? warningMark_ : QVariant();
        default:
            break;
    }
    return RowData(row, index.column(), role, expertMode_());
}

// An empty QVariant means the view uses its own default for that role.
QVariant RowData(const Row& row, int column, int role, bool expertMode) {
    switch (role) {
        case Qt::DisplayRole:
            return column == 0 ? OneLine(row.Caption) : OneLine(row.Value());
        case Qt::ToolTipRole:
            // The tooltip starts at a size of 31, since 30 is not above the limit, and keeps the
            // line breaks that OneLine removes from the cell.
            return column == 1 && row.Value().size() > 30 ? ToQString(row.Value()) : QVariant();
        case Qt::CheckStateRole:
            if (column == 0) {
                return row.Checked ? Qt::Checked : Qt::Unchecked;
            }
            // No value here, rather than Qt::Unchecked, keeps a check box from being drawn in the
            // value column.
            return {};
        case Qt::ForegroundRole: {
            const RowColours c = RowColoursFor(row, expertMode);
            return c.Foreground ? QBrush(ToQColor(*c.Foreground)) : QVariant();
        }
        case Qt::BackgroundRole: {
            const RowColours c = RowColoursFor(row, expertMode);
            return c.Background ? QBrush(ToQColor(*c.Background)) : QVariant();
        }
        default:
            return {};
    }
}

// Vertical headers get no text, so rows are not numbered.
QVariant RowTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        return section == 0 ? QStringLiteral("Ed.  Key") : UiText(language_, Msg::TableValueHeader);
    }
    return {};
}

void RowTableModel::SetLanguage(Language language) {
    language_ = language;
    // Views keep showing the old heading until they are told to read it again.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

Qt::ItemFlags RowTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0) {
        // Without this flag the item delegate would not turn a click into a setData() call.
        f |= Qt::ItemIsUserCheckable;
    }
    return f;
}

// Returns true although nothing is stored: the click counts as handled, and the box changes only
// once the row itself does. A partly checked value counts as unchecked.
bool RowTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::CheckStateRole || index.column() != 0) {
        return false;
    }
    emit CheckClicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

// Sends no signal, so rows already on screen show the new marks after a Repaint. An empty function
// turns warnings off.
void RowTableModel::SetRowWarning(RowWarning warning, QIcon mark) {
    warning_ = std::move(warning);
    warningMark_ = std::move(mark);
}

std::optional<Text> RowTableModel::WarningOf(int row) const {
    return warning_ ? warning_(static_cast<std::size_t>(row)) : std::nullopt;
}

// Covers both columns because a row's colours depend on its value and marks as well as its
// caption. A filter model on top of this one hears the same signal.
void RowTableModel::RowChanged(int row) {
    emit dataChanged(index(row, 0), index(row, 1));
}

void RowTableModel::Repaint() {
    if (rowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, 1));
    }
}

// Replaces only the focus frame; other primitives go to the base style.
void FocusFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const {
    if (element != PE_FrameFocusRect) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Four strips one pixel wide, inside the rectangle at any scale (a line would reach half
    // a pixel beyond it, which the next repaint of the row does not cover).
    const QRect r = option->rect;
    const QColor white(255, 255, 255);
    painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), white);
    painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), white);
    painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), white);
    // QRect::right() is left + width - 1, so with left 10 and width 100 this strip fills column
    // 109, the last one inside.
    painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), white);
}

// Works on the option of the one item being drawn, so the view's own palette stays unchanged.
void RowDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // The style fills a check box with the base colour: give it a dark grey box.
    option->palette.setColor(QPalette::Base, QColor(70, 70, 70));
    option->palette.setColor(QPalette::Window, QColor(160, 160, 160));
}

}  // namespace kt
