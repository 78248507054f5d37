#pragma once
// Small pictures of project and block files for the file preview: the file is read into
// temporary objects and its drawing drawn into an off-screen image, which comes back as a
// packed device-independent bitmap (bitmap header, colour table, pixel rows). Nothing of the
// program changes: the open project stays current and the settings blocks stay as they were.

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

// The project's window at its stored current-window index, drawn to fit width x height;
// name receives the project's name. False for a file that cannot be read, or whose index names
// no window.
bool RenderProjectThumbnail(const std::string& path, std::vector<uint8_t>& packed, int width, int height,
                            std::string* name = nullptr);
// The objects of a block file drawn to fit; false when the file cannot be read.
bool RenderBlockThumbnail(const std::string& path, std::vector<uint8_t>& packed, int width, int height);
// A packed 24-bit bitmap of the image (empty for a null image). Compression 3 (bit fields)
// is refused with an empty result.
std::vector<uint8_t> DDBToDIB(const QImage& image, int compression = 0);

// Installs the two renderers into the preview control.
void InstallFileThumbnails();
