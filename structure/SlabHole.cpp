/*
 * Handles an opening as a closed polygon that hangs on its slab through parent 0. It can be
 * restored from a binary record or from a text block, and both readers are registered when this
 * unit's constants are initialised. The link has two sides: the opening names its parent, while
 * the slab's child list is updated by ConnectRestored and Disconnect.
 */
#include "structure/SlabHole.h"

#include "model/DrawWnd.h"
#include "model/GpdFile.h"
#include "model/ObjectFactory.h"
#include "model/OutputDevice.h"
#include "model/TypeCodes.h"
#include "model/ZelFile.h"
#include "render/FaceModel.h"

namespace {

constexpr int32_t kSolid = 0;

CDrawObject* CreateBlock(GPD_FILE& file, CDrawWnd* window)
{
    if (!window)
        return nullptr;
    auto hole = std::make_unique<CSlabHole>(window);
    hole->ReadKeywords(file);
    // The plain pointer is taken before release() hands the object over to the window's list,
    // because the link to the slab is made only after that.
    CSlabHole* result = hole.get();
    window->GetObjects().Add(hole.release());
    result->ConnectRestored();
    return result;
}

const bool registered = [] {
    OBJECT_CLASS_REGISTRATION registration;
    registration.typeCode = OBJ_SLAB_HOLE;
    registration.className = "CSlabHole";
    registration.readFromFile = &CSlabHole::CSlabHoleFromFile;
    RegisterObjectClass(registration);
    return RegisterGpdCreator("SHOLE", &CreateBlock);
}();

} // namespace

CSlabHole::CSlabHole(CDrawWnd* window) : CDrawObject(window, 2)
{
    (void)registered;
    SetType(OBJ_SLAB_HOLE);
}

std::unique_ptr<CDrawObject> CSlabHole::CSlabHoleFromFile(ZEL_FILE& file, CDrawWnd* window,
                                                          int32_t /*type*/)
{
    auto hole = std::make_unique<CSlabHole>(window);
    // A failed read destroys the partly filled opening through its unique_ptr. The slab is not
    // touched here, so linking is left to ConnectRestored.
    if (!hole->ReadBase(file) || file.GetError() != ZEL_FILE::ERR_NONE)
        return nullptr;
    return hole;
}

void CSlabHole::ReadKeywords(const GPD_FILE& file)
{
    CDrawObject::ReadKeywords(file);
}

void CSlabHole::Write(ZEL_FILE* file, GPD_FILE* text) const
{
    // Either target may be null, and with both given the same call writes both forms.
    if (file)
        WriteBase(*file);
    if (text) {
        text->BeginBlock("SHOLE");
        WriteKeywords(*text);
        text->EndBlock("SHOLE");
    }
}

std::unique_ptr<CDrawObject> CSlabHole::Clone() const
{
    auto copy = std::make_unique<CSlabHole>(m_window);
    CopyBaseTo(*copy);
    return copy;
}

void CSlabHole::Disconnect()
{
    if (CDrawObject* slab = GetParent(0))
        slab->RemoveChild(*this);
}

void CSlabHole::ConnectRestored()
{
    if (CDrawObject* slab = GetParent(0))
        slab->AddChild(*this);
}

void CSlabHole::Draw()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device)
        return;
    // DrawRubberBand sets no pen of its own, so colour and style must be set before the call.
    // While OBJF_RUBBER_BAND_DRAWN is set it draws nothing, and neither does Draw.
    device->SetPen(m_colour, kSolid, 1);
    DrawRubberBand();
}

void CSlabHole::DrawRubberBand()
{
    COutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr;
    if (!device || HasFlags(OBJF_RUBBER_BAND_DRAWN))
        return;
    const int n = GetVertexCount();
    for (int i = 0; i < n; ++i) {
        // The modulo closes the ring: with four vertices the last edge runs from 3 to 0. Without
        // vertices the loop does not start, so nothing is divided by zero.
        const int j = (i + 1) % n;
        device->DrawSolidLine(X(i), Y(i), X(j), Y(j));
    }
}

void CSlabHole::DrawGrips()
{
    std::vector<double> x;
    std::vector<double> y;
    for (int i = 0; i < GetVertexCount(); ++i) {
        x.push_back(X(i));
        y.push_back(Y(i));
    }
    DrawPolygonGrips(x.data(), y.data(), int(x.size()));
}

bool CSlabHole::SnapMidpoint(POINT2D* /*point*/, bool /*createNode*/)
{
    // An opening offers no snap of its own: this and the two methods below leave the point as it
    // is and make no node.
    return false;
}

bool CSlabHole::SnapEndpoint(POINT2D* /*point*/, bool /*createNode*/)
{
    return false;
}

bool CSlabHole::SnapNearest(POINT2D* /*point*/, bool /*createNode*/)
{
    return false;
}

void CSlabHole::AddEdgeFaces(CFaceModel* model, double low, double high) const
{
    if (!model)
        return;
    const int n = GetVertexCount();
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        // The base of each quad runs in vertex order, so reversing the polygon reverses the
        // direction of all its faces.
        model->AddVerticalQuad({X(i), Y(i)}, {X(j), Y(j)}, low, high);
    }
}
