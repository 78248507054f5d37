#pragma once
// Helpers of the DXF export tests: the ENTITIES section of a written file, and the file read
// back by an independent reader (ezdxf through tests/view/read_dxf.py).

#include <string>

// The whole file as text ("" when it cannot be read).
std::string ReadTextFile(const std::string& path);
// The ENTITIES section of a DXF text, from its name to its ENDSEC.
std::string DxfEntitiesSection(const std::string& text);
// What the reader prints for the file (an audit line, layers, entity counts); status receives
// the reader's exit status.
std::string RunDxfReader(const std::string& path, int& status);
