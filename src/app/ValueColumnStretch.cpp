/*
 * Viewport resizes and header section resizes both lead to Apply, which recomputes the column's
 * width from own_ and the widths before it.
 */
#include "app/ValueColumnStretch.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeView>
#include <algorithm>

namespace kt {

ValueColumnStretch::ValueColumnStretch(QTreeView* view, int column)
    : QObject(view), view_(view), column_(column), own_(view->columnWidth(column)) {
    view->header()->setStretchLastSection(false);
    view->viewport()->installEventFilter(this);
    connect(view->header(), &QHeaderView::sectionResized, this,
            [this](int logical, int, int newSize) {
                // setColumnWidth in Apply emits sectionResized at once; without this return the
                // stretched width would become own_ and the column could not shrink again.
                if (applying_) {
                    return;
                }
                if (logical == column_) {
                    own_ = newSize;  // set by the settings or dragged by the user
                }
                Apply();
            });
}

bool ValueColumnStretch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        Apply();
    }
    return QObject::eventFilter(watched, event);
}

void ValueColumnStretch::Apply() {
    int others = 0;
    for (int c = 0; c < column_; ++c) {
        others += view_->columnWidth(c);
    }
    // With own_ 120 and 300 taken by the others, a 500 wide viewport gives 200, a 350 wide one
    // 120.
    const int width = std::max(own_, view_->viewport()->width() - others);
    if (view_->columnWidth(column_) != width) {
        applying_ = true;
        view_->setColumnWidth(column_, width);
        applying_ = false;
    }
}

}  // namespace kt
