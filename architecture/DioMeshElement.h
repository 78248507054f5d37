#pragma once
// Kind 4: stored faces (vertex-group trees) scaled with the placed size, or moved with the
// panel that is their first reference.

#include "architecture/DioElement.h"
#include "architecture/VertexGroup.h"

class CDioMeshElement : public CDioElement {
public:
    enum : int32_t {
        DEPTH_UNSCALED = 0,
        DEPTH_BY_WIDTH = 1,   // y scaled by the width ratio
        DEPTH_BY_DEPTH = 2,   // y scaled by the depth ratio
    };

    std::vector<std::unique_ptr<CVertexGroup>> trees;
    int32_t depthScaling = DEPTH_BY_DEPTH;
    uint8_t sectionFlag = 1;   // the section flag of its faces

    explicit CDioMeshElement(CDoorWindowType* owner) : CDioElement(KIND_MESH, owner) {}
    void Apply() override;
    std::unique_ptr<CDioElement> Clone(CDoorWindowType* owner) const override;

protected:
    bool ReadOwn(ZEL_FILE& file) override;
    void WriteOwn(ZEL_FILE& file) const override;
};
