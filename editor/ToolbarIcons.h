// The toolbar's images, drawn in code on a square of kIconSize pixels: one painter per
// button, named after what it shows.
#pragma once

class QPainter;

namespace orvel::toolbar_icons {

inline constexpr int kIconSize = 16;

void NewFile(QPainter& p);
void OpenFile(QPainter& p);
void SaveFile(QPainter& p);
void ObjectWork(QPainter& p);
void ZoomIn(QPainter& p);
void ZoomOut(QPainter& p);
void Colour(QPainter& p);
void Box(QPainter& p);
void Cube(QPainter& p);
void Sphere(QPainter& p);
void Cone(QPainter& p);
void Cylinder(QPainter& p);
void Icosahedron(QPainter& p);
void Tetrahedron(QPainter& p);
void Torus(QPainter& p);
void Text(QPainter& p);
void CameraTool(QPainter& p);

}  // namespace orvel::toolbar_icons
