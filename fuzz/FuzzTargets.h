#pragma once
// The readers that take outside bytes, as entry points for the libFuzzer harnesses and for the
// replay of the committed corpus in the normal build: opening a project file, loading a GPD2
// model file, reading an object list, a layer table, a library item, a polygon column section,
// a settings file, a stair template, a stair definition's binary form, a report command file, a
// block file, a texture picture and the texture definitions; and the render settings of a settings
// file driving a picture and a camera flight. Each reads the bytes
// as the program would, then regenerates and draws what it read (through a device that converts
// to integer pixels as the screen does), so that values a reader lets through are exercised too.
// What a library item or a settings file brings into a project is saved and the project opened
// again: a file the program writes but refuses to open aborts the run, as a crash does.

#include <cstddef>
#include <cstdint>
#include <string>

enum class FuzzTarget { Project, Gpd, ObjectList, LayerTable, Library, Section, Settings, StairTemplate,
                        StairBinary, ReportScript, BlockFile, TextureBitmap, TextureDefinitions, RenderSettings,
                        CameraFlight };

// The targets with their corpus folder names: "project", "gpd", "objects", "layers", "library",
// "section", "settings", "stairs", "stairbin", "report", "block", "bmp" (a surface texture's
// picture), "ini" (the texture definitions file), "render" and "flight" (settings files whose
// render settings drive a picture of a small scene and a camera flight over it).
const char* FuzzTargetName(FuzzTarget target);
bool FuzzTargetFromName(const std::string& name, FuzzTarget& target);

// Once per process: offscreen Qt, the C locale, a quiet modal driver.
void FuzzSetUp();

// Reads the bytes; true when the reader took them whole (false: refused as damaged).
bool FuzzOne(FuzzTarget target, const uint8_t* data, size_t size);

// Writes one sound file per target, made by the program's own writers, into
// folder/<target name>/seed-*; false when a file could not be written.
bool WriteFuzzSeeds(const std::string& folder);
