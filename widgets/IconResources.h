#pragma once
// The small icons that lists and trees refer to by resource id, drawn in code: the story
// plan, the plain 2D drawing and the base story's plan of the drawings list, and a folder
// and a document for folder trees. An id without a picture of its own gets the document.

#include <QIcon>

enum : int {
    IDI_STORY_PLAN = 2000,
    IDI_PLAIN_DRAWING = 2001,
    IDI_BASE_STORY_PLAN = 2002,
    IDI_FOLDER = 2003,
    IDI_DOCUMENT = 2004,
};

// The icon of a resource id at the size (square).
QIcon LoadIconResource(int id, int size = 16);
