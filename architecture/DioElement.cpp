/*
 * Creates door/window elements from a kind number, reads and writes the fields the kinds share,
 * and generates an element's geometry under its own style. Reading goes from Create to ReadBase
 * and then the kind's ReadOwn; Write puts out the same parts in the same order, led by the kind.
 * Elements refer to one another by id, and the owning type resolves the id at each lookup.
 * ApplyWithStyle fills the type's generation state, calls the virtual Apply, then clears the edge
 * settings.
 */
#include "architecture/DioElement.h"

#include "architecture/DioElementKind11.h"
#include "architecture/DioLineElements.h"
#include "architecture/DioMeshElement.h"
#include "architecture/DioPanelElement.h"
#include "architecture/DioPassiveElements.h"
#include "architecture/DioSweepElement.h"
#include "architecture/DoorWindowType.h"
#include "model/ZelFile.h"

#include <algorithm>

// The case numbers are what WriteBase stores, so a kind must keep its number for existing records
// to load. The caller owns the result; owner is only a back pointer.
std::unique_ptr<CDioElement> CDioElement::Create(int32_t kind, CDoorWindowType* owner)
{
    switch (kind) {
    case KIND_PANEL: return std::make_unique<CDioPanelElement>(owner);
    case KIND_2: return std::make_unique<CDioElementKind2>(owner);
    case KIND_POLYLINE: return std::make_unique<CDioPolylineElement>(owner);
    case KIND_MESH: return std::make_unique<CDioMeshElement>(owner);
    case KIND_SWEEP: return std::make_unique<CDioSweepElement>(owner);
    case KIND_OPENING: return std::make_unique<CDioElementKind6>(owner);
    case KIND_ARC: return std::make_unique<CDioArcElement>(owner);
    case KIND_LINE: return std::make_unique<CDioLineElement>(owner);
    case KIND_CIRCLE: return std::make_unique<CDioCircleElement>(owner);
    case KIND_HOLE: return std::make_unique<CDioHoleElement>(owner);
    case KIND_BAR: return std::make_unique<CDioElementKind11>(owner);
    default: return nullptr;
    }
}

std::unique_ptr<CDioElement> CDioElement::Read(ZEL_FILE& file, int32_t kind, CDoorWindowType* owner)
{
    // Element records carry no length: a kind we do not know cannot be stepped over.
    std::unique_ptr<CDioElement> element = Create(kind, owner);
    if (!element) {
        file.SetDamaged();
        return nullptr;
    }
    // ReadOwn can start only where ReadBase leaves the stream. A failure that set no error marks
    // the stream damaged; an error already set is kept.
    if (!element->ReadBase(file) || !element->ReadOwn(file) || file.GetError() != ZEL_FILE::ERR_NONE) {
        if (file.GetError() == ZEL_FILE::ERR_NONE)
            file.SetDamaged();
        return nullptr;
    }
    return element;
}

// Stops at the first failed read; the order must match WriteBase from the name onward.
bool CDioElement::ReadBase(ZEL_FILE& file)
{
    return file.ReadString(m_name, kNameSize) && file.ReadIntArray(m_references) &&
           file.ReadIntArray(m_subElements) && file.ReadPoint3DArray(m_points) &&
           file.ReadInt(m_elementId) && file.ReadInt(m_materialId) && file.ReadIntArray(m_hiddenEdges) &&
           file.ReadInt(m_flags);
}

void CDioElement::Write(ZEL_FILE& file) const
{
    WriteBase(file);
    WriteOwn(file);
}

void CDioElement::WriteBase(ZEL_FILE& file) const
{
    // Goes first because a reader needs the kind to choose the class that reads the rest.
    file.WriteInt(m_kind);
    file.WriteString(m_name, kNameSize);
    file.WriteIntArray(m_references);
    file.WriteIntArray(m_subElements);
    file.WritePoint3DArray(m_points);
    file.WriteInt(m_elementId);
    file.WriteInt(m_materialId);
    file.WriteIntArray(m_hiddenEdges);
    file.WriteInt(m_flags);
}

void CDioElement::CopyBaseTo(CDioElement& element) const
{
    element.m_name = m_name;
    element.m_materialId = m_materialId;
    element.m_flags = m_flags;
    element.m_references = m_references;
    element.m_subElements = m_subElements;
    // The id is kept too, so copied id lists still match when the sibling elements are cloned into
    // the same new owner.
    element.m_elementId = m_elementId;
    element.m_points = m_points;
    element.m_hiddenEdges = m_hiddenEdges;
}

void CDioElement::AddPoints(int n)
{
    if (n > 0)
        m_points.resize(m_points.size() + size_t(n), POINT3D{0.0, 0.0, 0.0});
}

CDioElement* CDioElement::GetReference(int i) const
{
    if (!m_owner || i < 0 || size_t(i) >= m_references.size())
        return nullptr;
    return m_owner->FindElement(m_references[size_t(i)]);
}

CDioElement* CDioElement::GetSubElement(int i) const
{
    if (!m_owner || i < 0 || size_t(i) >= m_subElements.size())
        return nullptr;
    return m_owner->FindElement(m_subElements[size_t(i)]);
}

CDioPanelElement* CDioElement::GetPanelReference() const
{
    CDioElement* reference = GetReference(0);
    return reference && reference->GetKind() == KIND_PANEL ? static_cast<CDioPanelElement*>(reference)
                                                           : nullptr;
}

bool CDioElement::GetFollowedPanelTransform(CMatrix4& matrix) const
{
    const CDioPanelElement* panel = GetPanelReference();
    if (!panel)
        return false;
    panel->BuildTransform(matrix, false);
    return true;
}

void CDioElement::ApplyWithStyle()
{
    if (!m_owner)
        return;
    CDoorWindowType& type = *m_owner;
    CDoorWindowType::GENERATION_STATE& state = type.Generation();
    state.planLines = (m_flags & FLAG_PLAN) != 0;
    state.lines3D = (m_flags & FLAG_3D) != 0;
    state.groupNumber += 1;
    // A copy, so Apply can extend the list for a while, as a joined bar does for its caps, without
    // changing the element's stored numbers.
    state.hiddenEdges = m_hiddenEdges;
    std::sort(state.hiddenEdges.begin(), state.hiddenEdges.end());
    // Numbering restarts here, so stored edge numbers do not depend on the elements generated
    // before.
    state.edgeCounter = 0;
    state.edgeMode = true;
    const CDioMaterial* material = type.FindMaterial(m_materialId, true);
    type.SetColour(material->colour);
    type.SetTexture(material->texture.c_str());
    state.materialFlag = material->materialFlag;
    Apply();
    state.hiddenEdges.clear();
    state.edgeMode = false;
    state.edgeCounter = 0;
}
