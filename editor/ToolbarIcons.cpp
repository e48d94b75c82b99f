// The toolbar's images, drawn in code: one painter per button, on a 16-pixel square.
#include "editor/ToolbarIcons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <cmath>

namespace orvel::toolbar_icons {

namespace {

const QColor kInk(40, 40, 60);
const QColor kShape(224, 92, 92);  // the add operations' default red

// The lens is centred on (6, 6), and both strokes run from 3.5 to 8.5 through that point. The
// horizontal one is common to both icons; plus adds the vertical one.
void Magnifier(QPainter& p, bool plus) {
  p.setPen(QPen(kInk, 1.5));
  p.setBrush(QColor(210, 230, 255));
  p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
  p.setPen(QPen(kInk, 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(9.5, 9.5), QPointF(14.5, 14.5));
  p.setPen(QPen(kInk, 1.2));
  p.drawLine(QPointF(3.5, 6), QPointF(8.5, 6));
  if (plus) p.drawLine(QPointF(6, 3.5), QPointF(6, 8.5));
}

// The front is an 8 by 8 square, and the other two faces are its top and right edges shifted by
// (4, -4). The faces share corners, (10, 6) being in all three, so a moved corner has to be
// changed in each polygon that uses it.
void CubeOutline(QPainter& p, bool filled) {
  const QPolygonF front({QPointF(2, 6), QPointF(10, 6), QPointF(10, 14), QPointF(2, 14)});
  const QPolygonF top({QPointF(2, 6), QPointF(6, 2), QPointF(14, 2), QPointF(10, 6)});
  const QPolygonF side({QPointF(10, 6), QPointF(14, 2), QPointF(14, 10), QPointF(10, 14)});
  p.setPen(QPen(kInk, 1));
  p.setBrush(filled ? kShape : QColor(255, 255, 255));
  p.drawPolygon(front);
  // The red has a value of 224; times 1.3 that passes 255, so Qt caps it and lowers the
  // saturation, which gives a paler red. darker(130) below divides instead, giving about 172.
  p.setBrush(filled ? kShape.lighter(130) : QColor(235, 235, 235));
  p.drawPolygon(top);
  p.setBrush(filled ? kShape.darker(130) : QColor(210, 210, 210));
  p.drawPolygon(side);
}

}  // namespace

// Like the other painters here, it leaves its pen and brush set on p, so each painter has to set
// what it needs itself.
void NewFile(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(Qt::white);
  p.drawPolygon(
      QPolygonF({QPointF(3, 1), QPointF(10, 1), QPointF(13, 4), QPointF(13, 15), QPointF(3, 15)}));
  // A polyline is not filled, so only the two fold lines are added inside the cut corner.
  p.drawPolyline(QPolygonF({QPointF(10, 1), QPointF(10, 4), QPointF(13, 4)}));
}

void OpenFile(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(240, 200, 90));
  p.drawPolygon(QPolygonF({QPointF(1, 4), QPointF(5, 4), QPointF(7, 6), QPointF(13, 6),
                           QPointF(13, 14), QPointF(1, 14)}));
  // The front flap is drawn second to cover the lower part of the folder; both share the bottom
  // edge.
  p.setBrush(QColor(250, 220, 120));
  p.drawPolygon(QPolygonF({QPointF(3, 8), QPointF(15, 8), QPointF(13, 14), QPointF(1, 14)}));
}

void SaveFile(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(70, 90, 160));
  // With a pen one pixel wide, an edge at 1.5 covers exactly the pixel from 1 to 2 and stays sharp
  // under antialiasing.
  p.drawRect(QRectF(1.5, 1.5, 13, 13));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(4, 1.5, 8, 5));
  p.setBrush(QColor(200, 200, 210));
  p.drawRect(QRectF(4, 9, 8, 5.5));
}

void ObjectWork(QPainter& p) {
  // The object-work entry: a pointing arrow over a small shape.
  p.setPen(QPen(kInk, 1));
  p.setBrush(kShape);
  p.drawEllipse(QRectF(7, 7, 8, 8));
  p.setBrush(Qt::white);
  p.drawPolygon(QPolygonF({QPointF(2, 1), QPointF(2, 12), QPointF(5, 9), QPointF(7, 13),
                           QPointF(9, 12), QPointF(7, 8), QPointF(11, 8)}));
}

void ZoomIn(QPainter& p) { Magnifier(p, true); }

void ZoomOut(QPainter& p) { Magnifier(p, false); }

void Colour(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(235, 215, 170));
  p.drawEllipse(QRectF(1, 2, 14, 12));
  // The spots have no outline. The last one is painted white, not cut out, so the bar does not
  // show through it.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(230, 40, 40));
  p.drawEllipse(QRectF(3, 5, 3, 3));
  p.setBrush(QColor(40, 180, 40));
  p.drawEllipse(QRectF(7, 3.5, 3, 3));
  p.setBrush(QColor(40, 60, 230));
  p.drawEllipse(QRectF(10.5, 6, 3, 3));
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(5, 9.5, 3.5, 3));
}

void Box(QPainter& p) { CubeOutline(p, false); }

void Cube(QPainter& p) { CubeOutline(p, true); }

void Sphere(QPainter& p) {
  // The highlight sits up and left of the circle's centre (8, 8). The far lower right rim is about
  // 10 away, beyond the radius of 9, and keeps the end colour.
  QRadialGradient g(QPointF(6, 5), 9);
  g.setColorAt(0, Qt::white);
  g.setColorAt(1, kShape.darker(120));
  p.setPen(QPen(kInk, 1));
  p.setBrush(g);
  p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
}

void Cone(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kShape);
  QPainterPath path;
  path.moveTo(8, 1);
  path.lineTo(14, 12);
  // The arc starts at (14, 12), where the line ended, and the negative sweep takes it clockwise
  // through the bottom (8, 14) to (2, 12).
  path.arcTo(QRectF(2, 10, 12, 4), 0, -180);
  path.closeSubpath();
  p.drawPath(path);
}

void Cylinder(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kShape);
  QPainterPath body;
  body.moveTo(3, 3.5);
  body.lineTo(3, 12.5);
  // Here the sweep is positive: from the left (3, 12.5) through the bottom to the right (13,
  // 12.5).
  body.arcTo(QRectF(3, 11, 10, 3), 180, 180);
  body.lineTo(13, 3.5);
  body.closeSubpath();
  p.drawPath(body);
  // The lid comes last because it hides the straight line that closes the body at y = 3.5.
  p.setBrush(kShape.lighter(130));
  p.drawEllipse(QRectF(3, 2, 10, 3));
}

void Icosahedron(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kShape);
  QPolygonF hex;
  for (int i = 0; i < 6; ++i) {
    // Starting at 30 degrees puts corners at the bottom (8, 15) and the top (8, 1), since y grows
    // downwards.
    const double a = M_PI / 6 + i * M_PI / 3;
    hex << QPointF(8 + 7 * std::cos(a), 8 + 7 * std::sin(a));
  }
  p.drawPolygon(hex);
  p.setBrush(kShape.lighter(130));
  p.drawPolygon(QPolygonF({QPointF(8, 3.5), QPointF(12, 10.5), QPointF(4, 10.5)}));
}

void Tetrahedron(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kShape);
  p.drawPolygon(QPolygonF({QPointF(7, 1.5), QPointF(14.5, 13), QPointF(1.5, 14.5)}));
  p.setBrush(kShape.darker(130));
  p.drawPolygon(QPolygonF({QPointF(7, 1.5), QPointF(14.5, 13), QPointF(9, 10)}));
}

void Torus(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kShape);
  QPainterPath ring;
  ring.addEllipse(QRectF(1, 3, 14, 10));
  ring.addEllipse(QRectF(5, 6.5, 6, 3));
  // A point inside the inner ellipse lies in both ellipses, an even count, so the hole stays
  // transparent.
  ring.setFillRule(Qt::OddEvenFill);
  p.drawPath(ring);
}

void Text(QPainter& p) {
  QFont f;
  f.setPixelSize(14);
  f.setBold(true);
  p.setFont(f);
  p.setPen(kShape.darker(150));
  // The darker letter goes first, one pixel right and down, and shows as a shadow behind the
  // second.
  p.drawText(QRectF(1, 1, 15, 15), Qt::AlignCenter, "A");
  p.setPen(kShape);
  p.drawText(QRectF(0, 0, 15, 15), Qt::AlignCenter, "A");
}

void CameraTool(QPainter& p) {
  p.setPen(QPen(kInk, 1.6));
  p.setBrush(Qt::NoBrush);
  // drawArc counts in sixteenths of a degree, hence the 16. The arc runs counter-clockwise from 60
  // to 340 degrees; its start, near (11, 2.8), lies under the arrowhead, so the two have to be
  // moved together.
  p.drawArc(QRectF(2, 2, 12, 12), 60 * 16, 280 * 16);
  p.setBrush(kInk);
  p.setPen(Qt::NoPen);
  p.drawPolygon(QPolygonF({QPointF(10, 0.5), QPointF(14.5, 3), QPointF(10, 6)}));
}

}  // namespace orvel::toolbar_icons
