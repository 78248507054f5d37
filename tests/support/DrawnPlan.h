#pragma once
// A plan as it is drawn and held, to compare a plan brought up to date around a step with the
// same plan regenerated whole, and a far line that tells whether the whole plan was.

#include "model/DrawObject.h"
#include "model/TypeCodes.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CDrawWnd;
class CRecordingOutputDevice;

// A line far from everything that counts its regenerations: a full regeneration reaches it,
// a local one must not.
class CCountingLine : public CDrawObject {
public:
    explicit CCountingLine(CDrawWnd* window) : CDrawObject(window, 2) { SetType(OBJ_LINE); }
    std::unique_ptr<CDrawObject> Clone() const override
    {
        auto copy = std::make_unique<CCountingLine>(m_window);
        CopyBaseTo(*copy);
        return copy;
    }
    void Regenerate() override { ++regenerations; }
    int regenerations = 0;
};

// What an object draws and holds, or a joint's place and lists: the words exactly, the
// numbers apart.
struct DRAWN_SHOT {
    std::string words;
    std::vector<double> numbers;
    void Add(const std::string& what, std::initializer_list<double> values)
    {
        words += what + "\n";
        numbers.insert(numbers.end(), values);
    }
};

using DRAWN_PLAN = std::map<int32_t, DRAWN_SHOT>;

// Every object but the one left out, by id, and every joint, by negative id: what the object
// draws (with its pen), its box, vertices, outlines and a wall's hatch; a joint's place and
// member lists.
DRAWN_PLAN SnapshotDrawnPlan(CDrawWnd& window, CRecordingOutputDevice& device, const CDrawObject* leftOut);

// Two snapshots of the same plan: the same objects, joints, calls and edges, the numbers alike
// up to the tolerance (relative to the expected number; not-a-number matches itself).
void ExpectDrawnPlansAlike(const CDrawWnd& window, const DRAWN_PLAN& after, const DRAWN_PLAN& full,
                      const std::string& when, double tolerance = 1e-12);
