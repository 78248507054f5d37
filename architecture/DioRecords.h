#pragma once
// The small records of a door/window type: a named parameter, a material, and a value that
// is a constant or a parameter (panel angles, offsets and thicknesses).

#include <cstdint>
#include <memory>
#include <string>

class ZEL_FILE;
class CDoorWindowType;

class CDioParameter {
public:
    static constexpr size_t kNameSize = 256;

    std::string name;
    double value = 0.0;
    int32_t id = 0;
    uint8_t flagA = 1;   // set for new parameters; kept as it is
    uint8_t flagB = 0;   // 1 marks a parameter that opens the leaves (an opening angle)

    // Id, value, flag A, flag B, name. False (stream damaged) on damaged data.
    bool Read(ZEL_FILE& file);
    void Write(ZEL_FILE& file) const;
    std::unique_ptr<CDioParameter> Clone() const { return std::make_unique<CDioParameter>(*this); }
};

class CDioMaterial {
public:
    static constexpr size_t kNameSize = 64;

    std::string name;
    std::string texture;   // "" = none
    int32_t id = 0;
    int32_t colour = 1;    // colour index of the faces and lines
    uint8_t materialFlag = 0;

    CDioMaterial() = default;
    CDioMaterial(std::string materialName, int32_t colourIndex, std::string textureName)
        : name(std::move(materialName)), texture(std::move(textureName)), colour(colourIndex)
    {
    }
    // Id, name, colour, texture, flag. False (stream damaged) on damaged data.
    bool Read(ZEL_FILE& file);
    void Write(ZEL_FILE& file) const;
    std::unique_ptr<CDioMaterial> Clone() const { return std::make_unique<CDioMaterial>(*this); }
};

class CDioValue {
public:
    enum : int32_t { MODE_CONSTANT = 0, MODE_PARAMETER = 1 };

    int32_t mode = MODE_CONSTANT;
    int32_t parameterId = 0;
    double constant = 0.0;
    double factor = 1.0;
    const CDoorWindowType* owner = nullptr;   // not stored

    CDioValue() = default;
    explicit CDioValue(const CDoorWindowType* type) : owner(type) {}

    bool Read(ZEL_FILE& file, const CDoorWindowType* type);
    void Write(ZEL_FILE& file) const;
    std::unique_ptr<CDioValue> Clone(const CDoorWindowType* type) const;
    // constant x factor; the parameter's value x factor (0 when the type has no such
    // parameter); 1 for an unknown mode.
    double Evaluate() const;
};
