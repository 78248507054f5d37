#pragma once
// Takes every object out of the window, leaving its joints (empty) as they stand: tests that
// build one small plan after another in the same window start each from nothing.

#include "model/DrawWnd.h"

#include <vector>

inline void RemoveEveryObject(CDrawWnd& window)
{
    std::vector<CDrawObject*> objects;
    for (CDrawObject* object : window.GetObjects())
        objects.push_back(object);
    for (CDrawObject* object : objects) {
        object->Disconnect();
        window.GetObjects().Remove(object);
        delete object;
    }
}
