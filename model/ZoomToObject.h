#pragma once
// Shows one object in its drawing window: its box widened on every side (three times its
// size for a column, 0.6 times for anything else), so that the user sees it in its
// surroundings.

class CDrawObject;

// With record a zoom step is added to the window's undo history (the redo part discarded);
// with activate the window's frame becomes the active one.
void ZoomToObject(CDrawObject* object, bool record, bool activate);
