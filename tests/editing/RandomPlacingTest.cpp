// Every placing command of the program, driven by scripted clicks and keys at seeded places
// over the full plan (every object kind standing), next to and across what stands there, in
// both working modes. After each placement the plan saves byte for byte as a whole
// regeneration leaves it (what the command committed is what the program makes of it), its
// links are sound, an undo gives the plan as it was before and a redo the plan as it was
// after; at the end every placement is undone in turn back to the first plan. Each command
// of the table must place something in every seed (the places are chosen so that it can),
// so a command that stops placing fails here rather than passing unseen.

#include "FullPlanTestSupport.h"
#include "UndoTrail.h"

#include "architecture/DioCommand.h"
#include "architecture/LibraryCommand.h"
#include "architecture/RfplnCommand.h"
#include "architecture/RoofCommand.h"
#include "architecture/WallCommand.h"
#include "drafting/ArcCommand.h"
#include "drafting/BitmapObject.h"
#include "drafting/BmpCommand.h"
#include "drafting/CircleCommand.h"
#include "drafting/CrsdimCommand.h"
#include "drafting/CurveCommand.h"
#include "drafting/DimensionCommand.h"
#include "drafting/FreehandCommand.h"
#include "drafting/HatchCommand.h"
#include "drafting/LabelCommand.h"
#include "drafting/LdimCommand.h"
#include "drafting/LineCommand.h"
#include "drafting/SelevCommand.h"
#include "drafting/TextCommands.h"
#include "model/Project.h"
#include "model/ToolbarComboSeam.h"
#include "platform/Dib.h"
#include "stair/StairCommand.h"
#include "stair/StairDialogs.h"
#include "stair/StairTemplates.h"
#include "structure/AxisCommand.h"
#include "structure/BeamCommand.h"
#include "structure/ColumnCommand.h"
#include "structure/FoundationCommand.h"
#include "structure/SbsmnCommand.h"
#include "structure/SedgeCommand.h"
#include "structure/SholeCommand.h"
#include "structure/SlabCommand.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>

namespace {

constexpr uint32_t kEnter = 13, kEsc = 27, kSpace = ' ';
// Places a command is tried at before it counts as placing nothing.
constexpr int kAttempts = 6;

// The roof slope combo's text (the other combos are left as they are).
std::string g_slope = "40";
// The stair template the chooser gives and the text file the import reads.
std::string g_stairTemplate = "DUZ.TWR";
std::string g_textFile;

std::unique_ptr<CStairDefinition> ChooseStair(CDrawWnd*)
{
    return LoadStairTemplate(SourceDir() + "/data/STAIR/" + g_stairTemplate);
}

bool ChooseTextFileForTest(std::string& path)
{
    path = g_textFile;
    return true;
}

class RandomPlacing : public FullPlanTest, public ::testing::WithParamInterface<unsigned> {
protected:
    RandomPlacing()
        : m_previousSeam(SetToolbarComboSeam({{}, {},
                                              [](int32_t id) {
                                                  return id == CRoofCommand::ID_SLOPE_COMBO ? g_slope : std::string();
                                              },
                                              {}, {}, {}})),
          m_previousStairChooser(SetStairTemplateChooser(&ChooseStair)),
          m_previousTextChooser(SetTextFileChooser(&ChooseTextFileForTest))
    {
        g_textFile = m_dir.File("import.txt");
        std::ofstream(g_textFile) << "Kat plani\nOlcek 1/50\n";
        QImage image(4, 2, QImage::Format_RGB32);
        image.fill(qRgb(200, 30, 30));
        const std::vector<uint8_t> bytes = CDib::EncodeBmp24(image);
        m_bitmap = m_dir.File("picture.bmp");
        std::ofstream(m_bitmap, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        TheSettings().Record(COLUMN_DEFAULTS).SetText(ColumnField::PolygonSection, ColumnField::PolygonSectionSize,
                                                      "ZEL");
    }
    ~RandomPlacing() override
    {
        window->CancelCommands();
        SetToolbarComboSeam(m_previousSeam);
        SetStairTemplateChooser(m_previousStairChooser);
        SetTextFileChooser(m_previousTextChooser);
    }

    std::vector<CDrawObject*> OfTypes(std::initializer_list<int32_t> types) const
    {
        std::vector<CDrawObject*> out;
        for (CDrawObject* object : window->GetObjects())
            for (int32_t type : types)
                if (object->GetType() == type)
                    out.push_back(object);
        return out;
    }
    CDrawObject* AnyOf(const std::vector<CDrawObject*>& objects)
    {
        if (objects.empty())
            return nullptr;
        return objects[Int(0, int(objects.size()) - 1)];
    }
    int Int(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); }
    // A point on the tenth-unit grid of the window's pixels, inside the box.
    POINT2D In(double x0, double y0, double x1, double y1)
    {
        return {Int(int(std::lround(x0 * 10)), int(std::lround(x1 * 10))) / 10.0,
                Int(int(std::lround(y0 * 10)), int(std::lround(y1 * 10))) / 10.0};
    }
    POINT2D Somewhere() { return In(1, 1, 39, 29); }
    // A point on the axis of a member (wall, beam, strip foundation, line) at a tenth of its
    // length, rounded to the pixel grid.
    POINT2D OnMember()
    {
        const CDrawObject* member = AnyOf(OfTypes({OBJ_WALL, OBJ_BEAM, OBJ_STRIP_FOUNDATION, OBJ_LINE}));
        if (!member)
            return Somewhere();
        const double share = Int(0, 10) / 10.0;
        return {std::round((member->X(0) + share * (member->X(1) - member->X(0))) * 10) / 10,
                std::round((member->Y(0) + share * (member->Y(1) - member->Y(0))) * 10) / 10};
    }
    // Where a joint stands (on the pixel grid), or anywhere.
    POINT2D AtJoint()
    {
        std::vector<POINT2D> at;
        for (CNode* node : window->GetNodes())
            if (std::fabs(node->GetX() * 10 - std::round(node->GetX() * 10)) < 1e-9 &&
                std::fabs(node->GetY() * 10 - std::round(node->GetY() * 10)) < 1e-9 && node->GetX() > 0.5 &&
                node->GetX() < 39.5 && node->GetY() > 0.5 && node->GetY() < 29.5)
                at.push_back({node->GetX(), node->GetY()});
        if (at.empty())
            return Somewhere();
        return at[size_t(Int(0, int(at.size()) - 1))];
    }
    // A point anywhere, on a member, or at a joint: placements next to and across what stands.
    POINT2D Point()
    {
        switch (Int(0, 3)) {
        case 0:
            return OnMember();
        case 1:
            return AtJoint();
        default:
            return Somewhere();
        }
    }
    // A point other than p (a member or line of no length is refused, not placed).
    POINT2D Other(const POINT2D& p)
    {
        for (;;) {
            const POINT2D q = Int(0, 1) ? Point() : In(p.x - 5, p.y - 5, p.x + 5, p.y + 5);
            if (std::hypot(q.x - p.x, q.y - p.y) > 0.5 && q.x > 0.5 && q.x < 39.5 && q.y > 0.5 && q.y < 29.5)
                return q;
        }
    }
    // The corners of a triangle or quadrangle about a point, counter-clockwise.
    std::vector<POINT2D> Polygon(const POINT2D& c, double size)
    {
        const int n = Int(3, 4);
        const double start = Int(0, 11) * 30.0;
        std::vector<POINT2D> out;
        for (int i = 0; i < n; ++i) {
            const double a = (start + i * 360.0 / n) * M_PI / 180.0;
            const double r = size * Int(6, 10) / 10.0;
            out.push_back({std::round((c.x + r * std::cos(a)) * 10) / 10, std::round((c.y + r * std::sin(a)) * 10) / 10});
        }
        return out;
    }
    void Clicks(const std::vector<POINT2D>& points)
    {
        for (const POINT2D& p : points) {
            Move(p.x, p.y);
            Click(p.x, p.y);
        }
    }
    void Press(double x, double y) { window->OnLButtonDown(0, Px(x), Py(y)); }
    void Release(double x, double y) { window->OnLButtonUp(0, Px(x), Py(y)); }
    void RightButton(const POINT2D& p) { window->OnRightButtonDown(false, Px(p.x), Py(p.y)); }
    // A member's two points, chained when asked: each further member from the last end.
    void Members(int32_t id, int count)
    {
        Start(id);
        POINT2D a = Point();
        Click(a.x, a.y);
        for (int i = 0; i < count; ++i) {
            const POINT2D b = Other(a);
            Move(b.x, b.y);
            Click(b.x, b.y);
            Key(kEnter);
            a = b;
        }
        Key(kEsc);
    }

    // The command names of the table, in the order they run.
    static const std::vector<std::string>& Commands()
    {
        static const std::vector<std::string> names{
            "WALL MULTI",       "WALL RECTANGLE",     "COLUMN RECT",      "COLUMN LEFTMID",  "COLUMN LEFTTOP",
            "COLUMN CENTER",    "COLUMN CIRCLE",      "COLUMN POLY",      "BEAM",            "BEAM MULTI",
            "PANEL",            "FOUNDATION",         "FOUNDATION MULTI", "SBSMN CENTER",    "SBSMN CORNER",
            "SBSMN MID",        "SLAB",               "SHOLE",            "SEDGE",           "AXIS",
            "DIO DOOR",         "DIO WINDOW",         "ROOF",             "RFPLN",           "LIBRARY",
            "STAIR",            "LINE SINGLE",        "LINE MULTI",       "LINE RECTANGLE",  "ARC NORM",
            "ARC 3P",           "CIRCLE",             "CURVE BEZIER",     "CURVE NURBS",     "CURVE CLOSED_BEZIER",
            "CURVE CLOSED_NURBS", "FREEHAND",         "TEXT",             "IMPORTTEXT",      "DIMENSION FREE",
            "DIMENSION INSIDE", "DIMENSION OUTSIDE",  "HATCH",            "HATCH USER",      "HATCH BITMAP",
            "HATCH SLAB",       "LDIM",               "SELEV",            "LABEL",           "CRSDIM",
            "BMP"};
        return names;
    }

    // Runs the command of the name at seeded places.
    void Place(const std::string& name)
    {
        // Now and then the clicks snap onto the nearest member, so that they split and join.
        window->SetSnap(CDrawWnd::SNAP_NEAREST, Int(0, 2) == 0);
        if (name == "WALL MULTI") {
            Start(CWallCommand::ID_MULTI);
            POINT2D a = Point();
            Click(a.x, a.y);
            for (int i = Int(1, 3); i > 0; --i) {
                a = Other(a);
                Move(a.x, a.y);
                Click(a.x, a.y);
            }
            Key(kEsc);
        } else if (name == "WALL RECTANGLE") {
            Start(CWallCommand::ID_RECTANGLE);
            const POINT2D a = Point(), b = Other(a);
            Click(a.x, a.y);
            Click(b.x, b.y);
            // The depth: off the line through a and b.
            const double len = std::hypot(b.x - a.x, b.y - a.y);
            const double depth = Int(10, 40) / 10.0 * (Int(0, 1) ? 1 : -1);
            const POINT2D c{std::round((b.x - (b.y - a.y) / len * depth) * 10) / 10,
                            std::round((b.y + (b.x - a.x) / len * depth) * 10) / 10};
            Move(c.x, c.y);
            Click(c.x, c.y);
        } else if (name.rfind("COLUMN ", 0) == 0) {
            const int32_t id = name == "COLUMN RECT"      ? CColumnCommand::ID_COLUMN_RECT
                               : name == "COLUMN LEFTMID" ? CColumnCommand::ID_COLUMN_LEFTMID
                               : name == "COLUMN LEFTTOP" ? CColumnCommand::ID_COLUMN_LEFTTOP
                               : name == "COLUMN CENTER"  ? CColumnCommand::ID_COLUMN_CENTER
                               : name == "COLUMN CIRCLE"  ? CColumnCommand::ID_COLUMN_CIRCLE
                                                          : CColumnCommand::ID_COLUMN_POLY;
            Start(id);
            const POINT2D p = Point();
            Click(p.x, p.y);
            if (Int(0, 2) == 0)
                Key(kSpace);
            // A circular column takes its radius from the second click.
            const POINT2D q = id == CColumnCommand::ID_COLUMN_CIRCLE ? POINT2D{p.x + Int(2, 5) / 10.0, p.y} : p;
            Move(q.x, q.y);
            Click(q.x, q.y);
            Key(kEnter);
        } else if (name == "BEAM" || name == "PANEL") {
            Members(name == "BEAM" ? CBeamCommand::ID_BEAM : CBeamCommand::ID_PANEL, 1);
        } else if (name == "BEAM MULTI") {
            Members(CBeamCommand::ID_BEAM_MULTI, Int(2, 3));
        } else if (name == "FOUNDATION") {
            Members(CFoundationCommand::ID_FOUNDATION, 1);
        } else if (name == "FOUNDATION MULTI") {
            Members(CFoundationCommand::ID_FOUNDATION_MULTI, Int(2, 3));
        } else if (name.rfind("SBSMN ", 0) == 0) {
            const auto* column = static_cast<const CColumn*>(AnyOf(OfTypes({OBJ_COLUMN})));
            Start(name == "SBSMN CENTER"   ? CSbsmnCommand::ID_FOOTING_CENTER
                  : name == "SBSMN CORNER" ? CSbsmnCommand::ID_FOOTING_CORNER
                                           : CSbsmnCommand::ID_FOOTING_MID);
            const POINT2D o = column ? column->GetOrigin() : Somewhere();
            Click(o.x, o.y);
            if (Int(0, 1))
                Key('s');
            Click(o.x, o.y);
            Key(kEnter);
        } else if (name == "SLAB") {
            // Inside the rectangle of the plan's beams and walls, or a bay a placement made.
            Start(CSlabCommand::ID_SLAB);
            const POINT2D p = Int(0, 2) ? In(0.5, 0.5, 9.5, 5.5) : Point();
            Click(p.x, p.y);
            Click(p.x + 0.2, p.y + 0.1);
            Key(kEnter);
        } else if (name == "SHOLE") {
            Start(CSholeCommand::ID_SHOLE);
            std::vector<POINT2D> corners = Polygon(In(3, 2, 7, 4), 1.5);
            corners.push_back(corners.front());
            Clicks(corners);
            Key(kEsc);
        } else if (name == "SEDGE") {
            Start(CSedgeCommand::ID_SEDGE);
            POINT2D a = Point();
            Click(a.x, a.y);
            for (int i = Int(1, 2); i > 0; --i) {
                a = Other(a);
                Move(a.x, a.y);
                Click(a.x, a.y);
            }
            Key(kEsc);
        } else if (name == "AXIS") {
            Start(CAxisCommand::ID_AXIS);
            const POINT2D a = Point(), b = Other(a);
            Click(a.x, a.y);
            Move(b.x, b.y);
            Click(b.x, b.y);
            Key(kEnter);
        } else if (name == "DIO DOOR" || name == "DIO WINDOW") {
            CRawRecord dio = TheSettings().Record(DIO_DEFAULTS);
            dio.SetText(DioField::TypePath, DioField::TypePathSize,
                        name == "DIO DOOR" ? "KAPI\\TEKKANAT.DIO" : "PENCERE\\CIFTKANAT.DIO");
            dio.SetDouble(DioField::Width, Int(6, 12) / 10.0);
            // A wall long enough for it, at a share of its length that leaves room.
            std::vector<CDrawObject*> walls;
            for (CDrawObject* wall : OfTypes({OBJ_WALL}))
                if (std::hypot(wall->X(1) - wall->X(0), wall->Y(1) - wall->Y(0)) > 3.0)
                    walls.push_back(wall);
            const CDrawObject* wall = AnyOf(walls);
            Start(CDioCommand::ID_DIO);
            if (wall) {
                auto along = [wall](double share) {
                    return POINT2D{wall->X(0) + share * (wall->X(1) - wall->X(0)),
                                   wall->Y(0) + share * (wall->Y(1) - wall->Y(0))};
                };
                const POINT2D a = along(0.5), b = along(Int(25, 75) / 100.0);
                Click(a.x, a.y);
                if (Int(0, 2) == 0)
                    Key(kSpace);
                Move(b.x, b.y);
                Click(b.x, b.y);
            }
        } else if (name == "ROOF") {
            g_slope = std::to_string(Int(2, 9) * 10);
            Start(CRoofCommand::ID_ROOF);
            std::vector<POINT2D> corners = Polygon(Point(), 3.0);
            corners.push_back(corners.front());
            Clicks(corners);
        } else if (name == "RFPLN") {
            g_slope = std::to_string(Int(2, 9) * 10);
            Start(CRfplnCommand::ID_RFPLN);
            std::vector<POINT2D> corners = Polygon(Point(), 3.0);
            Clicks({corners[0], corners[1]});
            corners.push_back(corners.front());
            Clicks(corners);
        } else if (name == "LIBRARY") {
            Start(CLibraryCommand::ID_LIBRARY);
            const POINT2D p = Int(0, 1) ? In(1, 1, 9, 5) : Point();
            Move(p.x, p.y);
            for (int i = Int(0, 3); i > 0; --i)
                Key(kSpace);
            Click(p.x, p.y);
            if (Int(0, 1)) {
                Key(kEnter);
                const POINT2D q = Other(p);
                Move(q.x, q.y);
                Click(q.x, q.y);
            } else {
                Click(p.x, p.y);
            }
        } else if (name == "STAIR") {
            const char* templates[] = {"DUZ.TWR", "L_SAHANLIKLI.TWR", "EGRI.TWR"};
            g_stairTemplate = templates[Int(0, 2)];
            Start(CStairCommand::ID_STAIR);
            const POINT2D p = Point(), q = Other(p);
            Move(p.x, p.y);
            if (Int(0, 1))
                Key(kSpace);
            Click(p.x, p.y);
            Move(q.x, q.y);
            Click(q.x, q.y);
        } else if (name == "LINE SINGLE") {
            Start(CLineCommand::ID_SINGLE);
            const POINT2D a = Point(), b = Other(a);
            Clicks({a, b});
        } else if (name == "LINE MULTI") {
            Start(CLineCommand::ID_MULTI);
            POINT2D a = Point();
            Click(a.x, a.y);
            for (int i = Int(2, 3); i > 0; --i) {
                a = Other(a);
                Move(a.x, a.y);
                Click(a.x, a.y);
            }
            Key(kEsc);
        } else if (name == "LINE RECTANGLE") {
            Start(CLineCommand::ID_RECTANGLE);
            const POINT2D a = Point();
            const POINT2D b{a.x + Int(10, 40) / 10.0, a.y};
            const POINT2D c{b.x, a.y + Int(10, 30) / 10.0 * (Int(0, 1) ? 1 : -1)};
            Clicks({a, b, c});
        } else if (name == "ARC NORM") {
            Start(CArcCommand::ID_NORM);
            const POINT2D c = Point(), r = Other(c);
            const double a = std::atan2(r.y - c.y, r.x - c.x) + Int(3, 30) / 10.0;
            Clicks({c, r, {std::round((c.x + 2 * std::cos(a)) * 10) / 10, std::round((c.y + 2 * std::sin(a)) * 10) / 10}});
        } else if (name == "ARC 3P") {
            Start(CArcCommand::ID_3P);
            const std::vector<POINT2D> p = Polygon(Point(), 2.0);
            Clicks({p[0], p[2], p[1]});
        } else if (name == "CIRCLE") {
            Start(CCircleCommand::ID_CIRCLE);
            const POINT2D c = Point();
            Clicks({c, {c.x + Int(3, 20) / 10.0, c.y + Int(0, 10) / 10.0}});
        } else if (name.rfind("CURVE ", 0) == 0) {
            Start(name == "CURVE BEZIER"          ? CCurveCommand::ID_BEZIER
                  : name == "CURVE NURBS"         ? CCurveCommand::ID_NURBS
                  : name == "CURVE CLOSED_BEZIER" ? CCurveCommand::ID_CLOSED_BEZIER
                                                  : CCurveCommand::ID_CLOSED_NURBS);
            std::vector<POINT2D> points = Polygon(Point(), 2.5);
            if (Int(0, 1))
                std::swap(points[0], points[1]);
            points.push_back(points.back());
            Clicks(points);
        } else if (name == "FREEHAND") {
            Start(CFreehandCommand::ID_FREEHAND);
            const POINT2D a = Point();
            Move(a.x, a.y);
            Press(a.x, a.y);
            POINT2D p = a;
            for (int i = Int(3, 8); i > 0; --i) {
                p = {p.x + Int(5, 15) / 10.0, p.y + Int(-10, 10) / 10.0};
                window->OnMouseMove(1, Px(p.x), Py(p.y));
            }
            Release(p.x, p.y);
            Key(kEsc);
        } else if (name == "TEXT" || name == "IMPORTTEXT") {
            Start(name == "TEXT" ? int32_t(CTextCommand::ID_TEXT) : int32_t(CImportTextCommand::ID_IMPORT_TEXT));
            const POINT2D a = Point(), b = Other(a);
            Move(a.x, a.y);
            Click(a.x, a.y);
            Move(b.x, b.y);
            Click(b.x, b.y);
            if (name == "TEXT")
                for (char ch : std::string("Kat\rPlan\r\r"))
                    Key(uint8_t(ch));
        } else if (name == "DIMENSION FREE") {
            Start(CDimensionCommand::ID_DIMENSION_FREE);
            POINT2D a = Point();
            Click(a.x, a.y);
            for (int i = Int(1, 3); i > 0; --i) {
                a = Other(a);
                Click(a.x, a.y);
            }
            RightButton(a);
            const POINT2D b = Point(), c = Other(b);
            Clicks({b, c});
        } else if (name == "DIMENSION INSIDE") {
            // A line across the plan's rectangle, so that it cuts its walls.
            Start(CDimensionCommand::ID_DIMENSION_INSIDE);
            if (Int(0, 1)) {
                const double y = Int(5, 55) / 10.0;
                Clicks({{-0.5 + Int(0, 3) / 10.0, y}, {10.5, y}});
            } else {
                const double x = Int(5, 95) / 10.0;
                Clicks({{x, -0.5}, {x, 6.5 + Int(0, 3) / 10.0}});
            }
        } else if (name == "DIMENSION OUTSIDE") {
            TheSettings().Record(DIMENSION_DEFAULTS).SetByte(DimensionField::OffsetPlacement, uint8_t(Int(0, 1)));
            Start(CDimensionCommand::ID_DIMENSION_OUTSIDE);
            // Walls picked at their middles, then the line below the plan.
            std::vector<CDrawObject*> walls = OfTypes({OBJ_WALL});
            std::shuffle(walls.begin(), walls.end(), random);
            walls.resize(std::min<size_t>(walls.size(), size_t(Int(1, 3))));
            POINT2D last{5, 0};
            for (const CDrawObject* wall : walls) {
                last = {std::round((wall->X(0) + wall->X(1)) * 5) / 10, std::round((wall->Y(0) + wall->Y(1)) * 5) / 10};
                Click(last.x, last.y);
            }
            RightButton(last);
            const double y = -Int(5, 20) / 10.0;
            Clicks({{Int(0, 20) / 10.0, y}, {Int(80, 110) / 10.0, y}});
        } else if (name == "HATCH" || name == "HATCH USER" || name == "HATCH BITMAP") {
            Start(name == "HATCH"        ? CHatchCommand::ID_HATCH
                  : name == "HATCH USER" ? CHatchCommand::ID_HATCH_USER
                                         : CHatchCommand::ID_HATCH_BITMAP);
            // Away from the slab: a click inside one hatches the slab instead.
            std::vector<POINT2D> corners = Polygon(In(13, 8, 38, 27), 2.5);
            corners.push_back(corners.front());
            Clicks(corners);
            Key(kEsc);
        } else if (name == "HATCH SLAB") {
            Start(CHatchCommand::ID_HATCH);
            const POINT2D p = In(1, 1, 9, 5);
            Click(p.x, p.y);
            Key(kEsc);
        } else if (name == "LDIM") {
            Start(CLdimCommand::ID_LDIM);
            const POINT2D p = Point();
            Click(p.x, p.y);
            Key(kEsc);
        } else if (name == "SELEV") {
            Start(CSelevCommand::ID_SELEV);
            const POINT2D a = Point(), b = Other(a);
            Click(a.x, a.y);
            if (Int(0, 1))
                Key(kSpace);
            Move(b.x, b.y);
            Click(b.x, b.y);
        } else if (name == "LABEL") {
            driver.AnswerInput(true, "Not " + std::to_string(Int(1, 99)));
            Start(CLabelCommand::ID_LABEL);
            const POINT2D a = Point(), b = Other(a), c{b.x + Int(10, 30) / 10.0, b.y};
            Clicks({a, b, c});
        } else if (name == "CRSDIM") {
            Start(CCrsdimCommand::ID_CRSDIM);
            POINT2D a = Point();
            Click(a.x, a.y);
            for (int i = Int(1, 2); i > 0; --i) {
                a = Other(a);
                Click(a.x, a.y);
            }
            RightButton(a);
            const POINT2D b = Point(), c = Other(b);
            Clicks({b, c});
        } else if (name == "BMP") {
            BITMAP_DEFAULTS_RECORD d = GetBitmapDefaults();
            d.fileName = m_bitmap;
            SetBitmapDefaults(d);
            Start(CBmpCommand::ID_BMP);
            const POINT2D p = Point();
            Move(p.x, p.y);
            Click(p.x, p.y);
        } else {
            ADD_FAILURE() << "no way to drive " << name;
        }
    }

    std::mt19937 random;

private:
    TOOLBAR_COMBO_SEAM m_previousSeam;
    StairTemplateChooser m_previousStairChooser;
    TextFileChooser m_previousTextChooser;
    CTempDir m_dir;
    std::string m_bitmap;
};

// Commands that have nothing to place on in one of the working modes: the walls are not
// picked in the formwork mode (no opening, no outside dimension; and the plan's one bay holds
// its slab already), the slab is not picked in the architectural mode (no slab opening, no
// hatch of the slab).
bool RunsInMode(const std::string& name, bool formwork)
{
    static const std::vector<std::string> architecturalOnly{"DIO DOOR", "DIO WINDOW", "DIMENSION OUTSIDE",
                                                            "SLAB"};
    static const std::vector<std::string> formworkOnly{"SHOLE", "HATCH SLAB"};
    const std::vector<std::string>& other = formwork ? architecturalOnly : formworkOnly;
    return std::find(other.begin(), other.end(), name) == other.end();
}

}  // namespace

TEST_P(RandomPlacing, EveryPlacementSavesAsAWholeRegenerationAndUndoesExactly)
{
    const unsigned seed = GetParam();
    random.seed(seed);
    // Every other seed works in the formwork mode.
    const bool formwork = seed % 2 == 0;
    if (formwork)
        project.ToggleWorkingMode();
    window->ClearUndo();
    CUndoTrail trail(*window, true);
    std::vector<std::string> commands;
    for (const std::string& name : Commands())
        if (RunsInMode(name, formwork))
            commands.push_back(name);
    std::shuffle(commands.begin(), commands.end(), random);
    std::vector<std::string> placedNothing;
    for (const std::string& name : commands) {
        SCOPED_TRACE(name);
        // A command may refuse a place (a column on a column, a slab in a bay that has one,
        // an opening over another): it is tried at other places a few times.
        bool moved = false;
        for (int attempt = 0; attempt < kAttempts && !moved; ++attempt) {
            Place(name);
            window->CancelCommands();
            window->DeselectAllObjects();
            window->RebuildSelection();
            driver.Clear();
            // A command that gave up leaves no joint behind either.
            ASSERT_EQ(CheckPlanConsistency(*window, true), "") << "attempt " << attempt;
            moved = trail.Moved();
            // An attempt that placed nothing leaves every byte the plan saves as it was, the
            // naming counters among them: no name is used up by what was not placed.
            if (!moved) {
                ASSERT_EQ(trail.Check(), "") << "attempt " << attempt << " placed nothing";
            }
        }
        if (!moved) {
            placedNothing.push_back(name);
            continue;
        }
        const SAVED_PLAN placed = SavePlanBytes(*window);
        window->Regenerate();
        ASSERT_EQ(CompareSavedPlans(placed, SavePlanBytes(*window)), "")
            << "the placement differs from what a whole regeneration makes of it";
        // A chain (walls, members, edges, lines) is a step per piece: each is undone once
        // and redone on the way.
        ASSERT_EQ(trail.Stepped(name), "");
        trail.Undo();
        ASSERT_EQ(trail.Check(), "") << "undo";
        ASSERT_EQ(CheckPlanConsistency(*window, true), "") << "undo";
        trail.Redo();
        ASSERT_EQ(trail.Check(), "") << "redo";
        ASSERT_EQ(CheckPlanConsistency(*window, true), "") << "redo";
    }
    std::string nothing;
    for (const std::string& name : placedNothing)
        nothing += name + "\n";
    EXPECT_EQ(nothing, "") << "commands that placed nothing in " << kAttempts << " attempts";
    ASSERT_EQ(trail.UndoAll(), "");
    ASSERT_EQ(window->GetUndoCurrent(), 0);
    EXPECT_EQ(trail.RedoFirst(), "");
    EXPECT_EQ(CheckPlanConsistency(*window, false), "");
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlacing, ::testing::Range(1u, 61u));
