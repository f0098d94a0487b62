#include "app/DesignScale.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QLayout>
#include <QWidget>
#include <cmath>

namespace kt {

namespace {

// The pixel height of the designed interface font (9 or 10 points at 96 dots per inch).
constexpr double kDesignedFontPixels = 13.0;
// Up to this factor the designed pixels stay as they are: a slightly bigger default font fits.
constexpr double kNoScaleBelow = 1.1;

bool InLayout(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    return parent != nullptr && parent->layout() != nullptr && parent->layout()->indexOf(w) >= 0;
}

}  // namespace

double DesignScaleFor(const QFont& font) {
    const double factor = QFontInfo(font).pixelSize() / kDesignedFontPixels;
    return factor < kNoScaleBelow ? 1.0 : factor;
}

int Scaled(int designed, double scale) {
    return static_cast<int>(std::lround(designed * scale));
}

void ScaleDesign(QWidget* root, double scale) {
    if (scale == 1.0) {
        return;
    }
    for (QWidget* w : root->findChildren<QWidget*>()) {
        // Only the window's own components, which all have names: the inner parts of Qt's
        // widgets (a combo box's field, a list's scroll bars) follow their owners.
        if (w->isWindow() || w->objectName().isEmpty() || w->objectName().startsWith("qt_")) {
            continue;
        }
        const QSize min = w->minimumSize();
        const QSize max = w->maximumSize();
        if (min.width() == max.width()) {
            w->setFixedWidth(Scaled(min.width(), scale));
        }
        if (min.height() == max.height()) {
            w->setFixedHeight(Scaled(min.height(), scale));
        }
        if (!InLayout(w)) {
            const QRect g = w->geometry();
            w->setGeometry(Scaled(g.x(), scale), Scaled(g.y(), scale), Scaled(g.width(), scale),
                           Scaled(g.height(), scale));
        }
        if (w->testAttribute(Qt::WA_SetFont) && w->font().pixelSize() > 0) {
            QFont f = w->font();
            f.setPixelSize(Scaled(f.pixelSize(), scale));
            w->setFont(f);
        }
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            b->setIconSize(b->iconSize() * scale);
        }
        if (QLayout* layout = w->layout()) {
            const QMargins m = layout->contentsMargins();
            layout->setContentsMargins(Scaled(m.left(), scale), Scaled(m.top(), scale),
                                       Scaled(m.right(), scale), Scaled(m.bottom(), scale));
        }
    }
}

}  // namespace kt
