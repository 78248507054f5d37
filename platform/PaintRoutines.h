#pragma once
// Small painting routines shared by the program's owner-drawn controls.

class QPainter;
class QRect;
class QColor;

// A one-pixel 3D frame along the inside of a rectangle: top and left edges white and
// right and bottom edges black, or the other way round when pressed. With fill, the
// rectangle is first filled with the button face colour.
void Draw3DFrame(QPainter& painter, const QRect& rect, bool pressed, bool fill);

// A rectangle as the system draws one from (left, top) to (right, bottom): the outline
// on the pixels from left to right - 1 and top to bottom - 1 in the painter's pen, the
// inside filled with its brush.
void DrawGdiRectangle(QPainter& painter, int left, int top, int right, int bottom);
