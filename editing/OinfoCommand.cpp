/*
 * Shows the properties of objects as lines of text, one dialog per object. Start goes through the
 * selected objects or, with none selected, leaves FirstPoint to take single picks until a dialog
 * result ends the command. InfoText builds the description: kind, name and layer first, then what
 * KindLines adds for the type code. KindLines reads common values from CDrawObject and the rest
 * from the concrete class, and uses SegmentLines and MemberLines for blocks that several types
 * share. The lines gather in a CInfoLines, whose text is taken out at the end.
 */
#include "editing/OinfoCommand.h"

#include "architecture/DoorWindow.h"
#include "architecture/LibraryFile.h"
#include "architecture/LibraryObject.h"
#include "architecture/Roof.h"
#include "architecture/RoofPlane.h"
#include "architecture/Wall.h"
#include "drafting/Arc.h"
#include "drafting/Circle.h"
#include "drafting/Dimension.h"
#include "drafting/Hatch.h"
#include "drafting/Text.h"
#include "editing/ObjectInfoDialog.h"
#include "geometry/PlanRoutines.h"
#include "model/CommandFactory.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/LayerTable.h"
#include "platform/StringTable.h"
#include "model/TypeCodes.h"
#include "platform/StatusBar.h"
#include "structure/Beam.h"
#include "structure/Column.h"
#include "structure/SingleFooting.h"
#include "structure/StripFoundation.h"
#include "utilities/MessageBoxes.h"

#include <cmath>

namespace {

const bool registered =
    RegisterCommandClass<COinfoCommand>("COinfoCommand", {{COinfoCommand::ID_OINFO, "OINFO"}});

// The values pick the templates that FormatResString fills, so the conversions in a template and
// the arguments at its Line calls must change together. Some ids serve several types: IDS_START is
// also a text's position and IDS_LENGTH an opening's width.
enum : int {
    IDS_LAYER = 5000, IDS_START = 5001, IDS_END = 5002, IDS_DXDY = 5003, IDS_ANGLE = 5004,
    IDS_LENGTH = 5005, IDS_KIND = 5006, IDS_HEIGHT = 5007, IDS_LEVEL = 5008, IDS_THICKNESS = 5009,
    IDS_DELTA = 5010, IDS_FONT = 5011, IDS_NAME = 5012, IDS_LINTEL = 5013, IDS_FILE = 5014,
    IDS_LABEL = 5015, IDS_ORIGIN = 5016, IDS_UPPER_H1 = 5017, IDS_UPPER_H2 = 5018,
    IDS_LOWER_H1 = 5019, IDS_LOWER_H2 = 5020, IDS_UPPER_THICKNESS = 5021,
    IDS_LOWER_THICKNESS = 5022, IDS_EDGE_HEIGHT = 5023, IDS_COLUMN_HEIGHT = 5024, IDS_UNIT = 5025,
    IDS_X_RATIO = 5026, IDS_Y_RATIO = 5027, IDS_Z_RATIO = 5028, IDS_EAVE_OFFSET = 5029,
    IDS_SPACING_1 = 5030, IDS_SPACING_2 = 5031, IDS_RADIUS = 5032, IDS_START_ANGLE = 5033,
    IDS_END_ANGLE = 5034, IDS_SLOPE = 5035,
};

// Hatch kinds with lines of their own.
constexpr int kParametricHatch = 1;
// Hatch kinds other than these two get no lines beyond the common ones.
constexpr int kPatternFileHatch = 22;

class CInfoLines {
public:
    // Arguments as the template's printf conversions ask: doubles and C strings.
    template <class... Args>
    void Line(int id, Args... args)
    {
        std::string line;
        FormatResString(line, id, args...);
        // The break goes in front of a line once there is text, so three lines hold two breaks and
        // none trails.
        if (!m_text.empty())
            m_text += '\n';
        m_text += line;
    }
    std::string Take() { return std::move(m_text); }

private:
    std::string m_text;
};

// Start, end, their differences, direction and, when asked, the length.
void SegmentLines(CInfoLines& out, const CDrawObject& object, bool withLength)
{
    // From (1, 2) to (4, 6) the differences are 3 and 4 and the length is 5. The differences keep
    // their sign, so swapping the ends negates them.
    const double x0 = object.X(0), y0 = object.Y(0), x1 = object.X(1), y1 = object.Y(1);
    out.Line(IDS_START, x0, y0);
    out.Line(IDS_END, x1, y1);
    out.Line(IDS_DXDY, x1 - x0, y1 - y0);
    out.Line(IDS_ANGLE, LineAngle(x0, y0, x1, y1));
    if (withLength)
        out.Line(IDS_LENGTH, std::hypot(x1 - x0, y1 - y0));
}

// The height is a parameter because walls and beams supply it from their own classes, while the
// other values come from CDrawObject.
void MemberLines(CInfoLines& out, const CDrawObject& object, double height)
{
    SegmentLines(out, object, true);
    out.Line(IDS_HEIGHT, height);
    out.Line(IDS_LEVEL, object.GetElevation());
    out.Line(IDS_THICKNESS, object.GetThickness());
    out.Line(IDS_DELTA, object.GetDelta());
}

void KindLines(CInfoLines& out, const CDrawObject& object)
{
    // The type code chooses the case, and where class members are needed a cast then confirms the
    // class. If the two disagree the cast gives null and the kind adds no lines, instead of
    // reading members of another class.
    switch (object.GetType()) {
    case OBJ_WALL:
    case OBJ_ARCH_SLAB_EDGE:
        if (auto* wall = dynamic_cast<const CWall*>(&object))
            MemberLines(out, object, wall->GetHeight());
        break;
    case OBJ_TEXT:
        if (auto* text = dynamic_cast<const CText*>(&object)) {
            out.Line(IDS_FONT, text->GetFont().GetFaceName().c_str());
            out.Line(IDS_START, object.X(0), object.Y(0));
            out.Line(IDS_ANGLE, object.GetPlanAngle());
            out.Line(IDS_HEIGHT, text->GetLetterHeight());
        }
        break;
    case OBJ_COLUMN:
        if (auto* column = dynamic_cast<const CColumn*>(&object)) {
            out.Line(IDS_ORIGIN, column->GetOrigin().x, column->GetOrigin().y);
            out.Line(IDS_ANGLE, object.GetPlanAngle());
            out.Line(IDS_HEIGHT, column->GetHeight());
            out.Line(IDS_LEVEL, object.GetElevation());
        }
        break;
    // These four types are read through CBeam; one whose class stopped deriving from it would lose
    // its lines without an error.
    case OBJ_BEAM:
    case OBJ_TIE_BEAM:
    case OBJ_PANEL:
    case OBJ_STRUCT_SLAB_EDGE:
        if (auto* beam = dynamic_cast<const CBeam*>(&object))
            MemberLines(out, object, beam->GetHeight());
        break;
    case OBJ_AXIS:
        // An axis gets no length. Its name is shown as the label, even when empty; a name that is
        // not empty also appears in the name line from InfoText.
        SegmentLines(out, object, false);
        out.Line(IDS_LABEL, object.GetName().c_str());
        break;
    case OBJ_SLAB:
        out.Line(IDS_LEVEL, object.GetElevation());
        out.Line(IDS_THICKNESS, object.GetThickness());
        break;
    case OBJ_LINE:
        SegmentLines(out, object, true);
        break;
    case OBJ_ARC:
        if (auto* arc = dynamic_cast<const CArc*>(&object)) {
            // An arc has its centre at vertex 3, a circle at vertex 0.
            out.Line(IDS_ORIGIN, object.X(3), object.Y(3));
            out.Line(IDS_RADIUS, arc->GetRadius());
            out.Line(IDS_START_ANGLE, arc->GetStartAngle());
            out.Line(IDS_END_ANGLE, arc->GetEndAngle());
        }
        break;
    case OBJ_CIRCLE:
        if (auto* circle = dynamic_cast<const CCircle*>(&object)) {
            out.Line(IDS_ORIGIN, object.X(0), object.Y(0));
            out.Line(IDS_RADIUS, circle->GetRadius());
        }
        break;
    case OBJ_HATCH:
        if (auto* hatch = dynamic_cast<const CHatch*>(&object)) {
            if (hatch->GetKind() == kParametricHatch) {
                out.Line(IDS_ANGLE, hatch->GetAngle());
                out.Line(IDS_SPACING_1, hatch->GetFirstSpacing());
                out.Line(IDS_SPACING_2, hatch->GetSecondSpacing());
            } else if (hatch->GetKind() == kPatternFileHatch) {
                out.Line(IDS_ANGLE, hatch->GetAngle());
                out.Line(IDS_FILE, hatch->GetRequestedPattern().c_str());
            }
        }
        break;
    case OBJ_STRIP_FOUNDATION:
    case OBJ_RAFT_SLAB_EDGE:
        if (auto* strip = dynamic_cast<const CStripFoundation*>(&object)) {
            // Written out rather than passed to MemberLines, because these types show no level
            // line.
            SegmentLines(out, object, true);
            out.Line(IDS_HEIGHT, strip->GetHeight());
            out.Line(IDS_THICKNESS, object.GetThickness());
            out.Line(IDS_DELTA, object.GetDelta());
            out.Line(IDS_UPPER_H1, strip->GetUpperH1());
            out.Line(IDS_UPPER_H2, strip->GetUpperH2());
            out.Line(IDS_LOWER_H1, strip->GetUnderH1());
            out.Line(IDS_LOWER_H2, strip->GetUnderH2());
            out.Line(IDS_UPPER_THICKNESS, strip->GetUpperProjection());
            out.Line(IDS_LOWER_THICKNESS, strip->GetUnderProjection());
        }
        break;
    case OBJ_LIBRARY_OBJECT:
        if (auto* item = dynamic_cast<const CLibraryObject*>(&object)) {
            out.Line(IDS_ANGLE, item->GetAngle());
            out.Line(IDS_X_RATIO, item->GetScaleX());
            out.Line(IDS_Y_RATIO, item->GetScaleY());
            out.Line(IDS_Z_RATIO, item->GetScaleZ());
            // The mesh pointer can be null; the empty text then keeps a null pointer away from the
            // string conversion.
            const LIBRARY_FILE* mesh = item->GetMesh();
            out.Line(IDS_FILE, mesh ? mesh->fileName.c_str() : "");
        }
        break;
    case OBJ_DOOR_WINDOW:
        if (auto* opening = dynamic_cast<const CDoorWindow*>(&object)) {
            // The segment's length is left out, since the length line takes the opening's own
            // width.
            SegmentLines(out, object, false);
            out.Line(IDS_LENGTH, opening->GetWidth());
            out.Line(IDS_HEIGHT, opening->GetHeight());
            out.Line(IDS_LINTEL, object.GetElevation());
            out.Line(IDS_THICKNESS, object.GetThickness());
            out.Line(IDS_FILE, opening->GetTypePath().c_str());
        }
        break;
    case OBJ_ROOF:
        if (auto* roof = dynamic_cast<const CRoof*>(&object))
            out.Line(IDS_EAVE_OFFSET, roof->GetEaveOffset());
        break;
    case OBJ_INSIDE_DIMENSION:
    case OBJ_OUTSIDE_DIMENSION:
    case OBJ_FREE_DIMENSION:
        if (auto* dimension = dynamic_cast<const CDimension*>(&object)) {
            out.Line(IDS_FONT, dimension->GetFont().GetFaceName().c_str());
            // The unit is fixed text passed into the template, not a string from the table.
            out.Line(IDS_UNIT, dimension->IsInCentimetres() ? "cm." : "m.");
        }
        break;
    case OBJ_SINGLE_FOOTING:
        if (auto* footing = dynamic_cast<const CSingleFooting*>(&object)) {
            out.Line(IDS_ORIGIN, footing->GetOrigin().x, footing->GetOrigin().y);
            out.Line(IDS_EDGE_HEIGHT, footing->GetHeightBySide());
            out.Line(IDS_COLUMN_HEIGHT, footing->GetHeightByColumn());
        }
        break;
    case OBJ_ROOF_PLANE:
        if (auto* plane = dynamic_cast<const CRoofPlane*>(&object)) {
            out.Line(IDS_SLOPE, plane->GetSlope());
            out.Line(IDS_LEVEL, object.GetElevation());
        }
        break;
    // Other types show just kind, name and layer.
    default:
        break;
    }
}

} // namespace

COinfoCommand::COinfoCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
    (void)registered;
    m_cursorId = CURSOR_SELECTION;
    m_objectSnapsAllowed = false;
}

void COinfoCommand::Start()
{
    ClearSelection();
    const std::vector<CDrawObject*> objects = GetSelectedObjects();
    if (objects.empty()) {
        ShowStatusMessageId(IDS_SELECT_OBJECT);
        return;
    }
    // The objects are deselected before the first dialog opens, including those whose dialog is
    // not reached.
    for (CDrawObject* object : objects)
        object->Deselect(true);
    for (CDrawObject* object : objects) {
        // A result of 2 ends the walk: with three objects and 2 at the second, the third is not
        // shown. Other results go on to the next object.
        if (RunObjectInfoDialog(*object) == 2)
            break;
    }
    m_done = true;
}

void COinfoCommand::FirstPoint()
{
    // Back to zero even on a miss, so the next click counts as a first point again.
    m_pointCount = 0;
    CDrawObject* object = m_window->HitTest(&m_cursorPoint);
    if (!object)
        return;
    // Stricter than in Start: here a result other than 1 ends the command, while a miss above
    // leaves it running.
    if (RunObjectInfoDialog(*object) != 1)
        m_done = true;
}

std::string COinfoCommand::InfoText(const CDrawObject& object)
{
    CInfoLines out;
    // The type code is added to IDS_TYPE_NAMES, so type 8 reads the string IDS_TYPE_NAMES + 8, and
    // the order of the names must follow the codes. The temporary string lives until Line returns,
    // which keeps its c_str() valid.
    out.Line(IDS_KIND, ResText(IDS_TYPE_NAMES + object.GetType()).c_str());
    if (!object.GetName().empty())
        out.Line(IDS_NAME, object.GetName().c_str());
    const CLayer* layer = object.GetLayer();
    // An object without a layer still gets this line, with an empty name, whereas an empty object
    // name drops its line.
    out.Line(IDS_LAYER, layer ? layer->GetName().c_str() : "");
    KindLines(out, object);
    return out.Take();
}
