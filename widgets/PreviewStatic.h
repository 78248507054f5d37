#pragma once
// The preview field of file dialogs: a BMP file fitted into the field, a thumbnail drawing of
// a project or block file at its own size from the top-left corner, or a cross when there is
// nothing to show. The thumbnails come from renderers that the project-open dialog installs.

#include "platform/Dib.h"

#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

// Draws a file into a packed bitmap of the given size; false when the file cannot be drawn.
using ThumbnailRenderer = bool (*)(const std::string& path, std::vector<uint8_t>& packed, int width,
                                   int height);
void SetThumbnailRenderers(ThumbnailRenderer project, ThumbnailRenderer block);

class CPreviewStatic : public QWidget {
    Q_OBJECT
public:
    explicit CPreviewStatic(QWidget* parent = nullptr);

    bool ShowBitmapFile(const std::string& path);
    // packed receives a copy of the thumbnail for the caller.
    bool ShowProjectFile(const std::string& path, std::vector<uint8_t>* packed = nullptr);
    bool ShowBlockFile(const std::string& path, std::vector<uint8_t>* packed = nullptr);
    // Shows a packed bitmap that a thumbnail renderer made (at its size, from the top-left).
    bool ShowPacked(std::vector<uint8_t> packed);
    // Shows the cross.
    void Clear();
    // Draws the current picture again (the cross when there is none).
    void Redraw();

    const CDib& Picture() const { return m_picture; }
    bool IsFit() const { return m_fit; }
    // Whether the field shows its picture (false: the cross).
    bool IsShowingPicture() const { return m_valid; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool ShowThumbnail(const std::string& path, const char* extension, ThumbnailRenderer renderer,
                       std::vector<uint8_t>* packed);
    // Draws the field: the picture when valid, else the cross.
    void Show(bool valid);

    CDib m_picture;
    bool m_fit = true;
    bool m_valid = false;
    bool m_painted = false;
};
