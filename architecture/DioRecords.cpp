/*
 * Reads, writes and evaluates the small records of a door/window type. Each Read takes the fields
 * in the order its Write puts them out and stops at the first one that fails, so a record whose
 * Read gave false may be half filled. A value keeps a bare pointer to its type and looks the
 * parameter up there on every Evaluate.
 */
#include "architecture/DioRecords.h"

#include "architecture/DoorWindowType.h"
#include "model/ZelFile.h"

bool CDioParameter::Read(ZEL_FILE& file)
{
    return file.ReadInt(id) && file.ReadDouble(value) && file.ReadByte(flagA) && file.ReadByte(flagB) &&
           file.ReadString(name, kNameSize);
}

void CDioParameter::Write(ZEL_FILE& file) const
{
    file.WriteInt(id);
    file.WriteDouble(value);
    file.WriteByte(flagA);
    file.WriteByte(flagB);
    file.WriteString(name, kNameSize);
}

bool CDioMaterial::Read(ZEL_FILE& file)
{
    return file.ReadInt(id) && file.ReadString(name, kNameSize) && file.ReadInt(colour) &&
           file.ReadString(texture, kNameSize) && file.ReadByte(materialFlag);
}

void CDioMaterial::Write(ZEL_FILE& file) const
{
    file.WriteInt(id);
    file.WriteString(name, kNameSize);
    file.WriteInt(colour);
    file.WriteString(texture, kNameSize);
    file.WriteByte(materialFlag);
}

bool CDioValue::Read(ZEL_FILE& file, const CDoorWindowType* type)
{
    // The stream holds no owner; with a null one, a value in parameter mode evaluates to 0.
    owner = type;
    return file.ReadInt(mode) && file.ReadInt(parameterId) && file.ReadDouble(constant) &&
           file.ReadDouble(factor);
}

void CDioValue::Write(ZEL_FILE& file) const
{
    file.WriteInt(mode);
    file.WriteInt(parameterId);
    file.WriteDouble(constant);
    file.WriteDouble(factor);
}

std::unique_ptr<CDioValue> CDioValue::Clone(const CDoorWindowType* type) const
{
    auto copy = std::make_unique<CDioValue>(*this);
    copy->owner = type;
    return copy;
}

double CDioValue::Evaluate() const
{
    if (mode == MODE_CONSTANT)
        return constant * factor;
    if (mode == MODE_PARAMETER) {
        // A parameter value of 90 with factor 0.5 gives 45.
        const CDioParameter* parameter = owner ? owner->FindParameter(parameterId) : nullptr;
        return parameter ? parameter->value * factor : 0.0;
    }
    return 1.0;
}
