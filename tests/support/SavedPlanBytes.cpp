#include "support/SavedPlanBytes.h"

#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/Node.h"
#include "model/TypeCodes.h"
#include "model/ZelFile.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace {

constexpr const char* kHeader = "SAVED PLAN BYTES";

void PutDouble(std::vector<uint8_t>& out, double value)
{
    uint8_t b[8];
    std::memcpy(b, &value, 8);
    out.insert(out.end(), b, b + 8);
}

void PutInt(std::vector<uint8_t>& out, int32_t value)
{
    uint8_t b[4];
    std::memcpy(b, &value, 4);
    out.insert(out.end(), b, b + 4);
}

} // namespace

SAVED_PLAN SavePlanBytes(CDrawWnd& window, JOINT_IDS jointIds)
{
    SAVED_PLAN saved;
    const bool byRank = jointIds == JOINT_IDS::ByRank;
    // Every joint as the file writes it, ranked by its position and then by what it writes;
    // its own id last, when it is kept.
    struct WRITTEN_JOINT {
        double x = 0.0, y = 0.0;
        std::vector<uint8_t> bytes;
        int32_t id = 0;
    };
    std::vector<WRITTEN_JOINT> joints;
    for (const CNode* node : window.GetNodes()) {
        WRITTEN_JOINT joint{node->GetX(), node->GetY(), {}, node->GetId()};
        PutDouble(joint.bytes, node->GetX());
        PutDouble(joint.bytes, node->GetY());
        PutInt(joint.bytes, node->GetDefiningObjectA());
        PutInt(joint.bytes, node->GetDefiningObjectB());
        PutInt(joint.bytes, node->GetFlags());
        for (int list = 0; list < NODE_LIST_COUNT; ++list) {
            const std::vector<int32_t> ids = node->GetList(list).ToVector();
            PutInt(joint.bytes, int32_t(ids.size()));
            for (int32_t id : ids)
                PutInt(joint.bytes, id);
        }
        if (!byRank)
            PutInt(joint.bytes, node->GetId());
        joints.push_back(std::move(joint));
    }
    std::sort(joints.begin(), joints.end(), [](const WRITTEN_JOINT& a, const WRITTEN_JOINT& b) {
        if (a.x != b.x)
            return a.x < b.x;
        if (a.y != b.y)
            return a.y < b.y;
        return a.bytes < b.bytes;
    });
    std::map<int32_t, int32_t> rank;
    for (size_t i = 0; i < joints.size(); ++i) {
        rank[joints[i].id] = int32_t(i + 1);
        saved.joints.push_back(std::move(joints[i].bytes));
    }

    for (CDrawObject* object : window.GetObjects()) {
        const std::vector<int32_t> ids = object->GetNodeIds();
        for (int i = 0; i < object->GetNodeCount() && byRank; ++i) {
            const auto found = rank.find(ids[size_t(i)]);
            object->SetNodeId(i, found == rank.end() ? -ids[size_t(i)] - 1000000 : found->second);
        }
        // Written as the file writes it, into memory: a file per object, each synced to the
        // disk on close, made the random tests wait on a loaded disk most of their time.
        std::vector<uint8_t> bytes;
        {
            ZEL_FILE stream(kHeader);
            stream.WriteInt(object->GetType());
            object->Write(&stream, nullptr);
            bytes = stream.Written();
        }
        for (int i = 0; i < object->GetNodeCount() && byRank; ++i)
            object->SetNodeId(i, ids[size_t(i)]);
        saved.objects[object->GetId()] = std::move(bytes);
        saved.types[object->GetId()] = object->GetType();
    }
    return saved;
}

std::string CompareSavedPlans(const SAVED_PLAN& expected, const SAVED_PLAN& actual)
{
    std::ostringstream out;
    for (const auto& [id, bytes] : expected.objects) {
        const auto found = actual.objects.find(id);
        if (found == actual.objects.end()) {
            out << "object " << id << " is missing\n";
            continue;
        }
        if (found->second == bytes)
            continue;
        const auto type = expected.types.find(id);
        const auto at = std::mismatch(bytes.begin(), bytes.end(), found->second.begin(),
                                      found->second.end());
        const size_t offset = size_t(at.first - bytes.begin());
        out << "object " << id << " (type " << (type == expected.types.end() ? 0 : type->second)
            << ") saves differently from byte " << offset << " of " << bytes.size() << ":";
        for (const std::vector<uint8_t>* side : {&bytes, &found->second}) {
            out << " ";
            for (size_t i = offset - std::min<size_t>(offset, 4); i < std::min(offset + 8, side->size()); ++i)
                out << std::hex << int((*side)[i]) << std::dec << (i + 1 == offset ? "|" : ".");
        }
        out << "\n";
    }
    for (const auto& [id, bytes] : actual.objects)
        if (!expected.objects.count(id))
            out << "object " << id << " is new\n";
    // The joints, the first that differs and how many each side has.
    const auto& a = expected.joints;
    const auto& b = actual.joints;
    const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (at.first != a.end() || at.second != b.end()) {
        out << "the joints save differently from joint " << (at.first - a.begin()) + 1 << " ("
            << a.size() << " joints, now " << b.size() << "):";
        for (auto side : {at.first == a.end() ? nullptr : &*at.first, at.second == b.end() ? nullptr : &*at.second}) {
            if (!side) {
                out << " none";
                continue;
            }
            double x = 0.0, y = 0.0;
            std::memcpy(&x, side->data(), 8);
            std::memcpy(&y, side->data() + 8, 8);
            out << " (" << x << ", " << y << ":";
            for (size_t i = 16; i + 4 <= side->size(); i += 4) {
                int32_t value = 0;
                std::memcpy(&value, side->data() + i, 4);
                out << " " << value;
            }
            out << ")";
        }
        out << "\n";
    }
    return out.str();
}
