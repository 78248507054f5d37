#pragma once
// "2 Boyuta Aktar": the drawing flattened into a new plain 2D drawing of the project, titled
// "<title> - 2D", with a copy of the window's layers. Every object outside the excluded working
// mode whose layer is on becomes the plain lines, arcs, circles, texts and hatches it shows.

class CDrawWnd;

// Returns the new drawing (owned by the project), or null without an open project.
CDrawWnd* TransferTo2D(CDrawWnd& window);
