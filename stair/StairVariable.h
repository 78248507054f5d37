#pragma once
// A named parameter of a stair template (a width, a rise, an angle), which expressions use
// by name and the stair editor lists with its description. Found by name, first match.

#include <memory>
#include <string>

class CStairDefinition;
class USTAIR_FILE;
class ZEL_FILE;

class CStairVariable {
public:
    static constexpr size_t kDescriptionChars = 255;

    CStairVariable(CStairDefinition& owner, std::string name, std::string description, double value);

    // "NAME" (cleaned), "DEFINITION" (raw: blanks and quotes kept), "DEFAULT".
    static std::unique_ptr<CStairVariable> ReadText(CStairDefinition& owner, USTAIR_FILE& reader);
    void WriteText(std::string& out) const;
    // Name, description (bounded strings) and value; none when the stream failed.
    static std::unique_ptr<CStairVariable> ReadBinary(CStairDefinition& owner, ZEL_FILE& file);
    void WriteBinary(ZEL_FILE& file) const;
    std::unique_ptr<CStairVariable> Copy(CStairDefinition& target) const;

    const std::string& GetName() const { return m_name; }
    const std::string& GetDescription() const { return m_description; }
    // The value; a value within 3.61e-5 of 360 reads as 359.99, so that a full turn given as
    // 360 does not close onto its start.
    double Value() const;
    double GetStoredValue() const { return m_value; }
    void SetValue(double value) { m_value = value; }

private:
    std::string m_name;
    std::string m_description;
    CStairDefinition* m_owner;
    double m_value;
};
