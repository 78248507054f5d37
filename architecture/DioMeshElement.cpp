/*
 * Hands stored face trees to the owning type, scaled to the placed size or, when the element has
 * references, carried by a panel's transform. Apply changes clones only, so the stored trees stay
 * in design size and can be applied again at another size. The section flag belongs to generation
 * state shared through the type, so it is set for the length of Apply and then put back.
 */
#include "architecture/DioMeshElement.h"

#include "architecture/DoorWindowType.h"
#include "model/ZelFile.h"

namespace {

// Restores the type's section flag on every way out.
class CSectionFlagScope {
public:
    CSectionFlagScope(CDoorWindowType& type, uint8_t flag)
        : m_state(type.Generation()), m_saved(m_state.sectionFlag)
    {
        m_state.sectionFlag = flag;
    }
    ~CSectionFlagScope() { m_state.sectionFlag = m_saved; }

private:
    // Must stay declared before m_saved: members are initialised in declaration order, and m_saved
    // is read through this reference.
    CDoorWindowType::GENERATION_STATE& m_state;
    uint8_t m_saved;
};

} // namespace

void CDioMeshElement::Apply()
{
    if (!m_owner)
        return;
    CDoorWindowType& type = *m_owner;
    CSectionFlagScope scope(type, sectionFlag);
    if (!m_references.empty()) {
        CMatrix4 matrix;
        if (!GetFollowedPanelTransform(matrix))
            return;
        type.AddGroupSeparator();
        for (const auto& tree : trees) {
            std::unique_ptr<CVertexGroup> copy = tree->Clone();
            copy->Transform(&matrix);
            copy->ComputeNormal();
            // The holes get the same matrix as their face, so they stay in its plane.
            for (auto& child : copy->children)
                child->Transform(&matrix);
            type.AddFaceGroup(*copy);
        }
        return;
    }
    type.AddGroupSeparator();
    const double sx = type.GetScaleX(), sz = type.GetScaleZ();
    // With a width ratio of 1.5 and a depth ratio of 2, y is multiplied by 1.5, 2 or 1. A stored
    // value outside the enum counts as unscaled.
    const double sy = depthScaling == DEPTH_BY_WIDTH   ? sx
                      : depthScaling == DEPTH_BY_DEPTH ? type.GetScaleY()
                                                       : 1.0;
    for (const auto& tree : trees) {
        // Only the face itself follows the size; its holes keep their stored points.
        std::unique_ptr<CVertexGroup> copy = tree->Clone();
        for (POINT3D& p : copy->points) {
            p.x *= sx;
            p.y *= sy;
            p.z *= sz;
        }
        type.AddFaceGroup(*copy);
    }
}

std::unique_ptr<CDioElement> CDioMeshElement::Clone(CDoorWindowType* owner) const
{
    auto copy = std::make_unique<CDioMeshElement>(owner);
    CopyBaseTo(*copy);
    for (const auto& tree : trees)
        copy->trees.push_back(tree->Clone());
    copy->depthScaling = depthScaling;
    copy->sectionFlag = sectionFlag;
    return copy;
}

bool CDioMeshElement::ReadOwn(ZEL_FILE& file)
{
    int32_t count = 0;
    if (!file.ReadInt(count))
        return false;
    // A tree record takes at least 40 bytes.
    if (count < 0 || size_t(count) > file.BytesLeft() / 40) {
        file.SetDamaged();
        return false;
    }
    // Trees are appended to those already held, so this expects a newly made element.
    for (int32_t i = 0; i < count; ++i) {
        auto tree = CVertexGroup::Read(file);
        if (!tree)
            return false;
        trees.push_back(std::move(tree));
    }
    return file.ReadInt(depthScaling) && file.ReadByte(sectionFlag);
}

void CDioMeshElement::WriteOwn(ZEL_FILE& file) const
{
    file.WriteInt(static_cast<int32_t>(trees.size()));
    for (const auto& tree : trees)
        tree->Write(file);
    file.WriteInt(depthScaling);
    file.WriteByte(sectionFlag);
}
