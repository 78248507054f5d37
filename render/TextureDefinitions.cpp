/*
 * Reads and writes texture widths and descriptions as "description,width" values, and turns
 * texture names into paths. Both readers take the width through the same two helpers, but a bad
 * width falls back to 1 for the renderers, while the dialog's list skips the entry.
 */
#include "render/TextureDefinitions.h"

#include "geometry/Tolerance.h"
#include "model/PrivateProfileFile.h"
#include "platform/Cp1254.h"
#include "utilities/FileRoutines.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string TextureDefinitionsPath()
{
    return GetProgramFolder() + "/textures.ini";
}

bool IsPlainFileName(const std::string& name)
{
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
}

std::string TextureKeyPath(const std::string& name)
{
    return IsPlainFileName(name) ? GetProgramFolder() + "/TEXTURES/" + name : std::string();
}

std::string TextureFilePath(const std::string& name)
{
    // The key path keeps the name's case as given; the file path is that key resolved against the
    // files on disk.
    const std::string path = TextureKeyPath(name);
    return path.empty() ? path : ResolvePathNoCase(path);
}

namespace {

// The number after the first comma; false without a comma.
bool WidthAfterComma(const std::string& value, double& width)
{
    const size_t comma = value.find(',');
    if (comma == std::string::npos)
        return false;
    // Text that is no number reads as 0, which UsableWidth then refuses.
    width = std::atof(value.c_str() + comma + 1);
    return true;
}

// A width a texture can be drawn with: a number ("nan" and "inf" are none) above 1e-7 in
// magnitude and inside the model limit, so that the picture's height worked out from it
// stays a number.
bool UsableWidth(double width)
{
    return std::isfinite(width) && std::fabs(width) > 1e-7 && std::fabs(width) <= kModelCoordinateLimit;
}

} // namespace

TEXTURE_SIZE TextureSizeOfValue(const std::string& value)
{
    TEXTURE_SIZE size;
    double width = 1.0;
    if (WidthAfterComma(value, width) && UsableWidth(width))
        size.width = width;
    // "glass,10002.5" gives width 2.5 and see-through; exactly 10000 stays an opaque width of
    // 10000.
    if (size.width > kSeeThroughOffset) {
        size.width -= kSeeThroughOffset;
        size.seeThrough = true;
    }
    return size;
}

std::vector<TEXTURE_DEFINITION> ReadTextureDefinitions(const CPrivateProfileFile& file)
{
    std::vector<TEXTURE_DEFINITION> entries;
    for (const std::string& key : file.GetKeys(kTextureSection, kTextureKeyBuffer)) {
        // A key that truncation would change is longer than the limit, so it is skipped rather
        // than listed under a shortened name.
        if (Utf8Truncate(key, kTextureKeyMaxChars) != key)
            continue;
        const std::string value = file.GetString(kTextureSection, key, "");
        TEXTURE_DEFINITION entry;
        if (!WidthAfterComma(value, entry.width) || !UsableWidth(entry.width))
            continue;
        entry.key = key;
        // The comma is sure to be there, since WidthAfterComma has just found it.
        entry.description = value.substr(0, value.find(','));
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool WriteTextureDefinition(CPrivateProfileFile& file, const TEXTURE_DEFINITION& entry)
{
    char width[64];
    std::snprintf(width, sizeof width, "%f", entry.width);
    return file.WriteString(kTextureSection, entry.key, entry.description + "," + width);
}
