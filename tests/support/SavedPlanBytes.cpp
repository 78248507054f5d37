#include "support/SavedPlanBytes.h"

#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/Node.h"
#include "model/TypeCodes.h"
#include "model/ZelFile.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

constexpr const char* kHeader = "SAVED PLAN BYTES";

std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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

SAVED_PLAN SavePlanBytes(CDrawWnd& window)
{
    SAVED_PLAN saved;
    // Joints ranked by their exact position.
    std::vector<CNode*> nodes;
    for (CNode* node : window.GetNodes()) {
        if (node->IsUnused())
            ++saved.emptyJoints;
        else
            nodes.push_back(node);
    }
    std::sort(nodes.begin(), nodes.end(), [](const CNode* a, const CNode* b) {
        if (a->GetX() != b->GetX())
            return a->GetX() < b->GetX();
        if (a->GetY() != b->GetY())
            return a->GetY() < b->GetY();
        return a->GetId() < b->GetId();
    });
    std::map<int32_t, int32_t> rank;
    for (size_t i = 0; i < nodes.size(); ++i) {
        rank[nodes[i]->GetId()] = int32_t(i + 1);
        PutDouble(saved.joints, nodes[i]->GetX());
        PutDouble(saved.joints, nodes[i]->GetY());
        std::vector<int32_t> listed;
        for (int list = 0; list < NODE_LIST_COUNT; ++list) {
            std::vector<int32_t> ids = nodes[i]->GetList(list).ToVector();
            std::sort(ids.begin(), ids.end());
            PutInt(saved.joints, int32_t(ids.size()));
            for (int32_t id : ids)
                PutInt(saved.joints, id);
        }
    }

    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/object.bin";
    for (CDrawObject* object : window.GetObjects()) {
        const std::vector<int32_t> ids = object->GetNodeIds();
        for (int i = 0; i < object->GetNodeCount(); ++i) {
            const auto found = rank.find(ids[size_t(i)]);
            object->SetNodeId(i, found == rank.end() ? -ids[size_t(i)] - 1000000 : found->second);
        }
        {
            ZEL_FILE file(path, ZEL_FILE::MODE_WRITE, kHeader, false);
            file.WriteInt(object->GetType());
            object->Write(&file, nullptr);
            file.Close();
        }
        for (int i = 0; i < object->GetNodeCount(); ++i)
            object->SetNodeId(i, ids[size_t(i)]);
        saved.objects[object->GetId()] = ReadAll(path);
        saved.types[object->GetId()] = object->GetType();
    }
    return saved;
}

std::string CompareSavedPlans(const SAVED_PLAN& expected, const SAVED_PLAN& actual, bool emptyJoints)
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
    if (expected.joints != actual.joints)
        out << "the joints save differently\n";
    if (emptyJoints && actual.emptyJoints > expected.emptyJoints)
        out << actual.emptyJoints - expected.emptyJoints << " joints left empty\n";
    return out.str();
}
