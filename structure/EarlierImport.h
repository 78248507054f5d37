#pragma once
// Building a project from the five comma-separated text files the earlier program exports:
// "_kot.txt" (the level of the top of each story, lowest story first), "_aks.txt" (axes),
// "_kolon.txt" (columns on axis crossings), "_pol.txt" (the vertices of polygon columns) and
// "_kiris.txt" (beams, panels and slab edges between columns, beams and axes, read in ten
// passes so that a beam may end on one made by a later line).
//
// Each file is read whole before anything changes; a file that is missing is reported (24300)
// and its reader ends; a file too large to be an export, a story file with no story, or one
// that cannot be read to its end, is refused as unreadable (22940). A line that cannot be placed is reported (24290) and
// skipped; the project stays consistent whatever the lines hold. Numbers that are not finite
// or lie beyond the model limit read as 0; names longer than an object's name are compared by
// the part an object keeps.
//
// The import works on the current project and cannot be undone.

#include "geometry/Records.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CAxis;
class CDrawObject;
class CDrawWnd;
class CProject;
class CStory;

// Field index of the line (commas separate fields; field 0 starts the line); a field that
// starts with a double quote loses it, and one that ends with a double quote loses that too.
// A field beyond the end of the line reads as empty (and false comes back).
bool GetCsvField(const std::string& line, std::string& buffer, int index);

// A new axis of the window through the two points, named; added to the window unless an equal
// axis is there already (then it is deleted and null comes back).
CAxis* CreateImportedAxis(CDrawWnd& window, const std::string& name, const POINT2D& first,
                          const POINT2D& second);

class CEarlierImport {
public:
    // Bounds of what an export can be: larger files are refused as unreadable, and a story
    // file with more lines than stories a building has.
    static constexpr size_t kMaxFileBytes = size_t(64) << 20;
    static constexpr size_t kMaxStories = 1000;
    static constexpr int kBeamPasses = 10;

    explicit CEarlierImport(CProject& project);
    ~CEarlierImport();
    CEarlierImport(const CEarlierImport&) = delete;
    CEarlierImport& operator=(const CEarlierImport&) = delete;

    // The five readers in order from the folder (files found case-insensitively), then
    // FinishImport.
    void ImportFolder(const std::string& folder);

    // False when the file was missing or refused (the project's stories are then untouched).
    bool ImportStories(const std::string& path);
    void ImportAxes(const std::string& path);
    void ImportColumns(const std::string& path);
    // One line of the column file; false when it was skipped.
    bool ImportColumn(const std::string& line);
    void ImportBeams(const std::string& path);
    // One line of the beam file in one pass (0 to 9); true when it made its member.
    bool ImportBeam(const std::string& line, int pass);
    // Every story window regenerated, its contour computed, and fitted to its drawing.
    void FinishImport();

    // One end of a beam lying on the axis moved by the offset: the point and its offset from
    // the joint it belongs to. With split, a beam the end lies on is split there. endIndex 0
    // takes the farther face of a column, 1 the nearer one.
    bool FindBeamEnd(const CAxis& axis, const std::string& name, double offset, POINT2D& endPoint,
                     POINT2D& endOffset, bool split, int endIndex);

    // Where the polygon vertices are read from (set by ImportFolder; tests may set it).
    void SetPolygonPath(const std::string& path) { m_polygonPath = path; }

    struct BEAM_LINE;
    struct POLYGON_VERTEX;

private:
    struct NAME_INDEX;

    bool ImportBeamLine(BEAM_LINE& line, int pass);
    CStory* StoryByNumber(int64_t number) const;
    NAME_INDEX& IndexOf(CDrawWnd& window);
    CDrawObject* FirstNamed(CDrawWnd& window, int32_t type, const std::string& name);
    // Under the name the import knows it by (a slab edge keeps none of its own).
    void AddToIndex(CDrawObject& object, const std::string& name);
    bool LoadPolygonVertices();
    void ReportLine(const std::string& storyName, const std::string& objectName);

    CProject& m_project;
    std::string m_polygonPath;
    std::unordered_map<const CDrawWnd*, std::unique_ptr<NAME_INDEX>> m_indexes;
    // The vertex file read once, by column name and story number.
    bool m_polygonsRead = false;
    bool m_polygonsMissing = false;
    std::unordered_map<std::string, std::vector<POINT2D>> m_polygons;
};

// The whole import as the main frame's command runs it, on the current project.
void ImportEarlierProject(const std::string& folder);
