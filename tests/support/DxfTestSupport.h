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
// What another reader script under tests/view/ prints for the file, as RunDxfReader.
std::string RunDxfScript(const std::string& script, const std::string& path, int& status);
// The ENTITIES section of the written file compared with the golden text at `golden`; with
// TESSARO_WRITE_GOLDEN set the golden text is rewritten from the file first.
void ExpectDxfEntitiesAsGolden(const std::string& path, const std::string& golden);
// The file read back by the reader, which must end well and find no errors; `output` receives
// what it printed. Call it inside ASSERT_NO_FATAL_FAILURE.
void ReadDxfBack(const std::string& path, std::string* output);
