/*
 * Moves a named stair parameter between template text, binary stream and memory. Both readers
 * gather the fields in the order the writers put them out and construct the variable last. The
 * stored number is kept as given; only Value adjusts it near a full turn.
 */
#include "stair/StairVariable.h"

#include "model/ZelFile.h"
#include "stair/StairText.h"
#include "stair/UstairFile.h"

#include <cmath>

CStairVariable::CStairVariable(CStairDefinition& owner, std::string name, std::string description,
                               double value)
    : m_name(std::move(name)), m_description(std::move(description)), m_owner(&owner), m_value(value)
{
}

std::unique_ptr<CStairVariable> CStairVariable::ReadText(CStairDefinition& owner, USTAIR_FILE& reader)
{
    std::string name, description;
    double value = 0.0;
    reader.ReadString("NAME", name, true, USTAIR_FILE::kNameChars);
    reader.ReadString("DEFINITION", description, false, kDescriptionChars);
    reader.ReadDouble("DEFAULT", value);
    return std::make_unique<CStairVariable>(owner, std::move(name), std::move(description), value);
}

void CStairVariable::WriteText(std::string& out) const
{
    out += "@VARIABLE\n";
    out += "NAME=" + m_name + "\n";
    out += "DEFINITION=" + m_description + "\n";
    // Writes the stored number rather than Value(), so a 360 in a template is still 360 after
    // saving.
    out += "DEFAULT=" + FormatTemplateNumber(m_value) + "\n";
}

std::unique_ptr<CStairVariable> CStairVariable::ReadBinary(CStairDefinition& owner, ZEL_FILE& file)
{
    std::string name, description;
    double value = 0.0;
    // These bounds have to match those in WriteBinary, or the fields after a string would be read
    // from the wrong place.
    if (!file.ReadString(name, USTAIR_FILE::kNameChars + 1) ||
        !file.ReadString(description, kDescriptionChars + 1) || !file.ReadDouble(value))
        return nullptr;
    return std::make_unique<CStairVariable>(owner, std::move(name), std::move(description), value);
}

void CStairVariable::WriteBinary(ZEL_FILE& file) const
{
    file.WriteString(m_name, USTAIR_FILE::kNameChars + 1);
    file.WriteString(m_description, kDescriptionChars + 1);
    file.WriteDouble(m_value);
}

std::unique_ptr<CStairVariable> CStairVariable::Copy(CStairDefinition& target) const
{
    return std::make_unique<CStairVariable>(target, m_name, m_description, m_value);
}

double CStairVariable::Value() const
{
    // 360.00001 reads as 359.99, while 359.9999 is 0.0001 away and passes unchanged, as do -360
    // and 720.
    return std::fabs(m_value - 360.0) <= 3.61e-5 ? 359.99 : m_value;
}
