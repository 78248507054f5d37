#pragma once
// Grip squares over an object's vertices taken as a closed polygon (columns, loads).

class CDrawObject;

void DrawVertexPolygonGrips(CDrawObject& object);
