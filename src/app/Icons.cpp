/*
 * Paints the program's icons in code, so no image files are loaded. Each public function describes
 * its shapes in a lambda and passes it to Draw, directly or through Lock and CurvedArrow, which
 * serve pairs of pictures differing in one flag. Coordinates are pixels of a 48 by 48 square, and
 * shapes painted later cover earlier ones, so the order of the calls is part of each picture.
 * Nothing is cached: a call paints a new icon, and as QPixmap is used, the Qt application object
 * has to exist first.
 */
#include "app/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace kt::Icons {

namespace {

// Runs paint on a fresh 48 by 48 pixmap. The fill comes first because a new QPixmap holds
// undefined pixels, and it must be done before the painter opens on it.
QIcon Draw(const std::function<void(QPainter&)>& paint) {
    QPixmap pm(48, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return QIcon(pm);
}

const QColor kYellow(255, 220, 0);
const QColor kPaper(245, 245, 235);

}  // namespace

QIcon Open() {
    return Draw([](QPainter& p) {
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(QColor(230, 180, 60));
        p.drawRect(6, 14, 36, 26);
        // The flap starts at y = 22, inside the back drawn from y = 14, so a strip of the darker
        // back stays visible above it.
        p.setBrush(QColor(250, 210, 90));
        QPolygon flap({QPoint(6, 40), QPoint(14, 22), QPoint(46, 22), QPoint(42, 40)});
        p.drawPolygon(flap);
    });
}

QIcon Save() {
    return Draw([](QPainter& p) {
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(QColor(60, 110, 200));
        p.drawRoundedRect(6, 6, 36, 36, 3, 3);
        p.setBrush(kPaper);
        p.drawRect(13, 7, 22, 13);
        p.setBrush(QColor(40, 40, 40));
        p.drawRect(15, 28, 18, 13);
    });
}

QIcon TextEditor() {
    return Draw([](QPainter& p) {
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(kPaper);
        p.drawRect(9, 5, 28, 38);
        // Gives four ruled lines, at y = 13, 19, 25 and 31; the next step, 37, is past the limit.
        for (int y = 13; y <= 35; y += 6) {
            p.drawLine(14, y, 32, y);
        }
        p.setPen(QPen(QColor(200, 60, 40), 4));
        p.drawLine(26, 40, 42, 18);
    });
}

QIcon Compare() {
    return Draw([](QPainter& p) {
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(kPaper);
        p.drawRect(3, 6, 18, 30);
        p.setBrush(QColor(255, 235, 150));
        p.drawRect(27, 12, 18, 30);
        p.setPen(QPen(Qt::black, 1.5));
        // The right sheet lies 6 pixels lower than the left one, so its lines are shifted by the
        // same 6: the first pair is at y = 12 and y = 18, each 6 below the top of its sheet.
        for (int y = 12; y <= 30; y += 6) {
            p.drawLine(7, y, 17, y);
            p.drawLine(31, y + 6, 41, y + 6);
        }
        // The arrow of a value taken back from the other version.
        p.setPen(QPen(QColor(200, 60, 40), 3));
        p.drawLine(34, 4, 14, 4);
        p.drawLine(14, 4, 19, 0);
        p.drawLine(14, 4, 19, 8);
    });
}

QIcon Material() {
    return Draw([](QPainter& p) {
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(QColor(220, 60, 60));
        // The brushes are opaque, so the circles do not blend: green covers part of red, and blue
        // covers part of both.
        p.drawEllipse(5, 8, 22, 22);
        p.setBrush(QColor(60, 170, 80));
        p.drawEllipse(21, 8, 22, 22);
        p.setBrush(QColor(70, 110, 220));
        p.drawEllipse(13, 22, 22, 22);
    });
}

QIcon NewElement() {
    return Draw([](QPainter& p) {
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(QColor(120, 200, 255));
        p.drawRect(6, 10, 26, 30);
        p.setPen(QPen(QColor(0, 150, 0), 6));
        p.drawLine(36, 14, 36, 38);
        p.drawLine(24, 26, 46, 26);
    });
}

QIcon Info() {
    return Draw([](QPainter& p) {
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(QColor(70, 130, 230));
        p.drawEllipse(5, 5, 38, 38);
        // Without a pen the dot and the stem stay plain white; the black outline would eat into
        // shapes only 6 pixels wide.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(21, 11, 6, 6);
        p.drawRect(21, 20, 6, 17);
    });
}

namespace {
// The body is painted after the shackle because it has to hide the shackle's lower ends, which run
// to y = 24 while the body starts at y = 22.
QIcon Lock(bool open) {
    return Draw([open](QPainter& p) {
        p.setPen(QPen(open ? QColor(0, 170, 0) : QColor(200, 0, 0), 5));
        p.setBrush(Qt::NoBrush);
        QPainterPath shackle;
        shackle.moveTo(14, 24);
        shackle.lineTo(14, 15);
        // Starts at the left end of the circle's box, (14, 14), and sweeps clockwise over the top
        // to (34, 14).
        shackle.arcTo(14, 4, 20, 20, 180, -180);
        // Closed, the right leg runs down into the body at y = 24. Open, it ends at y = 12, which
        // leaves a gap of 10 pixels above the body.
        shackle.lineTo(34, open ? 12 : 24);
        p.drawPath(shackle);
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(open ? QColor(90, 220, 90) : kYellow);
        p.drawRoundedRect(8, 22, 32, 22, 3, 3);
    });
}
}  // namespace

QIcon ExpertOn() {
    return Lock(true);
}
QIcon ExpertOff() {
    return Lock(false);
}

namespace {

// A curved arrow: bending back to the left (undo) or on to the right (redo).
QIcon CurvedArrow(bool back) {
    return Draw([back](QPainter& p) {
        // The shapes below are drawn pointing left; for redo they are mirrored, x becoming 48 - x,
        // so the arrow's tip at (4, 22) lands at (44, 22). The scaling alone would put the picture
        // at negative x, outside the pixmap.
        if (!back) {
            p.translate(48, 0);
            p.scale(-1, 1);
        }
        QPainterPath arc;
        arc.moveTo(40, 38);
        arc.cubicTo(42, 18, 26, 12, 12, 20);
        // The same path is stroked twice, 7 wide in black and then 4 wide in blue, which leaves a
        // black edge of 1.5 pixels on both sides.
        p.setPen(QPen(Qt::black, 7, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(arc);
        p.setPen(QPen(QColor(60, 150, 230), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(arc);
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(QColor(60, 150, 230));
        p.drawPolygon(QPolygon({QPoint(4, 22), QPoint(18, 10), QPoint(20, 30)}));
    });
}

}  // namespace

QIcon Undo() {
    return CurvedArrow(true);
}
QIcon Redo() {
    return CurvedArrow(false);
}

QIcon Application() {
    return Draw([](QPainter& p) {
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(kYellow);
        p.drawEllipse(10, 20, 28, 16);  // fuselage
        p.drawRect(36, 25, 10, 4);      // tail boom
        p.setPen(QPen(Qt::black, 3));
        p.drawLine(4, 12, 44, 12);  // main rotor
        p.drawLine(24, 12, 24, 20);
        p.drawLine(14, 42, 34, 42);  // skid
    });
}

QIcon Warning() {
    return Draw([](QPainter& p) {
        p.setPen(QPen(Qt::black, 2.5));
        p.setBrush(QColor(255, 170, 0));
        p.drawPolygon(QPolygonF({QPointF(24, 4), QPointF(45, 42), QPointF(3, 42)}));
        // Filled without an outline, the bar (y 15 to 30) and the dot (y 33 to 39) keep the 3
        // pixels between them that make the mark readable.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(21, 15, 6, 15), 2, 2);
        p.drawEllipse(QRectF(21, 33, 6, 6));
    });
}

}  // namespace kt::Icons
