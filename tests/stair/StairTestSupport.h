#pragma once
// Helpers of the stair tests: definitions read from template text in memory, the boxes shown
// meanwhile, and the binary form as bytes.

#include "model/ZelFile.h"
#include "platform/ScriptedModalDriver.h"
#include "stair/StairDefinition.h"
#include "stair/UstairFile.h"
#include "support/TestEnvironment.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

inline constexpr char kStairTestHeader[] = "STAIR TEST";

// The texts of the boxes the driver showed.
inline std::vector<std::string> BoxTexts(const CScriptedModalDriver& driver)
{
    std::vector<std::string> texts;
    for (const auto& box : driver.Boxes())
        texts.push_back(box.text);
    return texts;
}

// A definition read from the template text, with the boxes shown while reading.
struct READ_TEMPLATE {
    std::unique_ptr<CStairDefinition> definition = std::make_unique<CStairDefinition>();
    std::vector<std::string> boxes;
};

inline READ_TEMPLATE ReadTemplateText(const std::string& text)
{
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    READ_TEMPLATE result;
    USTAIR_FILE reader(text);
    result.definition->ReadText(reader);
    result.boxes = BoxTexts(driver);
    return result;
}

// The bytes WriteBinary produces (after the stream's header).
inline std::vector<uint8_t> BinaryBytes(const CStairDefinition& definition)
{
    static CTempDir dir;   // one folder for the whole run: damaged-input loops write many
    const std::string path = dir.File("stair.bin");
    {
        ZEL_FILE file(path, ZEL_FILE::MODE_WRITE, kStairTestHeader, false);
        definition.WriteBinary(file);
        file.Close();
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return std::vector<uint8_t>(all.begin() + sizeof kStairTestHeader, all.end());
}

// A read stream over the bytes (the header put in front).
inline std::unique_ptr<ZEL_FILE> BinaryReader(const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> bytes(kStairTestHeader, kStairTestHeader + sizeof kStairTestHeader);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return std::make_unique<ZEL_FILE>(std::move(bytes), kStairTestHeader);
}
