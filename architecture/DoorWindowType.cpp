/*
 * Reads a door or window type from a stream, writes it back in the same field order, and copies,
 * edits and searches it. Load and ReadFromStream both go through ReadBody, which empties the
 * object, fills it field by field and either keeps the whole body or empties it again. Save wraps
 * Write in the same way. Reading sets the placed size to the design size, so every scale is 1
 * until a build at another size. Changes made through SetDesignSize and AddElement only mark the
 * type; the generated geometry follows at the next Build.
 */
#include "architecture/DoorWindowType.h"

#include "geometry/Tolerance.h"
#include "model/ZelFile.h"
#include "platform/Cp1254.h"

#include <cstring>

namespace {

// Smallest records, for bounding counts by the bytes left.
constexpr size_t kMinParameterBytes = 4 + 8 + 1 + 1 + 5;
constexpr size_t kMinMaterialBytes = 4 + 5 + 4 + 5 + 1;
constexpr size_t kMinElementBytes = 4 + 5 + 4 + 4 + 4 + 4 + 4 + 4 + 4;

// A count from the file that its records, each at least minBytes long, could fill.
bool ReadCount(ZEL_FILE& file, int32_t& count, size_t minBytes)
{
    // Dividing the bytes left, rather than multiplying the count, cannot overflow. With 100 bytes
    // left and records of at least 37 bytes, 100 / 37 = 2, so a count of 3 is refused before any
    // record is read.
    if (!file.ReadInt(count))
        return false;
    if (count < 0 || size_t(count) > file.BytesLeft() / minBytes) {
        file.SetDamaged();
        return false;
    }
    return true;
}

// For example, a width designed as 80 and placed as 100 gives 1.25. Negative design sizes also
// fall under the limit and give 1.
double Ratio(double placed, double design)
{
    return design <= kEps ? 1.0 : placed / design;
}

} // namespace

CDoorWindowType::CDoorWindowType() = default;

CDoorWindowType::~CDoorWindowType() = default;

// Never returns null, so callers have to test IsLoadFailed() rather than the pointer.
std::unique_ptr<CDoorWindowType> CDoorWindowType::Load(const std::string& path)
{
    auto type = std::make_unique<CDoorWindowType>();
    ZEL_FILE file(path, ZEL_FILE::MODE_READ, kHeader, true);
    if (file.GetError() != ZEL_FILE::ERR_NONE) {
        type->m_loadFailed = true;
        return type;
    }
    if (!type->ReadBody(file)) {
        file.ReportUnreadable();
        // Set after ReadBody, because ReadBody clears the flag when it starts.
        type->m_loadFailed = true;
    }
    file.Close();
    return type;
}

// Does not close or report on the stream, which belongs to the caller; after success the caller
// can go on reading behind the body.
std::unique_ptr<CDoorWindowType> CDoorWindowType::ReadFromStream(ZEL_FILE& file)
{
    auto type = std::make_unique<CDoorWindowType>();
    if (!type->ReadBody(file))
        return nullptr;
    return type;
}

bool CDoorWindowType::ReadBody(ZEL_FILE& file)
{
    Free();
    m_loadFailed = false;
    // From here on each step is guarded by ok, so the first failure skips all later reads. The
    // order of the reads is the file format: depth comes before width and height, and Write has to
    // match it field for field.
    bool ok = file.ReadCoordinate(m_designDepth) && file.ReadCoordinate(m_designWidth) &&
              file.ReadCoordinate(m_designHeight);
    for (int32_t& v : m_reserved.valuesA)
        ok = ok && file.ReadInt(v);
    ok = ok && file.ReadDouble(m_reserved.doubleA);
    for (int32_t& v : m_reserved.valuesB)
        ok = ok && file.ReadInt(v);
    ok = ok && file.ReadInt(m_reserved.valueC) && file.ReadByte(m_sectionIn3D);
    for (uint8_t& b : m_reserved.bytes)
        ok = ok && file.ReadByte(b);
    ok = ok && file.ReadDouble(m_reserved.doubleB) && file.ReadByte(m_plasterReturns) &&
         file.ReadInt(m_reserved.valueD);

    // The description's length is stored twice: before its record and in it.
    int32_t length = 0;
    uint8_t flag = 0;
    ok = ok && file.ReadInt(length) && file.ReadByte(flag);
    if (ok && flag == 0) {
        int32_t recordLength = 0;
        // The record is one byte longer than the text: a stored length of 3 needs a record length
        // of 4. As length is not negative, a matching recordLength is at least 1, which makes the
        // cast to size_t below valid. The check against the bytes left comes before the buffer is
        // allocated.
        ok = file.ReadInt(recordLength);
        // The sum in 64 bits: a length of INT_MAX must not overflow into a match.
        if (ok && (length < 0 || int64_t(recordLength) != int64_t(length) + 1 ||
                   size_t(recordLength) > file.BytesLeft())) {
            file.SetDamaged();
            ok = false;
        }
        if (ok) {
            std::string bytes(size_t(recordLength), '\0');
            ok = file.ReadRaw(bytes.data(), bytes.size());
            // Cuts the text at its first zero byte; strnlen stays inside the buffer even if the
            // record has none.
            bytes.resize(strnlen(bytes.data(), bytes.size()));
            m_description = Cp1254ToUtf8(bytes);
        }
    } else if (ok && flag != 1) {   // 1: a null text, read as ""
        file.SetDamaged();
        ok = false;
    }

    int32_t count = 0;
    ok = ok && ReadCount(file, count, kMinParameterBytes);
    for (int32_t i = 0; ok && i < count; ++i) {
        auto parameter = std::make_unique<CDioParameter>();
        // A parameter that failed halfway is still appended, but the failure branch at the end
        // frees it with the rest. Materials work the same way.
        ok = parameter->Read(file);
        m_parameters.push_back(std::move(parameter));
    }
    ok = ok && ReadCount(file, count, kMinMaterialBytes);
    for (int32_t i = 0; ok && i < count; ++i) {
        auto material = std::make_unique<CDioMaterial>();
        ok = material->Read(file);
        m_materials.push_back(std::move(material));
    }
    ok = ok && ReadCount(file, count, kMinElementBytes);
    for (int32_t i = 0; ok && i < count; ++i) {
        // The kind stands in front of the element's own data and is read here, because
        // CDioElement::Read needs it to choose what to read. This type is passed along as the
        // owner.
        int32_t kind = 0;
        ok = file.ReadInt(kind);
        auto element = ok ? CDioElement::Read(file, kind, this) : nullptr;
        ok = element != nullptr;
        // Unlike the records above, a failed element is null, and the loops over m_elements
        // dereference without a check, so it must not get in.
        if (ok)
            m_elements.push_back(std::move(element));
    }
    // An error recorded by the stream rejects the body even if each read returned true. The
    // reverse case, a null element without a stream error, is turned into damage so that the
    // caller sees the failure on the stream too.
    if (!ok || file.GetError() != ZEL_FILE::ERR_NONE) {
        if (file.GetError() == ZEL_FILE::ERR_NONE)
            file.SetDamaged();
        Free();
        return false;
    }
    // Placed equals design until Build is given a size. ResetGenerated must then mark the type:
    // Build compares depths, and a first build at the design depth would otherwise find no
    // difference and generate nothing.
    m_placedWidth = m_designWidth;
    m_placedHeight = m_designHeight;
    m_placedDepth = m_designDepth;
    ResetGenerated();
    return true;
}

void CDoorWindowType::Write(ZEL_FILE& file) const
{
    file.WriteDouble(m_designDepth);
    file.WriteDouble(m_designWidth);
    file.WriteDouble(m_designHeight);
    for (int32_t v : m_reserved.valuesA)
        file.WriteInt(v);
    file.WriteDouble(m_reserved.doubleA);
    for (int32_t v : m_reserved.valuesB)
        file.WriteInt(v);
    file.WriteInt(m_reserved.valueC);
    file.WriteByte(m_sectionIn3D);
    for (uint8_t b : m_reserved.bytes)
        file.WriteByte(b);
    file.WriteDouble(m_reserved.doubleB);
    file.WriteByte(m_plasterReturns);
    file.WriteInt(m_reserved.valueD);
    // The stored length counts the bytes of the file's code page.
    const std::string bytes = Utf8ToCp1254(m_description);
    file.WriteInt(static_cast<int32_t>(strnlen(bytes.data(), bytes.size())));
    file.WriteString(m_description);
    file.WriteInt(static_cast<int32_t>(m_parameters.size()));
    for (const auto& parameter : m_parameters)
        parameter->Write(file);
    file.WriteInt(static_cast<int32_t>(m_materials.size()));
    for (const auto& material : m_materials)
        material->Write(file);
    file.WriteInt(static_cast<int32_t>(m_elements.size()));
    for (const auto& element : m_elements)
        element->Write(file);
}

bool CDoorWindowType::Save(const std::string& path) const
{
    ZEL_FILE file(path, ZEL_FILE::MODE_WRITE, kHeader, false);
    if (file.GetError() != ZEL_FILE::ERR_NONE)
        return false;
    // Write signals a short write by throwing the stream itself. That is the local object here, so
    // the caught pointer must not be deleted.
    try {
        Write(file);
    } catch (ZEL_FILE*) {
        file.Close();
        return false;
    }
    // The result of Close decides as well: written data counts as saved only if closing succeeds.
    return file.Close();
}

// Colour, texture, generation state and the load-failed mark are left at their defaults, and a new
// type starts out marked for regeneration.
std::unique_ptr<CDoorWindowType> CDoorWindowType::Copy() const
{
    auto copy = std::make_unique<CDoorWindowType>();
    copy->m_designDepth = m_designDepth;
    copy->m_designWidth = m_designWidth;
    copy->m_designHeight = m_designHeight;
    copy->m_placedDepth = m_placedDepth;
    copy->m_placedWidth = m_placedWidth;
    copy->m_placedHeight = m_placedHeight;
    copy->m_sectionIn3D = m_sectionIn3D;
    copy->m_reserved = m_reserved;
    copy->m_plasterReturns = m_plasterReturns;
    copy->m_description = m_description;
    for (const auto& parameter : m_parameters)
        copy->m_parameters.push_back(parameter->Clone());
    for (const auto& material : m_materials)
        copy->m_materials.push_back(material->Clone());
    // Each element is cloned with the copy as owner; with this type as owner it would refer back
    // to the original, which may be freed first.
    for (const auto& element : m_elements)
        copy->m_elements.push_back(element->Clone(copy.get()));
    return copy;
}

// Leaves the load-failed and regenerate marks, the colour, the texture and the generation state
// alone; ReadBody sets these itself on success.
void CDoorWindowType::Free()
{
    m_parameters.clear();
    m_materials.clear();
    m_elements.clear();
    FreeGeometry();
    // Swapping with an empty vector gives the memory back, while clear() would keep the capacity.
    std::vector<TAGGED_SEGMENT2D>().swap(m_planLines);
    m_description.clear();
    m_reserved = RESERVED();
    m_designDepth = m_designWidth = m_designHeight = 0.0;
    m_placedDepth = m_placedWidth = m_placedHeight = 0.0;
    m_sectionIn3D = 0;
    m_plasterReturns = 0;
}

// Returns the style and state to the values a new type has and marks it, since the geometry is
// gone.
void CDoorWindowType::ResetGenerated()
{
    FreeGeometry();
    m_planLines.clear();
    m_colour = 1;
    m_texture.clear();
    m_state = GENERATION_STATE();
    m_regenerate = true;
}

void CDoorWindowType::SetDesignSize(double width, double height, double depth)
{
    m_designWidth = m_placedWidth = width;
    m_designHeight = m_placedHeight = height;
    m_designDepth = m_placedDepth = depth;
    // The mark is needed because the placed depth has just been set to the new one, so Build could
    // not notice the change by comparing. Old geometry stays readable until then.
    m_regenerate = true;
}

CDioElement* CDoorWindowType::AddElement(std::unique_ptr<CDioElement> element)
{
    // Null is refused here, which keeps the list free of null entries.
    if (!element)
        return nullptr;
    // An element made for another type is cloned into this one.
    if (element->GetOwner() != this)
        element = element->Clone(this);
    // The returned pointer stays owned by the list and survives its growth, because only the
    // unique_ptrs move. After a clone it differs from the pointer passed in, whose object is
    // already destroyed.
    m_elements.push_back(std::move(element));
    m_regenerate = true;
    return m_elements.back().get();
}

double CDoorWindowType::GetScaleX() const { return Ratio(m_placedWidth, m_designWidth); }
// The y axis runs along the depth and z along the height.
double CDoorWindowType::GetScaleY() const { return Ratio(m_placedDepth, m_designDepth); }
double CDoorWindowType::GetScaleZ() const { return Ratio(m_placedHeight, m_designHeight); }

// With duplicate ids the first in file order wins; the result is owned by this type and null when
// nothing matches.
CDioParameter* CDoorWindowType::FindParameter(int32_t id) const
{
    for (const auto& parameter : m_parameters)
        if (parameter->id == id)
            return parameter.get();
    return nullptr;
}

CDioParameter* CDoorWindowType::FindParameterByName(const std::string& name) const
{
    for (const auto& parameter : m_parameters)
        if (parameter->name == name)
            return parameter.get();
    return nullptr;
}

CDioElement* CDoorWindowType::FindElement(int32_t id) const
{
    for (const auto& element : m_elements)
        if (element->GetElementId() == id)
            return element.get();
    return nullptr;
}

const CDioMaterial* CDoorWindowType::FindMaterial(int32_t id, bool useDefault) const
{
    for (const auto& material : m_materials)
        if (material->id == id)
            return material.get();
    // Points to a member, so it is valid as long as this type and must not be freed.
    return useDefault ? &m_defaultMaterial : nullptr;
}
