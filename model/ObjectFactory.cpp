#include "model/ObjectFactory.h"

#include "geometry/ObjectSet.h"
#include "model/DrawObject.h"
#include "model/GpdFile.h"
#include "model/ZelFile.h"

#include <array>
#include <map>

namespace {

// Function-local so that registrations from static initialisers of any file find it built.
std::map<int32_t, OBJECT_CLASS_REGISTRATION>& Classes()
{
    static std::map<int32_t, OBJECT_CLASS_REGISTRATION> classes;
    return classes;
}

// The registrations of the plan's own type codes (all small) by code, beside the map: a pick
// and every join at a joint ask for their object's class, and one pointer read from this
// table costs a cache line where a walk down the map's nodes costs several. Constant
// initialised, so that registrations from static initialisers find it ready.
constexpr int32_t kDirectCodes = 64;
std::array<const OBJECT_CLASS_REGISTRATION*, kDirectCodes> g_directClasses{};

bool IsDirectCode(int32_t typeCode)
{
    return typeCode >= 0 && typeCode < kDirectCodes;
}

std::map<std::string, GpdObjectCreator>& GpdCreators()
{
    static std::map<std::string, GpdObjectCreator> creators;
    return creators;
}

// Puts the stream into its damaged state (a read past its end does that), so that callers
// that look only at the stream see the failure too.
bool Damaged(ZEL_FILE& file)
{
    file.Skip(file.BytesLeft() + 1);
    return false;
}

}  // namespace

bool RegisterObjectClass(const OBJECT_CLASS_REGISTRATION& registration)
{
    OBJECT_CLASS_REGISTRATION& kept = Classes()[registration.typeCode];
    kept = registration;
    // Map nodes stay where they are until erased: the table may point at them.
    if (IsDirectCode(registration.typeCode))
        g_directClasses[size_t(registration.typeCode)] = &kept;
    return true;
}

const OBJECT_CLASS_REGISTRATION* FindObjectClass(int32_t typeCode)
{
    if (IsDirectCode(typeCode))
        return g_directClasses[size_t(typeCode)];
    const auto& classes = Classes();
    const auto it = classes.find(typeCode);
    return it == classes.end() ? nullptr : &it->second;
}

void UnregisterObjectClass(int32_t typeCode)
{
    if (IsDirectCode(typeCode))
        g_directClasses[size_t(typeCode)] = nullptr;
    Classes().erase(typeCode);
}

bool RegisterGpdCreator(const std::string& keyword, GpdObjectCreator creator)
{
    GpdCreators()[keyword] = creator;
    return true;
}

GpdObjectCreator FindGpdCreator(const std::string& keyword)
{
    const auto& creators = GpdCreators();
    const auto it = creators.find(keyword);
    return it == creators.end() ? nullptr : it->second;
}

void UnregisterGpdCreator(const std::string& keyword)
{
    GpdCreators().erase(keyword);
}

std::string GetGpdKeyword(const CDrawObject& object)
{
    // Every slab is a "SLAB2" block, raft slabs too: their kind is a key of the block.
    const int32_t type = object.GetType() == OBJ_SLAB ? int32_t(OBJ_SLAB) : GetEffectiveType(object);
    const char* keyword = GetGpdKeywordOfTypeCode(type);
    return keyword ? keyword : "";
}

bool ReadObjectList(ZEL_FILE& file, CDrawWnd* window, bool withNames, CDrawObjectSet* targetSet,
                    std::vector<NAMED_OBJECT>* targetList,
                    const std::function<void(const CDrawObject&)>& added)
{
    int32_t count = 0;
    if (!file.ReadInt(count))
        return false;
    // Every object takes at least its code: a count that cannot fit the bytes left is damage,
    // not a reason to reserve memory.
    if (count < 0 || size_t(count) > file.BytesLeft() / 4)
        return Damaged(file);

    // Objects go into the set as they are read, while they are still in the cache; on
    // damage the ones added are taken out again.
    std::vector<NAMED_OBJECT> read;
    std::vector<CDrawObject*> inSet;
    if (targetSet) {
        targetSet->Reserve(count);
        inSet.reserve(size_t(count));
    } else if (targetList) {
        read.reserve(size_t(count));
    }
    auto fail = [&]() {
        for (auto it = inSet.rbegin(); it != inSet.rend(); ++it) {
            targetSet->Remove(*it);
            delete *it;
        }
        return false;
    };
    // Plans hold long runs of one kind: the class found last is kept for the next record.
    int32_t lastCode = 0;
    const OBJECT_CLASS_REGISTRATION* lastRegistration = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        int32_t code = 0;
        if (!file.ReadInt(code))
            return fail();
        if (!lastRegistration || code != lastCode) {
            lastRegistration = FindObjectClass(code);
            lastCode = code;
        }
        const OBJECT_CLASS_REGISTRATION* registration = lastRegistration;
        if (!registration || !registration->readFromFile) {
            Damaged(file);
            return fail();
        }
        NAMED_OBJECT entry;
        entry.object = registration->readFromFile(file, window, code);
        if (!entry.object || file.GetError() != ZEL_FILE::ERR_NONE) {
            Damaged(file);
            return fail();
        }
        if (withNames) {
            entry.name = file.ReadStringAlloc();
            if (file.GetError() != ZEL_FILE::ERR_NONE)
                return fail();
        }
        if (targetSet) {
            CDrawObject* object = entry.object.release();
            inSet.push_back(object);
            targetSet->Add(object);
            if (added)
                added(*object);
        } else if (targetList) {
            read.push_back(std::move(entry));
        }
    }
    if (targetList)
        for (NAMED_OBJECT& entry : read)
            targetList->push_back(std::move(entry));
    return true;
}

bool ReadObjectList(ZEL_FILE& file, CDrawWnd* window,
                    std::vector<std::unique_ptr<CDrawObject>>& targetList)
{
    std::vector<NAMED_OBJECT> read;
    if (!ReadObjectList(file, window, false, nullptr, &read))
        return false;
    for (NAMED_OBJECT& entry : read)
        targetList.push_back(std::move(entry.object));
    return true;
}

void WriteObjectList(ZEL_FILE& file, const std::vector<const CDrawObject*>& objects)
{
    file.WriteInt(int32_t(objects.size()));
    for (const CDrawObject* object : objects) {
        file.WriteInt(object->GetType());
        object->Write(&file, nullptr);
    }
}
