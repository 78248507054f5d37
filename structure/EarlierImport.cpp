/*
 * Rebuilds a project from a folder of comma-separated text files. ImportFolder runs the steps in
 * the order they depend on each other: the stories replace those of the project, the axes go into
 * the window of each story, a column stands where two named axes cross, and a beam runs along an
 * axis between ends named after columns, beams or other axes. Names are resolved through a lookup
 * per window, m_indexes, which must learn of each object the import adds. A line that cannot be
 * used is skipped, in most cases with a message, and the import goes on.
 */
#include "structure/EarlierImport.h"

#include "geometry/Intersections.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Polygons.h"
#include "geometry/Tolerance.h"
#include "model/DrawWnd.h"
#include "model/Node.h"
#include "model/ObjectClassification.h"
#include "model/Project.h"
#include "model/Story.h"
#include "platform/Cp1254.h"
#include "platform/ModalDriver.h"
#include "platform/StringTable.h"
#include "platform/WaitCursor.h"
#include "structure/Axis.h"
#include "structure/AxisCommand.h"
#include "structure/Beam.h"
#include "structure/Column.h"
#include "utilities/FileRoutines.h"
#include "utilities/MessageBoxes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

enum : int {
    IDS_READ_ERROR = 24290,     // "%s - %s Okunurken hata oluştu!"
    IDS_NOT_FOUND = 24300,      // "%s Bulunamadı."
    IDS_ZERO_STORY = 24340,     // "Sıfır yükseklikli kat tesbit edildi !"
    IDS_UNREADABLE = 22940,     // "Dosya %s\ntanınamayan bir formatta, okunamıyor."
};

constexpr int kCirclePoints = 30;

// Missing stands for any failure to open the file. Refused means it opened but was too long, could
// not be measured or did not read to exactly its measured length.
enum class READ_RESULT { Read, Missing, Refused };

// The file's lines, converted from code page 1254, without their line ends. Read whole, so that
// a file that cannot be read to its end changes nothing.
READ_RESULT ReadImportLines(const std::string& path, std::vector<std::string>& lines,
                            bool keepBlankLines)
{
    lines.clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return READ_RESULT::Missing;
    std::string bytes;
    const long length = GetFileLength(file);
    // The length is checked before the buffer is sized from it, so an oversized file costs no
    // memory.
    bool ok = length >= 0 && size_t(length) <= CEarlierImport::kMaxFileBytes;
    if (ok) {
        bytes.resize(size_t(length));
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
        // A file that grew while it was read is not what was measured.
        ok = ok && std::fgetc(file) == EOF && !std::ferror(file);
    }
    std::fclose(file);
    if (!ok)
        return READ_RESULT::Refused;
    size_t start = 0;
    // A line end closes a line and does not open another, so "3\r\n" is one line and "3\r\n\r\n"
    // is two, the second blank. One carriage return before the line feed is dropped.
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        size_t stop = end;
        if (stop > start && bytes[stop - 1] == '\r')
            --stop;
        const std::string_view raw(bytes.data() + start, stop - start);
        const bool blank = raw.find_first_not_of(" \t") == std::string_view::npos;
        if (keepBlankLines || !blank)
            lines.push_back(Cp1254ToUtf8(raw));
        start = end + 1;
    }
    return READ_RESULT::Read;
}

void ReportFile(int id, const std::string& path)
{
    std::string text;
    FormatResString(text, id, path.c_str());
    MessageBoxText(text, MB_ICONINFORMATION);
}

// The file's lines, or the reason it has none told to the user.
bool ReadImportFile(const std::string& path, std::vector<std::string>& lines, bool keepBlankLines)
{
    switch (ReadImportLines(path, lines, keepBlankLines)) {
    case READ_RESULT::Read: return true;
    case READ_RESULT::Missing: ReportFile(IDS_NOT_FOUND, path); return false;
    case READ_RESULT::Refused: ReportFile(IDS_UNREADABLE, path); return false;
    }
    return false;
}

// A number as atof reads it; what is not finite or lies beyond the model limit reads as 0.
double ParseDouble(const std::string& text)
{
    const double value = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(value) || std::fabs(value) > kModelCoordinateLimit)
        return 0.0;
    return value;
}

// An integer as atoi reads it, held within int64 (out-of-range text cannot wrap).
int64_t ParseInt(const std::string& text)
{
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return int64_t(value);
}

// A line with too few fields gives an empty text here, which ParseDouble and ParseInt read as 0.
// Short lines therefore need no check of their own.
std::string Field(const std::string& line, int index)
{
    std::string field;
    GetCsvField(line, field, index);
    return field;
}

// A name as an object keeps it.
std::string NameField(const std::string& line, int index)
{
    return Utf8Truncate(Field(line, index), CDrawObject::kMaxNameChars);
}

bool InModel(const POINT2D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kModelCoordinateLimit &&
           std::fabs(p.y) <= kModelCoordinateLimit;
}

// A member reaching reach from a point within the model: the sum of keys each within the
// limit must be too, or the project would not reopen once saved.
bool ReachInModel(const POINT2D& at, double reach)
{
    // The reach is added to both coordinates whatever direction the member takes, so the test errs
    // on the side of refusing near the limit.
    return std::fabs(at.x) + reach <= kModelCoordinateLimit && std::fabs(at.y) + reach <= kModelCoordinateLimit;
}

// The direction of an axis as both the axis and the beam rules take it: pointing into
// (90, 270] turned round, then in [0, 360).
double AxisDirection(double x0, double y0, double x1, double y1)
{
    double a = LineAngle(x0, y0, x1, y1);
    // An angle of 180 becomes 360 and then 0, 270 becomes 450 and then 90, and 300 stays. The
    // small margins keep an axis that is vertical but for rounding at 90 instead of flipping it.
    if (a > 90.0000091 && a <= 270.0000271)
        a += 180.0;
    NormalizeAngle(a);
    return a;
}

std::string StoryNumberText(int64_t number)
{
    return std::to_string(number);
}

std::string IndexKey(int32_t type, const std::string& name)
{
    std::string key = std::to_string(type);
    // The separator keeps type and name apart: without it type 1 with name "23" and type 12 with
    // name "3" would share the key "123".
    key += '\x1f';
    key += name;
    return key;
}

} // namespace

// ---- the field rule --------------------------------------------------------------------------

bool GetCsvField(const std::string& line, std::string& buffer, int index)
{
    // For the line A1,"S5",,30 index 1 gives S5, index 2 gives an empty field and true, and index
    // 4 gives false. Commas split even between quotes, and one quote is taken off each end
    // independently.
    buffer.clear();
    if (index < 0)
        return false;
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        const size_t comma = line.find(',', start);
        if (comma == std::string::npos)
            return false;
        start = comma + 1;
    }
    size_t end = line.find(',', start);
    if (end == std::string::npos)
        end = line.size();
    if (end > start && line[start] == '"')
        ++start;
    if (end > start && line[end - 1] == '"')
        --end;
    buffer.assign(line, start, end - start);
    return true;
}

CAxis* CreateImportedAxis(CDrawWnd& window, const std::string& name, const POINT2D& first,
                          const POINT2D& second)
{
    auto axis = std::make_unique<CAxis>(&window);
    axis->AssignNewId();
    axis->SetVertexXY(0, first.x, first.y);
    axis->SetVertexXY(1, second.x, second.y);
    axis->SetName(name);
    CAxis* added = axis.release();
    // A true answer means the window did not take the axis, so it is still owned here and must be
    // deleted. Otherwise it belongs to the window, and the caller gets a plain pointer.
    if (AddObjectUnlessDuplicate(added, window)) {
        delete added;
        return nullptr;
    }
    return added;
}

// ---- the importer ------------------------------------------------------------------------------

// The import's own look-up of a window's axes, columns and beams by type and name: the first
// one in the window's order, then those the import adds, in the order it adds them. Without it
// every line would walk the whole plan (and every pass of the beams again).
struct CEarlierImport::NAME_INDEX {
    // Keys come from IndexKey. Names may repeat, so a key holds a list whose order matters:
    // FirstNamed takes the front. The pointers are not owned.
    std::unordered_map<std::string, std::vector<CDrawObject*>> objects;
};

struct CEarlierImport::BEAM_LINE {
    std::string text;
    std::string name, axisName, endNames[2];
    // The width stays in the file's centimetres and is multiplied by 0.01 where it is used;
    // offset, height and levels are already in metres.
    double offset = 0.0, width = 0.0, height = 0.0, levels[2] = {0.0, 0.0}, wallLoad = 0.0;
    // A fraction marks a beam between two stories; ImportBeamLine resolves it.
    double storyValue = 0.0;
    // Set once the missing story has been told to the user, so that later passes do not repeat the
    // message.
    bool reported = false;
};

namespace {

// Parses a line once for all passes. A line that ends before field 64 gets the story value 0,
// which ImportBeamLine refuses because stories count from 1.
CEarlierImport::BEAM_LINE ParseBeamLine(const std::string& text)
{
    CEarlierImport::BEAM_LINE beam;
    beam.name = NameField(text, 0);
    beam.axisName = NameField(text, 1);
    beam.offset = ParseDouble(Field(text, 2)) * 0.01;
    beam.width = ParseDouble(Field(text, 3));
    beam.height = ParseDouble(Field(text, 4)) * 0.01;
    // End names keep their kind letter (or "*") in front of an object's name.
    beam.endNames[0] = Utf8Truncate(Field(text, 5), CDrawObject::kMaxNameChars + 1);
    beam.endNames[1] = Utf8Truncate(Field(text, 6), CDrawObject::kMaxNameChars + 1);
    beam.levels[0] = ParseDouble(Field(text, 7)) * 0.01;
    beam.levels[1] = ParseDouble(Field(text, 9)) * 0.01;
    beam.wallLoad = ParseDouble(Field(text, 11));
    beam.storyValue = ParseDouble(Field(text, 64));
    return beam;
}

} // namespace

CEarlierImport::CEarlierImport(CProject& project) : m_project(project) {}

// Defined here because NAME_INDEX, held through unique_ptr in m_indexes, is a complete type only
// in this file.
CEarlierImport::~CEarlierImport() = default;

void CEarlierImport::ReportLine(const std::string& storyName, const std::string& objectName)
{
    std::string text;
    FormatResString(text, IDS_READ_ERROR, storyName.c_str(), objectName.c_str());
    MessageBoxText(text, MB_ICONEXCLAMATION);
}

// The import files number stories from 1 at the bottom, while the project indexes them from 0 at
// the top. With five stories, number 1 is index 4, number 5 is index 0, and 0 and 6 give null. A
// story without a window gives null too, so callers use the window of the result unchecked.
CStory* CEarlierImport::StoryByNumber(int64_t number) const
{
    const int64_t count = m_project.GetStoryCount();
    const int64_t index = count - number;
    if (number < 1 || index < 0 || index >= count)
        return nullptr;
    CStory* story = m_project.GetStory(int32_t(index));
    return story && story->GetWindow() ? story : nullptr;
}

CEarlierImport::NAME_INDEX& CEarlierImport::IndexOf(CDrawWnd& window)
{
    std::unique_ptr<NAME_INDEX>& slot = m_indexes[&window];
    // The window's objects are scanned only at the first use. Objects that enter the window later
    // are unknown to the index until AddToIndex is called for them.
    if (!slot) {
        slot = std::make_unique<NAME_INDEX>();
        for (CDrawObject* object : window.GetObjects()) {
            const int32_t type = object->GetType();
            if (type == OBJ_AXIS || type == OBJ_COLUMN || type == OBJ_BEAM || type == OBJ_STRUCT_SLAB_EDGE)
                slot->objects[IndexKey(type, object->GetName())].push_back(object);
        }
    }
    return *slot;
}

void CEarlierImport::AddToIndex(CDrawObject& object, const std::string& name)
{
    // When this call is the one that builds the index, the scan already finds an object standing
    // in the window, and it is entered twice. Readers stop at the first match, so the second entry
    // changes nothing. The name is passed separately because a piece split off a beam is entered
    // under the name that was searched for.
    if (CDrawWnd* window = object.GetWindow())
        IndexOf(*window).objects[IndexKey(object.GetType(), name)].push_back(&object);
}

CDrawObject* CEarlierImport::FirstNamed(CDrawWnd& window, int32_t type, const std::string& name)
{
    NAME_INDEX& index = IndexOf(window);
    const auto found = index.objects.find(IndexKey(type, name));
    return found == index.objects.end() || found->second.empty() ? nullptr : found->second.front();
}

// ---- stories -----------------------------------------------------------------------------------

bool CEarlierImport::ImportStories(const std::string& path)
{
    std::vector<std::string> lines;
    // A blank line is a story of level 0, as the earlier program wrote it.
    if (!ReadImportFile(path, lines, true))
        return false;
    // No story at all is damage: the project would be left without one.
    if (lines.empty() || lines.size() > kMaxStories) {
        ReportFile(IDS_UNREADABLE, path);
        return false;
    }
    CWaitCursor wait;
    // The index is keyed by window and holds plain object pointers, so it must not outlive the
    // stories removed below.
    m_indexes.clear();
    m_project.SetName("");
    while (m_project.GetStoryCount() > 0)
        m_project.RemoveStoryAt(m_project.GetStoryCount() - 1);
    m_project.SetBaseStoryIndex(0);

    std::vector<double> levels;
    levels.reserve(lines.size());
    for (size_t n = 1; n <= lines.size(); ++n) {
        // Inserting at index 0 pushes earlier stories down, so the first line ends as the last
        // index, the lowest story. Three lines leave "3. KAT" at index 0 and "1. KAT" at index 2.
        CStory* story = m_project.InsertStory(0, true);
        story->SetName(std::to_string(n) + ". KAT");
        const double level = ParseDouble(Field(lines[n - 1], 0));
        levels.push_back(level);
        story->OpenWindow(false);
        // A level of zero is only pointed out; the story stays, since dropping it would shift the
        // numbers the other files refer to.
        if (std::fabs(level) <= 1e-7)
            MessageBoxRes(IDS_ZERO_STORY, MB_ICONINFORMATION);
    }
    const int32_t count = m_project.GetStoryCount();
    for (int32_t i = 0; i < count; ++i) {
        CStory* story = m_project.GetStory(i);
        // A level is the top of its story, and the story starts at the level below. Levels 3, 6
        // and 9 give the bottom story number 0, elevation 0 and height 3, and the next one number
        // 1, elevation 3 and height 3. These numbers start at 0, unlike those StoryByNumber takes.
        const int32_t number = count - i - 1;
        story->SetNumber(number);
        const double below = number == 0 ? 0.0 : levels[size_t(number - 1)];
        story->PutElevation(below);
        // A level under the one below leaves a story of no height rather than a negative one.
        story->SetHeight(std::max(0.0, levels[size_t(number)] - below));
    }
    m_project.SetBaseStoryIndex(count > 0 ? count - 1 : 0);
    m_project.ToggleWorkingMode();
    m_project.ToggleWorkingMode();
    return true;
}

// ---- axes --------------------------------------------------------------------------------------

void CEarlierImport::ImportAxes(const std::string& path)
{
    std::vector<std::string> lines;
    if (!ReadImportFile(path, lines, false))
        return;
    CWaitCursor wait;
    for (const std::string& line : lines) {
        const std::string name = NameField(line, 0);
        const std::string reference = NameField(line, 1);
        // Axis distances and coordinates are used as they stand, without the factor 0.01 that
        // column and beam sizes get.
        const double distance = ParseDouble(Field(line, 2));
        const int64_t kind = ParseInt(Field(line, 3));
        const double x1 = ParseDouble(Field(line, 5)), y1 = ParseDouble(Field(line, 6));
        const double x2 = ParseDouble(Field(line, 7)), y2 = ParseDouble(Field(line, 8));
        // The axis is made separately in the window of each story, so one faulty line can be
        // reported once per story.
        for (int32_t s = 0; s < m_project.GetStoryCount(); ++s) {
            CStory* story = m_project.GetStory(s);
            CDrawWnd* window = story ? story->GetWindow() : nullptr;
            if (!window)
                continue;
            POINT2D first, second;
            if (reference.empty()) {
                // Kind 1 needs only y and gives a horizontal axis, kind 2 only x and gives a
                // vertical one, both 10 long from the zero line. Any other kind takes both points
                // from the line.
                if (kind == 1) {
                    first = {0.0, y1};
                    second = {10.0, y1};
                } else if (kind == 2) {
                    first = {x1, 0.0};
                    second = {x1, 10.0};
                } else {
                    first = {x1, y1};
                    second = {x2, y2};
                }
            } else {
                // The reference must already be in this window, so an axis has to come after the
                // one it is measured from. A distance of zero is refused because the new axis
                // would lie on its reference.
                const CDrawObject* base = FirstNamed(*window, OBJ_AXIS, reference);
                if (!base || std::fabs(distance) <= 1e-7 || base->GetVertexCount() < 2) {
                    ReportLine(story->GetName(), name);
                    continue;
                }
                const double a = AxisDirection(base->X(0), base->Y(0), base->X(1), base->Y(1));
                // The normal of a vertical axis, 90 + 90 = 180 degrees, points to -x, so the sign
                // is turned to make a positive distance go right. From an axis at x = 2 a distance
                // of 3 gives x = 5; from a horizontal axis at y = 2 it gives y = 5.
                const double shift = std::fabs(a - 90.0) <= 9.1e-6 ? -distance : distance;
                const double dx = std::cos((a + 90.0) * kDegToRad) * shift;
                const double dy = std::sin((a + 90.0) * kDegToRad) * shift;
                first = {base->X(0) + dx, base->Y(0) + dy};
                second = {base->X(1) + dx, base->Y(1) + dy};
            }
            if (PointsEqual2D(first, second) || !InModel(first) || !InModel(second)) {
                ReportLine(story->GetName(), name);
                continue;
            }
            // A duplicate gives null and is passed over without a message; the axis already there
            // keeps serving the name.
            if (CAxis* axis = CreateImportedAxis(*window, name, first, second))
                AddToIndex(*axis, name);
        }
    }
    m_project.RedrawAllWindows(false);
}

// ---- columns -----------------------------------------------------------------------------------

void CEarlierImport::ImportColumns(const std::string& path)
{
    std::vector<std::string> lines;
    if (!ReadImportFile(path, lines, false))
        return;
    CWaitCursor wait;
    for (const std::string& line : lines)
        ImportColumn(line);
}

bool CEarlierImport::LoadPolygonVertices()
{
    if (!m_polygonsRead) {
        // Set before the reading, so the file is tried once and its absence is told once, however
        // many polygon columns ask for it.
        m_polygonsRead = true;
        std::vector<std::string> lines;
        if (!ReadImportFile(m_polygonPath, lines, false)) {
            m_polygonsMissing = true;
        } else {
            for (const std::string& line : lines) {
                const std::string key =
                    std::to_string(ParseInt(Field(line, 1))) + '\x1f' + NameField(line, 0);
                // Vertices join their polygon in the order of the file's lines. The key is story
                // number and name and must be built the same way as in ImportColumn.
                m_polygons[key].push_back({ParseDouble(Field(line, 2)) * 0.01, ParseDouble(Field(line, 3)) * 0.01});
            }
        }
    }
    return !m_polygonsMissing;
}

// Makes one column, or reports the line and returns false. The checks all come before the column
// is created, so a refused line leaves nothing in the window.
bool CEarlierImport::ImportColumn(const std::string& line)
{
    const std::string name = NameField(line, 0);
    const int64_t storyNumber = ParseInt(Field(line, 4));
    CStory* story = StoryByNumber(storyNumber);
    if (!story) {
        ReportLine(StoryNumberText(storyNumber), name);
        return false;
    }
    CDrawWnd& window = *story->GetWindow();
    CDrawObject* axisA = FirstNamed(window, OBJ_AXIS, NameField(line, 11));
    CDrawObject* axisB = FirstNamed(window, OBJ_AXIS, NameField(line, 12));
    LINE2D lineA, lineB;
    POINT2D at;
    // The joint is the crossing of the two axes; parallel axes have none and the line is refused.
    if (!axisA || !axisB || !axisA->GetLine(&lineA) || !axisB->GetLine(&lineB) ||
        !IntersectLines(lineA, lineB, at) || !InModel(at)) {
        ReportLine(story->GetName(), name);
        return false;
    }
    // A joint takes one column here: a second line for the same crossing is refused, as is one
    // where the window already has a column.
    if (const CNode* node = window.FindNodeAt(at.x, at.y); node && node->GetColumnCount() > 0) {
        ReportLine(story->GetName(), name);
        return false;
    }

    // The file gives y before x, both for the lengths (fields 1 and 2) and for the deltas (fields
    // 13 and 14).
    const double yField = ParseDouble(Field(line, 1)), xField = ParseDouble(Field(line, 2));
    const double yLength = yField * 0.01;
    const double xLength = xField * 0.01;
    const double deltaX = ParseDouble(Field(line, 14)) * 0.01;
    const double deltaY = ParseDouble(Field(line, 13)) * 0.01;

    // The section first: a polygon column without a polygon is not made (no column file could
    // hold it).
    std::vector<POINT2D> polygon;
    bool circle = false;
    // The two lengths choose the kind: a y length makes a rectangle, an x length alone is the
    // diameter of a circle, and neither means a polygon from the polygon file. Fields of 0 and 60
    // give a circle of radius 0.30.
    const bool rectangular = std::fabs(yField) > 1e-7;
    if (!rectangular && std::fabs(xField) > 1e-7) {
        circle = true;
        const double r = xLength / 2.0;
        polygon.resize(kCirclePoints);
        // DELTAX counts from the left side and DELTAY from the top, which places the centre
        // relative to the joint. With r = 0.30, deltas of 0.30 and 0.30 put it on the joint, and
        // deltas of 0 put it at (0.30, -0.30).
        MakeCirclePoints(kCirclePoints, polygon.data(), r - deltaX, deltaY - r, r);
    } else if (!rectangular) {
        if (LoadPolygonVertices()) {
            const auto found = m_polygons.find(std::to_string(storyNumber) + '\x1f' + name);
            if (found != m_polygons.end())
                polygon = found->second;
        }
        if (polygon.size() < 3) {
            ReportLine(story->GetName(), name);
            return false;
        }
    }

    // An upper bound on how far the column extends from its joint. The distance of a polygon
    // vertex does not change when the section is turned, so the plan angle needs no part in it.
    double reach = std::fabs(deltaX) + std::fabs(deltaY) + std::fabs(xLength) + std::fabs(yLength);
    for (const POINT2D& p : polygon)
        reach = std::max(reach, std::hypot(p.x, p.y));
    if (!ReachInModel(at, reach)) {
        ReportLine(story->GetName(), name);
        return false;
    }

    auto column = std::make_unique<CColumn>(&window);
    column->SetName(name);
    column->AssignNewId();
    column->SetOrigin(at);
    // The first named axis alone turns the column, so the order of fields 11 and 12 matters.
    column->SetPlanAngle(axisA->GetPlanAngle());
    column->SetXLength(xLength);
    column->SetYLength(yLength);
    column->SetDeltaX(deltaX);
    column->SetDeltaY(deltaY);
    // The sign is turned for the lower end only: 20 in field 9 gives -0.20, while 20 in field 8
    // gives an upper elevation of 0.20.
    column->SetElevation(-(ParseDouble(Field(line, 9)) * 0.01));
    column->SetUpperElevation(ParseDouble(Field(line, 8)) * 0.01);
    column->SetFlags2(OBJF2_COL_PX_ENABLED, Field(line, 18) == "+");
    column->SetFlags2(OBJF2_COL_PY_ENABLED, Field(line, 15) == "+");
    column->SetFlags2(OBJF2_COL_NX_ENABLED, Field(line, 17) == "+");
    column->SetFlags2(OBJF2_COL_NY_ENABLED, Field(line, 16) == "+");
    if (ParseInt(Field(line, 58)) == 1)
        column->SetFlags2(OBJF2_UPPER_NODE_FREE, true);
    // From here the window's object list holds the column, so the pointer is no longer deleted
    // here.
    CColumn* added = column.release();
    window.GetObjects().Add(added);
    added->ConnectNew();
    if (rectangular)
        added->SetRectangle(xLength, yLength, deltaX, deltaY);
    else
        added->SetPolygonSection(std::move(polygon), circle);
    AddToIndex(*added, name);
    return true;
}

// ---- beams -------------------------------------------------------------------------------------

void CEarlierImport::ImportBeams(const std::string& path)
{
    std::vector<std::string> lines;
    if (!ReadImportFile(path, lines, false))
        return;
    CWaitCursor wait;
    std::vector<BEAM_LINE> beams;
    beams.reserve(lines.size());
    for (const std::string& text : lines)
        beams.push_back(ParseBeamLine(text));
    lines.clear();
    // A line made in a pass is not looked at again; the rest wait for the next pass.
    std::vector<BEAM_LINE*> waiting;
    // The waiting list points into beams, so that vector must not grow once this list is filled.
    waiting.reserve(beams.size());
    for (BEAM_LINE& beam : beams)
        waiting.push_back(&beam);
    // Several passes are needed because an end may name a beam that stands further down the file.
    // A line that fails stays in the list in its old order, and the loop ends early when the list
    // is empty.
    for (int pass = 0; pass < kBeamPasses && !waiting.empty(); ++pass) {
        std::vector<BEAM_LINE*> next;
        for (BEAM_LINE* beam : waiting)
            if (!ImportBeamLine(*beam, pass))
                next.push_back(beam);
        waiting.swap(next);
    }
}

bool CEarlierImport::ImportBeam(const std::string& line, int pass)
{
    BEAM_LINE beam = ParseBeamLine(line);
    return ImportBeamLine(beam, pass);
}


bool CEarlierImport::ImportBeamLine(BEAM_LINE& line, int pass)
{
    // A value of 2.5 lies between stories: it is raised to 3.5, the beam goes to story 3 and is
    // later hung half that story's height down. A value of 2 is story 2 itself.
    double k = line.storyValue;
    const bool between = k - std::floor(k) > 1e-7;
    if (between)
        k += 1.0;
    const double storyNumber = std::floor(k);
    // The range is tested on the double, so only a value that fits is cast to an integer.
    CStory* story = storyNumber >= 1.0 && storyNumber <= double(m_project.GetStoryCount())
                        ? StoryByNumber(int64_t(storyNumber))
                        : nullptr;
    if (!story) {
        if (!line.reported) {
            line.reported = true;
            char number[64];
            std::snprintf(number, sizeof number, "%g", line.storyValue);
            ReportLine(number, line.name);
        }
        return false;
    }
    CDrawWnd& window = *story->GetWindow();
    const CDrawObject* axisObject = FirstNamed(window, OBJ_AXIS, line.axisName);
    if (!axisObject) {
        // Told in the first pass only. Beams add no axes, so the later passes would fail the same
        // way.
        if (pass == 0)
            ReportLine(story->GetName(), line.name);
        return false;
    }
    const CAxis& axis = static_cast<const CAxis&>(*axisObject);

    // A member without width becomes a slab edge instead of a beam, and the look-up by name below
    // uses the type chosen here.
    const bool edge = std::fabs(line.width) <= 1e-7;
    const int32_t type = edge ? OBJ_STRUCT_SLAB_EDGE : OBJ_BEAM;
    const int32_t subtype = !line.name.empty() && line.name[0] == 'P' ? int32_t(CBeam::SUBTYPE_PANEL) : 5;
    // A line made in an earlier pass is not made again (nor does it split anything again).
    if (FirstNamed(window, type, line.name))
        return true;

    POINT2D ends[2], offsets[2];
    // Checked before an end splits a beam it lies on, so that a refused line changes nothing.
    const auto reachesOut = [&] {
        // The full width and offset are added to the distance between joint and end point, which
        // covers the body on either side of its line.
        const double body = std::fabs(line.width * 0.01) + std::fabs(line.offset);
        if (ReachInModel(ends[0], body + std::hypot(offsets[0].x, offsets[0].y)) &&
            ReachInModel(ends[1], body + std::hypot(offsets[1].x, offsets[1].y)))
            return false;
        ReportLine(story->GetName(), line.name);
        return true;
    };
    // The ends are first sought on the axis itself, with the offset left to DELTA. Only if that
    // fails are they sought on a line shifted by the offset. Neither search splits anything yet.
    bool onAxis = FindBeamEnd(axis, line.endNames[0], 0.0, ends[0], offsets[0], false, 0) &&
                  FindBeamEnd(axis, line.endNames[1], 0.0, ends[1], offsets[1], false, 1) &&
                  !PointsEqual2D(ends[0], ends[1]);
    if (onAxis) {
        if (reachesOut())
            return false;
        // The same search again, now with split set, so that a beam named at an end is cut at the
        // crossing.
        FindBeamEnd(axis, line.endNames[0], 0.0, ends[0], offsets[0], true, 0);
        FindBeamEnd(axis, line.endNames[1], 0.0, ends[1], offsets[1], true, 1);
    } else {
        for (int end = 0; end < 2; ++end) {
            const bool found =
                FindBeamEnd(axis, line.endNames[end], line.offset, ends[end], offsets[end], false, end) &&
                (end == 0 || !PointsEqual2D(ends[0], ends[1]));
            if (!found) {
                // Reported in the last pass only, because a beam still waiting may provide this
                // end.
                if (pass == kBeamPasses - 1)
                    ReportLine(story->GetName(), line.name);
                return false;
            }
        }
        if (reachesOut())
            return false;
        FindBeamEnd(axis, line.endNames[0], line.offset, ends[0], offsets[0], true, 0);
        FindBeamEnd(axis, line.endNames[1], line.offset, ends[1], offsets[1], true, 1);
    }

    const double thickness = line.width * 0.01;
    auto beam = std::make_unique<CBeam>(&window, type, subtype);
    beam->AssignNewId();
    beam->SetName(line.name);
    beam->SetVertexXY(0, ends[0].x, ends[0].y);
    beam->SetVertexXY(1, ends[1].x, ends[1].y);
    beam->SetVertexDelta(0, offsets[0].x, offsets[0].y);
    beam->SetVertexDelta(1, offsets[1].x, offsets[1].y);
    beam->SetThickness(thickness);
    beam->SetHeight(line.height);
    // The offset counts once: on the axis it goes into DELTA, on the shifted line the end points
    // already contain it. A width of 25 and an offset of 0.10 give 0.125 + 0.10 = 0.225 on the
    // axis and 0.125 on the shifted line.
    beam->SetDelta(thickness * 0.5 + (onAxis ? line.offset : 0.0));
    beam->SetWallLoad(line.wallLoad);
    // A beam between stories goes half a story height down, -1.5 for a height of 3. Otherwise the
    // mean of the two levels is used, 0.30 for 0.20 and 0.40.
    beam->SetElevation(between ? -0.5 * story->GetHeight() : (line.levels[0] + line.levels[1]) * 0.5);
    beam->SetEndFactor(0, 1.0);
    beam->SetEndFactor(1, 1.0);

    // A beam that names a column at an end must reach into it.
    for (int end = 0; end < 2; ++end) {
        const std::string& endName = line.endNames[end];
        if (endName.empty() || endName[0] != 'S')
            continue;
        const CDrawObject* column = FirstNamed(window, OBJ_COLUMN, Utf8Truncate(endName, CDrawObject::kMaxNameChars));
        if (column && !CrossesObjectOutline(beam.get(), column)) {
            if (pass == 0)
                ReportLine(story->GetName(), line.name);
            return false;
        }
    }

    // The ends are attached to their nodes before the window's list receives the beam, and Rejoin
    // runs once it is there. Until this release a failed check simply drops the beam.
    CBeam* added = beam.release();
    added->AttachEndToNode(0);
    added->AttachEndToNode(1);
    window.GetObjects().Add(added);
    added->Rejoin();
    AddToIndex(*added, line.name);
    return true;
}

// Finds where the axis line, shifted sideways by offset, meets the object named at one end. The
// first letter of the name picks the rule. On true, endPoint is the plan position and endOffset
// its distance from the joint, which is zero except at columns.
bool CEarlierImport::FindBeamEnd(const CAxis& axis, const std::string& name, double offset,
                                 POINT2D& endPoint, POINT2D& endOffset, bool split, int endIndex)
{
    CDrawWnd* window = axis.GetWindow();
    if (!window || axis.GetVertexCount() < 2 || name.empty())
        return false;
    // The shift goes to the left of the axis direction: up for a horizontal axis, and to -x for a
    // vertical one, without the change of sign that ImportAxes makes.
    const double a = AxisDirection(axis.X(0), axis.Y(0), axis.X(1), axis.Y(1));
    const double dx = std::cos((a + 90.0) * kDegToRad) * offset;
    const double dy = std::sin((a + 90.0) * kDegToRad) * offset;
    LINE2D line;
    if (line.FromPoints({axis.X(0) + dx, axis.Y(0) + dy}, {axis.X(1) + dx, axis.Y(1) + dy}) != GEO_OK ||
        line.Normalize() != GEO_OK)
        return false;

    const char kind = name[0];
    // The kind letter is part of the name looked up for columns and beams; only the "*" of an axis
    // is taken off.
    const std::string objectName = Utf8Truncate(name, CDrawObject::kMaxNameChars);
    if (kind == 'S') {
        const CDrawObject* column = FirstNamed(*window, OBJ_COLUMN, objectName);
        const CNode* joint = column ? column->GetNode(0) : nullptr;
        if (!joint)
            return false;
        const std::vector<POINT2D> polygon = column->GetVertexPoints();
        std::vector<POINT2D> crossings;
        for (size_t i = 0; i < polygon.size(); ++i) {
            // The modulo closes the outline by joining the last vertex to the first.
            const SEGMENT2D edge{polygon[i], polygon[(i + 1) % polygon.size()]};
            POINT2D p;
            if (IntersectLineSegment(line, edge, p))
                crossings.push_back(p);
        }
        if (crossings.size() < 2)
            return false;
        SortPointsAlongLine(crossings.data(), int(crossings.size()));
        POINT2D first = crossings.front(), last = crossings.back();
        // The crossings are put in the same direction as the axis, whichever way the sort left
        // them. End 0 then takes the far face and end 1 the near one, so the beam starts where it
        // leaves its column. With a joint at x = 5 and a column 0.30 wide about it, end 0 is at
        // 5.15 with offset 0.15 and end 1 at 4.85 with offset -0.15.
        const double along = LineAngle(first.x, first.y, last.x, last.y);
        if (along > 90.0000091 && along <= 270.0000271)
            std::swap(first, last);
        endPoint = endIndex == 0 ? last : first;
        endOffset = {endPoint.x - joint->GetX(), endPoint.y - joint->GetY()};
        return InModel(endPoint);
    }
    if (kind == 'K' || kind == 'P') {
        NAME_INDEX& index = IndexOf(*window);
        const auto found = index.objects.find(IndexKey(OBJ_BEAM, objectName));
        if (found == index.objects.end() || found->second.empty())
            return false;
        CDrawObject* target = nullptr;
        // Splitting leaves several pieces under one name, so the piece the line really crosses is
        // preferred. If none is crossed, the first is taken and its line extended to the crossing.
        for (CDrawObject* candidate : found->second) {
            SEGMENT2D segment;
            POINT2D p;
            if (candidate->GetSegment(&segment) && IntersectLineSegment(line, segment, p)) {
                target = candidate;
                break;
            }
        }
        if (!target)
            target = found->second.front();
        LINE2D targetLine;
        POINT2D p;
        if (!target->GetLine(&targetLine) || !IntersectLines(line, targetLine, p) || !InModel(p))
            return false;
        CNode* node = window->FindOrCreateNode(p.x, p.y);
        if (!node)
            return false;
        // A crossing that falls within a column at either end of the target is no beam joint, so
        // the end is refused.
        for (int end = 0; end < 2; ++end) {
            const CNode* targetNode = target->GetNode(end);
            const CDrawObject* column = targetNode ? targetNode->GetFirstColumn() : nullptr;
            if (!column)
                continue;
            const std::vector<POINT2D> polygon = column->GetVertexPoints();
            if (ClassifyPointInPolygon(p, polygon.data(), int(polygon.size())))
                return false;
        }
        // The new piece is entered under the target's name so that later lines can find it. This
        // must come after the search above, since it may grow the list being searched.
        if (split)
            if (CDrawObject* piece = target->SplitAtNode(node, false))
                AddToIndex(*piece, objectName);
        endPoint = p;
        endOffset = {0.0, 0.0};
        return true;
    }
    // An end at another axis has no joint object to be measured from, so the bare crossing serves.
    // Parallel axes give no end.
    if (kind == '*') {
        const CDrawObject* other = FirstNamed(*window, OBJ_AXIS, name.substr(1));
        LINE2D otherLine;
        POINT2D p;
        if (!other || !other->GetLine(&otherLine) || !IntersectLines(line, otherLine, p) || !InModel(p))
            return false;
        endPoint = p;
        endOffset = {0.0, 0.0};
        return true;
    }
    // Any other first letter gives no end, so such a line fails in each pass and is reported in
    // the last.
    return false;
}

// ---- the end -----------------------------------------------------------------------------------

void CEarlierImport::FinishImport()
{
    m_project.RedrawAllWindows(false);
    for (int32_t i = 0; i < m_project.GetStoryCount(); ++i)
        if (CDrawWnd* window = m_project.GetStory(i)->GetWindow()) {
            CalculateContours(*window);
            window->ZoomExtents(false, false);
        }
    m_project.SetModified(true);
}

void CEarlierImport::ImportFolder(const std::string& folder)
{
    const auto file = [&](const char* name) { return ResolvePathNoCase(folder + "/" + name); };
    // Only the path is kept here; the file is read when the first polygon column needs it, so this
    // must be set before ImportColumns.
    m_polygonPath = file("_pol.txt");
    ImportStories(file("_kot.txt"));
    ImportAxes(file("_aks.txt"));
    ImportColumns(file("_kolon.txt"));
    ImportBeams(file("_kiris.txt"));
    FinishImport();
}

void ImportEarlierProject(const std::string& folder)
{
    CProject* project = CurrentProject();
    if (!project)
        return;
    // The importer lives for this one call, so its indexes of plain object pointers are gone
    // before the user can delete anything they point to.
    CEarlierImport importer(*project);
    importer.ImportFolder(folder);
}
