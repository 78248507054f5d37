#pragma once
// The texture definitions: the surface textures are BMP files of the "TEXTURES" folder of the
// program folder, and "textures.ini" beside it gives each, under its file name, a
// description and the width in metres that one copy of the picture covers ("%s,%f"). A width
// above 10000 marks a see-through texture whose width is the rest.
//
// Names come from objects, settings and project files, so only a plain file name is taken;
// it is found in the folder in any case.

#include <string>
#include <vector>

class CPrivateProfileFile;

inline constexpr char kTextureSection[] = "Tessaro Texture Definitions";
// The value of a texture without a key.
inline constexpr char kTextureDefaultValue[] = "z,1";
// The key names the definitions dialog reads at most (bytes, terminators included).
inline constexpr size_t kTextureKeyBuffer = 52048;
// Keys longer than this are not listed by the dialog.
inline constexpr size_t kTextureKeyMaxChars = 14;
inline constexpr double kSeeThroughOffset = 10000.0;

// program folder + "/textures.ini".
std::string TextureDefinitionsPath();
// True for a name without a folder part that is not "." or "..".
bool IsPlainFileName(const std::string& name);
// The path a texture of that name is known by (program folder + "/TEXTURES/" + name as
// given); "" for a name that is not a plain file name.
std::string TextureKeyPath(const std::string& name);
// The existing file of that name in the folder, found in any case; "" when not plain.
std::string TextureFilePath(const std::string& name);

// The width a definition value gives the renderers: the number after the first comma, 1 when
// there is no comma or its magnitude is 1e-7 or less or beyond the model limit (1e9); above
// 10000 the texture is see-through and 10000 narrower.
struct TEXTURE_SIZE {
    double width = 1.0;
    bool seeThrough = false;
};
TEXTURE_SIZE TextureSizeOfValue(const std::string& value);

// One entry of the definitions dialog: the width as stored, see-through offset included.
struct TEXTURE_DEFINITION {
    std::string key;
    std::string description;
    double width = 1.0;
};
// The keys of up to 14 characters whose value holds a comma and a width above 1e-7 in
// magnitude and inside the model limit, in file order.
std::vector<TEXTURE_DEFINITION> ReadTextureDefinitions(const CPrivateProfileFile& file);
// The entry's value "%s,%f"; false when the file could not be written.
bool WriteTextureDefinition(CPrivateProfileFile& file, const TEXTURE_DEFINITION& entry);
