#include "architecture/Roof.h"

void CRoof::AddRenderMesh(CRenderer* /*scene*/) {}
void CRoof::AddGutterMesh(CRenderer* /*scene*/) {}
void CRoof::AddSectionFaces(CFaceModel* /*model*/) {}
void CRoofEdge::AddRenderFace(CRenderer* /*scene*/) {}
void CRoofEdge::AddSectionFace(CFaceModel* /*model*/) {}
