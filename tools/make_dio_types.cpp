// Writes the door and window types the program ships (data/DIO) with the program's own type
// writer. "make_dio_types FOLDER" writes them into FOLDER; "make_dio_types --check FOLDER"
// writes them into a temporary folder and fails unless every file in FOLDER matches byte for
// byte (CTest runs this, so the shipped files always come from this source).
//
// Coordinates: x along the wall from the opening's start, y across the wall (0 on its axis),
// z up from the opening's foot; metres.

#include "architecture/DioElementKind11.h"
#include "architecture/DioLineElements.h"
#include "architecture/DioMeshElement.h"
#include "architecture/DioPanelElement.h"
#include "architecture/DioPassiveElements.h"
#include "architecture/DioSweepElement.h"
#include "architecture/DoorWindowType.h"

#include "tools/GeneratorMain.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Elements refer to their material by these numbers, so they have to agree with the ids given in
// AddMaterials.
enum : int32_t { MAT_FRAME = 1, MAT_LEAF = 2, MAT_GLASS = 3 };
enum : int32_t { PAR_ANGLE = 1 };

// Holds one type while it is being put together, with the counter for its element ids. Ids start
// at 1 and are not reused within a type, so one element can refer to another by id.
struct BUILDER {
    CDoorWindowType type;
    int32_t nextId = 1;

    // Creates an element of class T, fills in what the kinds share and hands it to the type. The
    // type owns it from then on; the returned reference lets the caller set the fields special to
    // T and stays usable only while the type keeps the element.
    template <class T>
    T& Add(const std::string& name, int32_t material, int32_t flags, std::vector<POINT3D> points)
    {
        auto element = std::make_unique<T>(&type);
        element->SetName(name);
        element->SetMaterialId(material);
        element->SetElementId(nextId++);
        // Both flags are cleared first, so the element ends up with exactly those the caller
        // passes, whatever its constructor set. Opening passes 0 and gets neither.
        element->SetFlag(CDioElement::FLAG_3D | CDioElement::FLAG_PLAN, false);
        element->SetFlag(flags, true);
        // The points have to exist before SetPoint can fill them. Meshes pass an empty list and
        // keep their geometry in trees instead.
        element->AddPoints(int(points.size()));
        for (size_t i = 0; i < points.size(); ++i)
            element->SetPoint(int(i), points[i]);
        // The cast is valid because the element just added was made as a T.
        return static_cast<T&>(*type.AddElement(std::move(element)));
    }
};

void AddMaterials(CDoorWindowType& type)
{
    struct M {
        int32_t id;
        const char* name;
        int32_t colour;
        uint8_t flag;
    };
    // The glass is the one material with its flag set to 1.
    for (const M& m : {M{MAT_FRAME, "KASA", 32, 0}, M{MAT_LEAF, "KANAT", 42, 0}, M{MAT_GLASS, "CAM", 151, 1}}) {
        auto material = std::make_unique<CDioMaterial>(m.name, m.colour, "");
        material->id = m.id;
        material->materialFlag = m.flag;
        type.Materials().push_back(std::move(material));
    }
}

// Only types with moving leaves call this. Leaf ties its opening angle to this parameter by
// PAR_ANGLE, so a type that uses Leaf needs it.
void AddAngleParameter(CDoorWindowType& type)
{
    auto parameter = std::make_unique<CDioParameter>();
    parameter->name = "ACI";
    parameter->id = PAR_ANGLE;
    // Multiplied by any factor this stays 0, so the leaves are stored closed.
    parameter->value = 0.0;
    parameter->flagA = 1;
    parameter->flagB = 1;   // this parameter opens the leaves
    type.Parameters().push_back(std::move(parameter));
}

// A rectangle profile: a across the panel from -depth/2 to depth/2, b from -width (inside a
// clockwise outline) to 0.
NAMED_POINTS_REC Profile(const char* name, double depth, double width)
{
    NAMED_POINTS_REC profile;
    profile.firstName = name;
    profile.secondName = "DIKDORTGEN";
    profile.value = width;
    // For a door frame, depth 0.2 and width 0.06 give (-0.1, 0), (0.1, 0), (0.1, -0.06) and (-0.1,
    // -0.06).
    profile.points = {{-depth / 2, 0.0}, {depth / 2, 0.0}, {depth / 2, -width}, {-depth / 2, -width}};
    return profile;
}

// Makes the value a fixed number. The factor is set back to 1; parameterId is left alone.
void Constant(CDioValue& value, double v)
{
    value.mode = CDioValue::MODE_CONSTANT;
    value.constant = v;
    value.factor = 1.0;
}

// Makes the value follow the angle parameter. A factor of -1 turns a leaf the other way for the
// same angle.
void Angle(CDioValue& value, double factor)
{
    value.mode = CDioValue::MODE_PARAMETER;
    value.parameterId = PAR_ANGLE;
    value.factor = factor;
}

// The outline of the hole in the plane of the wall axis, with no material. The makers below call
// this before adding anything else, so the opening has element id 1 in each type.
void Opening(BUILDER& b, double w, double h)
{
    b.Add<CDioElementKind6>("BOSLUK", 0, 0, {{0, 0, 0}, {w, 0, 0}, {w, 0, h}, {0, 0, h}});
}

// The fixed frame: a clockwise outline in units, its jambs, head and (for windows) sill.
CDioPanelElement& Frame(BUILDER& b, double w, double h, double depth, double width, bool sill)
{
    // The two points are opposite corners, and the outline below is given in fractions of the
    // rectangle between them, so (1, 1) is the upper corner at x = w.
    auto& frame = b.Add<CDioPanelElement>("KASA", MAT_FRAME, CDioElement::FLAG_3D, {{0, 0, 0}, {w, 0, h}});
    frame.surfaceMode = CDioPanelElement::SURFACE_NONE;
    frame.outline = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // The flags follow the outline's edges: up the first jamb, along the head, down the second
    // jamb, then back along the foot. A 0 in the last place leaves a door without a bar across its
    // foot.
    frame.edgeFlags = {1, 1, 1, uint8_t(sill ? 1 : 0)};
    frame.profile = Profile("KASA", depth, width);
    Constant(frame.thickness, depth);
    frame.scaleThickness = 1;
    return frame;
}

// A leaf or sash between x0 and x1 on the hinge side hingeX, opening by the angle parameter
// times the factor.
CDioPanelElement& Leaf(BUILDER& b, const char* name, double x0, double x1, double y, double z0, double z1,
                       double hingeX, double factor, int mode, double frameDepth, double frameWidth,
                       double infill)
{
    auto& leaf = b.Add<CDioPanelElement>(name, MAT_LEAF, CDioElement::FLAG_3D, {{x0, y, z0}, {x1, y, z1}});
    leaf.surfaceMode = mode;
    leaf.outline = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    leaf.edgeFlags = {1, 1, 1, 1};
    leaf.profile = Profile(name, frameDepth, frameWidth);
    // A vertical axis at hingeX over the full height of the leaf, in the leaf's own plane y.
    leaf.hinge.Set(hingeX, y, z0, hingeX, y, z1);
    Angle(leaf.openingAngle, factor);
    // This is the thickness of the infill, apart from the depth of the bars in the profile. Sashes
    // pass 0 together with SURFACE_NONE, because their pane is a separate element.
    Constant(leaf.thickness, infill);
    return leaf;
}

// A lever handle on a leaf (following the leaf as it opens).
void Handle(BUILDER& b, const CDioPanelElement& leaf, double x, double toward, double y)
{
    // A straight path one metre above the foot. The sign of toward decides the direction: from x =
    // 0.76, -0.12 leads to 0.64.
    auto& handle = b.Add<CDioSweepElement>("KOL", MAT_FRAME, CDioElement::FLAG_3D,
                                           {{x, y, 1.0}, {x + toward, y, 1.0}});
    handle.profile = Profile("KOL", 0.02, 0.02);
    // Profile runs from -0.02 to 0 in its second coordinate; adding half the width centres it on
    // the path, from -0.01 to 0.01.
    for (POINT2D& p : handle.profile.points)
        p.y += 0.01;
    // Refers to the leaf by id, so the leaf has to be added first.
    handle.ReferenceIds().push_back(leaf.GetElementId());
}

void PlanLine(BUILDER& b, double x0, double y0, double x1, double y1)
{
    b.Add<CDioLineElement>("PLAN", MAT_FRAME, CDioElement::FLAG_PLAN, {{x0, y0, 0}, {x1, y1, 0}});
}

// The plan of a frame: a box at each jamb across the wall.
void JambPlan(BUILDER& b, double w, double half, double width)
{
    // The two starting points are the outer edge of the first jamb and the inner edge of the
    // second. For w = 0.9 and width 0.06 the boxes cover 0 to 0.06 and 0.84 to 0.9.
    for (double x : {0.0, w - width}) {
        PlanLine(b, x, -half, x + width, -half);
        PlanLine(b, x + width, -half, x + width, half);
        PlanLine(b, x + width, half, x, half);
        PlanLine(b, x, half, x, -half);
    }
}

void Swing(BUILDER& b, double hingeX, double endX, double y, bool left)
{
    auto& swing = b.Add<CDioArcElement>("SWING", MAT_LEAF, CDioElement::FLAG_PLAN, {{hingeX, y, 0}, {endX, y, 0}});
    swing.swingLeft = left ? 1 : 0;
    // A plain number, not tied to the angle parameter: the plan shows the full swing while the
    // leaf itself is stored closed.
    swing.openingAngle = 90.0;
}

// An axis-parallel box as six faces.
void BoxFaces(CDioMeshElement& mesh, POINT3D lo, POINT3D hi)
{
    // Expects lo to be the smaller corner on every axis; swapped values would turn faces inward.
    const double x[2] = {lo.x, hi.x}, y[2] = {lo.y, hi.y}, z[2] = {lo.z, hi.z};
    auto face = [&](std::vector<POINT3D> points) {
        auto group = std::make_unique<CVertexGroup>();
        group->points = std::move(points);
        // Sized from the group's own list, because points has been moved from by now. The normal
        // comes last, as it needs the corners in place.
        group->visible.assign(group->points.size(), 1);
        group->ComputeNormal();
        mesh.trees.push_back(std::move(group));
    };
    // Corners run counter-clockwise seen from outside, so the right-hand rule gives outward
    // normals. This face at lo.y goes along +x and then +z, which points to -y. Keep that order
    // when changing a face.
    face({{x[0], y[0], z[0]}, {x[1], y[0], z[0]}, {x[1], y[0], z[1]}, {x[0], y[0], z[1]}});
    face({{x[1], y[1], z[0]}, {x[0], y[1], z[0]}, {x[0], y[1], z[1]}, {x[1], y[1], z[1]}});
    face({{x[0], y[1], z[0]}, {x[0], y[0], z[0]}, {x[0], y[0], z[1]}, {x[0], y[1], z[1]}});
    face({{x[1], y[0], z[0]}, {x[1], y[1], z[0]}, {x[1], y[1], z[1]}, {x[1], y[0], z[1]}});
    face({{x[0], y[0], z[1]}, {x[1], y[0], z[1]}, {x[1], y[1], z[1]}, {x[0], y[1], z[1]}});
    face({{x[0], y[1], z[0]}, {x[1], y[1], z[0]}, {x[1], y[0], z[0]}, {x[0], y[0], z[0]}});
}

// A glass pane in the x, z plane at y, following the sash when one is given.
void Glass(BUILDER& b, const CDioPanelElement* sash, double x0, double x1, double y, double z0, double z1)
{
    // Takes no element points; the pane is a single four-cornered face in trees, without
    // thickness.
    auto& glass = b.Add<CDioMeshElement>("CAM", MAT_GLASS, CDioElement::FLAG_3D, {});
    auto pane = std::make_unique<CVertexGroup>();
    pane->points = {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}};
    pane->visible.assign(4, 1);
    pane->ComputeNormal();
    glass.trees.push_back(std::move(pane));
    glass.depthScaling = CDioMeshElement::DEPTH_UNSCALED;
    // A fixed pane passes no sash and gets no reference, so it is not tied to any leaf.
    if (sash)
        glass.ReferenceIds().push_back(sash->GetElementId());
}

// Call it once on a fresh type: AddMaterials appends, and a second call would list each material
// twice. The angle parameter is left to the makers, since not every type has leaves.
void Base(CDoorWindowType& type, double w, double h, double d, const char* description)
{
    type.SetDesignSize(w, h, d);
    type.SetDescription(description);
    type.SetSectionIn3D(true);
    type.SetPlasterReturns(true);
    AddMaterials(type);
}

// ---- doors: 20 cm wall, 6 cm frame, 4 cm leaves ----

void SingleDoor(BUILDER& b)
{
    const double w = 0.9, h = 2.1, d = 0.2;
    Base(b.type, w, h, d, "Tek kanatlı kapı");
    AddAngleParameter(b.type);
    Opening(b, w, h);
    Frame(b, w, h, d, 0.06, false);
    // The leaf fills the frame's clear space: x from 0.06 to 0.84, z from 0 to 2.04. It starts at
    // the foot because this frame has no sill.
    auto& leaf = Leaf(b, "KANAT", 0.06, w - 0.06, 0.05, 0.0, h - 0.06, 0.06, 1.0,
                      CDioPanelElement::SURFACE_PLAIN, 0.04, 0.1, 0.02);
    // The handle starts at x = 0.76, over the 0.1 wide closing stile between 0.74 and 0.84, and
    // points back toward the hinge.
    Handle(b, leaf, w - 0.14, -0.12, 0.07);
    Handle(b, leaf, w - 0.14, -0.12, 0.01);
    JambPlan(b, w, d / 2, 0.06);
    Swing(b, 0.06, w - 0.06, 0.05, false);
}

void DoubleDoor(BUILDER& b)
{
    // m = 0.8 is where the leaves meet.
    const double w = 1.6, h = 2.1, d = 0.2, m = w / 2;
    Base(b.type, w, h, d, "Çift kanatlı kapı");
    AddAngleParameter(b.type);
    Opening(b, w, h);
    Frame(b, w, h, d, 0.06, false);
    auto& left = Leaf(b, "SOL KANAT", 0.06, m, 0.05, 0.0, h - 0.06, 0.06, 1.0,
                      CDioPanelElement::SURFACE_PLAIN, 0.04, 0.1, 0.02);
    // Mirrors the left leaf: hinged at x = 1.54 with factor -1, so one angle opens both leaves to
    // the same side of the wall.
    auto& right = Leaf(b, "SAG KANAT", m, w - 0.06, 0.05, 0.0, h - 0.06, w - 0.06, -1.0,
                       CDioPanelElement::SURFACE_PLAIN, 0.04, 0.1, 0.02);
    Handle(b, left, m - 0.08, -0.12, 0.07);
    // Starts at 0.88 and runs to 1.0, while the left handle runs from 0.72 to 0.6: both point away
    // from the joint.
    Handle(b, right, m + 0.08, 0.12, 0.07);
    JambPlan(b, w, d / 2, 0.06);
    Swing(b, 0.06, m, 0.05, false);
    Swing(b, m, w - 0.06, 0.05, true);
}

void BareOpening(BUILDER& b)
{
    const double w = 0.9, h = 2.1, d = 0.2;
    Base(b.type, w, h, d, "Kasasız boşluk");
    b.type.SetPlasterReturns(true);
    Opening(b, w, h);
    // A stone threshold across the wall.
    auto& sill = b.Add<CDioMeshElement>("ESIK", MAT_FRAME, CDioElement::FLAG_3D, {});
    // Two centimetres high and as deep as the wall, y from -0.1 to 0.1. Its depth mode differs
    // from the panes and the mullion, which are unscaled.
    BoxFaces(sill, {0.0, -d / 2, 0.0}, {w, d / 2, 0.02});
    sill.depthScaling = CDioMeshElement::DEPTH_BY_DEPTH;
    // The reveal edges on both faces of the wall.
    for (double y : {-d / 2, d / 2}) {
        // The upright edges start at 0.02, on top of the threshold, not at the foot of the
        // opening.
        b.Add<CDioLineElement>("SOL", MAT_FRAME, CDioElement::FLAG_3D, {{0, y, 0.02}, {0, y, h}});
        b.Add<CDioLineElement>("UST", MAT_FRAME, CDioElement::FLAG_3D, {{0, y, h}, {w, y, h}});
        b.Add<CDioLineElement>("SAG", MAT_FRAME, CDioElement::FLAG_3D, {{w, y, h}, {w, y, 0.02}});
    }
    // Without a frame the plan consists of just the two ends of the wall.
    PlanLine(b, 0, -d / 2, 0, d / 2);
    PlanLine(b, w, -d / 2, w, d / 2);
}

// ---- windows: 20 cm wall, 7 cm frame depth, 6 cm sashes ----

void WindowPlan(BUILDER& b, double w, double d)
{
    PlanLine(b, 0, -d / 2, 0, d / 2);
    PlanLine(b, w, -d / 2, w, d / 2);
    // 0.035 is half the frame depth of 0.07 that the window makers pass to Frame; change both
    // together. The line at y = 0 between the jambs stands for the glass.
    PlanLine(b, 0, -0.035, w, -0.035);
    PlanLine(b, 0, 0.035, w, 0.035);
    PlanLine(b, 0.06, 0.0, w - 0.06, 0.0);
}

void SingleCasement(BUILDER& b)
{
    const double w = 1.2, h = 1.4, d = 0.2;
    Base(b.type, w, h, d, "Tek kanatlı pencere");
    AddAngleParameter(b.type);
    Opening(b, w, h);
    Frame(b, w, h, 0.07, 0.06, true);
    // With a sill below, the sash starts at z = 0.06 and not at the foot.
    auto& sash = Leaf(b, "KANAT", 0.06, w - 0.06, 0.0, 0.06, h - 0.06, 0.06, 1.0,
                      CDioPanelElement::SURFACE_NONE, 0.06, 0.06, 0.0);
    // The pane begins where the sash bars end: 0.06 of frame plus 0.06 of bar gives 0.12, so it
    // spans x from 0.12 to 1.08 and z from 0.12 to 1.28.
    Glass(b, &sash, 0.12, w - 0.12, 0.0, 0.12, h - 0.12);
    WindowPlan(b, w, d);
}

void DoubleCasement(BUILDER& b)
{
    const double w = 1.6, h = 1.4, d = 0.2, m = w / 2;
    Base(b.type, w, h, d, "Çift kanatlı pencere");
    AddAngleParameter(b.type);
    Opening(b, w, h);
    Frame(b, w, h, 0.07, 0.06, true);
    // The mullion between the sashes.
    auto& mullion = b.Add<CDioMeshElement>("ORTA KAYIT", MAT_FRAME, CDioElement::FLAG_3D, {});
    // With m = 0.8 the mullion covers x from 0.77 to 0.83, over the frame's depth and between sill
    // and head. The sashes stop at its sides.
    BoxFaces(mullion, {m - 0.03, -0.035, 0.06}, {m + 0.03, 0.035, h - 0.06});
    mullion.depthScaling = CDioMeshElement::DEPTH_UNSCALED;
    auto& left = Leaf(b, "SOL KANAT", 0.06, m - 0.03, 0.0, 0.06, h - 0.06, 0.06, 1.0,
                      CDioPanelElement::SURFACE_NONE, 0.06, 0.06, 0.0);
    auto& right = Leaf(b, "SAG KANAT", m + 0.03, w - 0.06, 0.0, 0.06, h - 0.06, w - 0.06, -1.0,
                       CDioPanelElement::SURFACE_NONE, 0.06, 0.06, 0.0);
    // 0.09 is half the mullion, 0.03, plus a sash bar of 0.06: the left pane ends at 0.71 and the
    // right one starts at 0.89.
    Glass(b, &left, 0.12, m - 0.09, 0.0, 0.12, h - 0.12);
    Glass(b, &right, m + 0.09, w - 0.12, 0.0, 0.12, h - 0.12);
    WindowPlan(b, w, d);
    PlanLine(b, m - 0.03, -0.035, m - 0.03, 0.035);
    PlanLine(b, m + 0.03, -0.035, m + 0.03, 0.035);
}

void FixedWindow(BUILDER& b)
{
    const double w = 1.2, h = 1.4, d = 0.2;
    Base(b.type, w, h, d, "Sabit pencere");
    Opening(b, w, h);
    Frame(b, w, h, 0.07, 0.06, true);
    // No sash lies between, so the pane reaches the inner edge of the frame at 0.06 instead of
    // 0.12.
    Glass(b, nullptr, 0.06, w - 0.06, 0.0, 0.06, h - 0.06);
    WindowPlan(b, w, d);
}

// Pairs a file, given relative to the output folder, with the function that fills its type.
struct SHIPPED_TYPE {
    const char* path;
    std::function<void(BUILDER&)> make;
};

// The single list behind both writing and checking: a type added here is written by WriteAll and
// compared by --check without further changes. It is built at the first call and shared
// afterwards.
const std::vector<SHIPPED_TYPE>& ShippedTypes()
{
    static const std::vector<SHIPPED_TYPE> types = {
        {"KAPI/TEKKANAT.DIO", SingleDoor},     {"KAPI/CIFTKANAT.DIO", DoubleDoor},
        {"KAPI/BOSLUK.DIO", BareOpening},      {"PENCERE/TEKKANAT.DIO", SingleCasement},
        {"PENCERE/CIFTKANAT.DIO", DoubleCasement}, {"PENCERE/SABIT.DIO", FixedWindow},
    };
    return types;
}

// Stops at the first file that cannot be saved and leaves those already written in place. The
// false becomes exit code 1, and in check mode nothing is compared.
bool WriteAll(const std::filesystem::path& folder)
{
    for (const SHIPPED_TYPE& shipped : ShippedTypes()) {
        // A new builder for each type, so ids restart at 1 and no materials, parameters or
        // elements carry over.
        BUILDER b;
        shipped.make(b);
        const std::filesystem::path path = folder / shipped.path;
        // Creates the KAPI and PENCERE folders before Save opens a file in them; existing ones are
        // left as they are.
        std::filesystem::create_directories(path.parent_path());
        if (!b.type.Save(path.string())) {
            std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    // The names come from the same table WriteAll walks, so the check looks for exactly the files
    // that are written.
    std::vector<std::string> files;
    for (const auto& shipped : ShippedTypes())
        files.push_back(shipped.path);
    return RunDataGenerator(argc, argv, "make_dio_types", &WriteAll, files);
}
