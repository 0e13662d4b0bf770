/*
 * Draws every list icon in code onto transparent pixmaps. Each call to rowIcon or sortArrowIcon
 * paints a new pixmap, so nothing is cached here. Both program icons share the keyboard drawing
 * and then add their own mark above the keys. Blank, and any value the switch does not match,
 * gives an empty 16 x 16 icon.
 */
#include "views/ListIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kRowIconSize = 16;
constexpr int kArrowWidth = 11;
constexpr int kArrowHeight = 6;

QPixmap blankPixmap(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A small keyboard: the instrument behind a PPG program.
void drawKeyboard(QPainter& p, const QColor& body)
{
    p.setPen(QColor(40, 40, 40));
    p.setBrush(body);
    // The body spans x 1 to 14 and y 3 to 13, and the white key strip fills its lower part.
    p.drawRect(1, 3, 13, 10);
    p.setBrush(Qt::white);
    p.drawRect(2, 8, 11, 4);
    p.setPen(QColor(40, 40, 40));
    // The white key dividers fall at x = 4, 7 and 10.
    for (int x = 4; x < 13; x += 3) {
        p.drawLine(x, 8, x, 12);
    }
    p.setBrush(Qt::black);
    // Without a pen, the 2 x 2 black keys at x = 3, 6 and 9 are filled without an outline over the
    // top of the white strip.
    p.setPen(Qt::NoPen);
    for (int x = 3; x < 13; x += 3) {
        p.drawRect(x, 8, 2, 2);
    }
}

QPixmap ppgProgramPixmap()
{
    QPixmap pixmap = blankPixmap(kRowIconSize, kRowIconSize);
    QPainter p(&pixmap);
    drawKeyboard(p, QColor(70, 110, 200));
    p.setPen(QColor(255, 210, 60));
    // Two short yellow dashes at y = 5 sit on the body above the keys.
    p.drawLine(3, 5, 5, 5);
    p.drawLine(6, 5, 8, 5);
    return pixmap;
}

// The software instrument: a keyboard in a window with a V on its title bar.
QPixmap wave2VProgramPixmap()
{
    QPixmap pixmap = blankPixmap(kRowIconSize, kRowIconSize);
    QPainter p(&pixmap);
    drawKeyboard(p, QColor(200, 90, 40));
    p.setPen(QPen(Qt::white, 1.2));
    p.setRenderHint(QPainter::Antialiasing);
    // The V runs from (5.5, 4) down to (7.5, 7) and back up to (9.5, 4), above the keys.
    p.drawPolyline(QPolygonF({QPointF(5.5, 4), QPointF(7.5, 7), QPointF(9.5, 4)}));
    return pixmap;
}

QPixmap checkMarkPixmap()
{
    QPixmap pixmap = blankPixmap(kRowIconSize, kRowIconSize);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 140, 0), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The tick runs down from (3, 8.5) to (6.5, 12), then up to (13, 4), inside the 16 x 16
    // square.
    p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    return pixmap;
}

QPixmap arrowPixmap(bool pointsUp)
{
    QPixmap pixmap = blankPixmap(kArrowWidth, kArrowHeight);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 90, 90));
    const double top = 0.5;
    // The half-pixel inset keeps the antialiased edges inside the 11 x 6 pixmap. The up arrow has
    // its apex at (5.5, 0.5) and its base along y = 5.5.
    const double bottom = kArrowHeight - 0.5;
    QPainterPath path;
    if (pointsUp) {
        path.moveTo(kArrowWidth / 2.0, top);
        path.lineTo(kArrowWidth - 0.5, bottom);
        path.lineTo(0.5, bottom);
    } else {
        path.moveTo(0.5, top);
        path.lineTo(kArrowWidth - 0.5, top);
        path.lineTo(kArrowWidth / 2.0, bottom);
    }
    path.closeSubpath();
    p.drawPath(path);
    return pixmap;
}

} // namespace

QIcon rowIcon(RowIcon kind)
{
    switch (kind) {
    case RowIcon::PpgProgram:
        return QIcon(ppgProgramPixmap());
    case RowIcon::Wave2VProgram:
        return QIcon(wave2VProgramPixmap());
    case RowIcon::CheckMark:
        return QIcon(checkMarkPixmap());
    case RowIcon::Blank:
        // Breaking to the final return means any unmatched value also gets the blank icon.
        break;
    }
    return QIcon(blankPixmap(kRowIconSize, kRowIconSize));
}

QIcon sortArrowIcon(bool pointsUp)
{
    return QIcon(arrowPixmap(pointsUp));
}
