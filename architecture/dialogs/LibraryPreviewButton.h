#pragma once
// A preview of a library item in the library settings dialog: a button that draws the
// item's wire frame (LIBRARY_PREVIEW) in the pen of its colour index. The page previews
// have a frame that shows which one is selected; the large one has none and is turned by the
// dialog's arrow buttons.

#include "architecture/LibraryPreview.h"

#include <QAbstractButton>

class CLibraryPreviewButton : public QAbstractButton {
    Q_OBJECT
public:
    // framed: a page preview (1) or the large preview (0); the size is fixed.
    CLibraryPreviewButton(bool framed, QSize size, QWidget* parent = nullptr);

    // Takes ownership of the mesh (or none), shows it from its first view and redraws.
    void SetLibrary(LIBRARY_FILE* mesh);
    void SetHighlighted(bool on);
    bool IsHighlighted() const { return m_highlighted; }
    void SetColour(int index);

    LIBRARY_PREVIEW& Preview() { return m_preview; }
    const LIBRARY_PREVIEW& Preview() const { return m_preview; }

    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_framed;
    bool m_highlighted = false;
    LIBRARY_PREVIEW m_preview;
};
