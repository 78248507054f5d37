// A project whose objects stand at the model limit: the largest coordinates and sizes every
// entry accepts save and reopen unchanged, so nothing a user can enter makes a project that
// cannot be reopened.

#include "structure/StructureTestSupport.h"

#include "drafting/Circle.h"
#include "drafting/Hatch.h"
#include "drafting/Line.h"
#include "geometry/Tolerance.h"

#include <fstream>
#include <iterator>

namespace {

// One per cent below 1e9, which leaves room for small offsets around the far points.
constexpr double kFar = 9.9e8;

// Gives an empty string for a file that cannot be opened, so both saves are asserted before their
// bytes are compared.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ModelLimitProjectTest : public StructureTest {
protected:
    // Hands the object over to the window's list and returns a reference for further calls. The
    // geometry must be complete beforehand, because the object is connected here.
    template <class T>
    T& Add(std::unique_ptr<T> object)
    {
        object->AssignNewId();
        // Taken before release(), after which the unique_ptr no longer points to the object.
        T& result = *object;
        window->GetObjects().Add(object.release());
        result.ConnectRestored();
        return result;
    }
};

} // namespace

// Places objects of several kinds at the far corners, saves and reopens them, and checks that none
// is lost, none is pulled inwards and no message appears.
TEST_F(ModelLimitProjectTest, ObjectsAtTheLimitSaveAndReopenUnchanged)
{
    // Columns far out in each corner, and one as wide as any entry takes.
    for (const POINT2D& p : {POINT2D{-kFar, -kFar}, POINT2D{kFar, kFar}, POINT2D{kFar, -kFar}})
        MakeColumn(p.x, p.y);
    MakeColumn(0.0, 0.0, kFar, 0.25);
    auto line = std::make_unique<CLine>(window);
    line->SetVertex(0, -kFar, -kFar, 0.0);
    line->SetVertex(1, kFar, kFar, 0.0);
    Add(std::move(line));
    auto circle = std::make_unique<CCircle>(window);
    circle->SetVertex(0, -kFar + 1.0, kFar - 1.0, 0.0);
    // The second vertex lies 0.75 to the right of the centre (1.75 - 1.0), in agreement with the
    // radius set next.
    circle->SetVertex(1, -kFar + 1.75, kFar - 1.0, 0.0);
    circle->SetRadius(0.75);
    Add(std::move(circle));
    auto hatch = std::make_unique<CHatch>(window);
    for (const POINT2D& p : {POINT2D{kFar - 4, kFar - 3}, POINT2D{kFar, kFar - 3}, POINT2D{kFar, kFar},
                             POINT2D{kFar - 4, kFar}})
        hatch->AppendVertex(p.x, p.y, 0.0);
    // The outline is finished only after its four vertices are in and the hatch belongs to the
    // window.
    Add(std::move(hatch)).FinishGeometry();
    auto* load = new CLoad(window, CLoad::TYPE_LINE);
    load->AssignNewId();
    load->SetVertexXY(0, -kFar, kFar);
    load->SetVertexXY(1, kFar, kFar);
    window->GetObjects().Add(load);
    // Counted from the window rather than written as a number, so objects can be added above
    // without changing the checks.
    const int32_t count = window->GetObjects().GetCount();

    CTempDir dir;
    const std::string first = dir.File("a.prj"), second = dir.File("b.prj");
    ASSERT_TRUE(project.Save(first));
    // Only boxes shown while reopening matter, so the number before it is the reference.
    const size_t boxes = DefaultTestDriver().Boxes().size();
    CProject opened(true, first);
    ASSERT_EQ(opened.GetStoryCount(), project.GetStoryCount());
    EXPECT_EQ(DefaultTestDriver().Boxes().size(), boxes);
    // Totals over all stories: the objects read, and the largest distance of a vertex from zero
    // along either axis.
    int32_t read = 0;
    double reach = 0.0;
    for (int32_t s = 0; s < opened.GetStoryCount(); ++s) {
        const CDrawWnd* copy = opened.GetStory(s)->GetWindow();
        read += copy->GetObjects().GetCount();
        for (const CDrawObject* object : copy->GetObjects())
            for (int i = 0; i < object->GetVertexCount(); ++i)
                reach = std::max({reach, std::fabs(object->X(i)), std::fabs(object->Y(i))});
    }
    EXPECT_EQ(read, count);
    // Together the two bounds show that the far vertices came back neither clamped below kFar nor
    // pushed past the limit.
    EXPECT_GE(reach, kFar);
    EXPECT_LE(reach, kModelCoordinateLimit);
    // The reopened project has to be current while it saves. The fixture's own project is put back
    // before this one is destroyed.
    SetCurrentProject(&opened);
    ASSERT_TRUE(opened.Save(second));
    SetCurrentProject(&project);
    EXPECT_EQ(ReadAll(first), ReadAll(second));
}
