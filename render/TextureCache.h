#pragma once
// The textures that OpenGL pictures have loaded, kept after their renderer is gone so that
// later pictures reuse them: each once, under its full path. Emptied when a project is
// opened, when the OpenGL settings change the largest texture size and when the texture
// definitions are saved (ClearRenderMeshes), so that new sizes are read.

#include "render/RenderTexture.h"

#include <memory>
#include <string>
#include <unordered_map>

class CTextureCache {
public:
    // The texture cached under the path, or null. A renderer shares what it takes, so
    // emptying the cache never pulls a texture from under a picture being made.
    std::shared_ptr<const RENDER_TEXTURE> Find(const std::string& path) const;
    // Keeps the texture under the path (a texture already there stays) and returns the cached one.
    std::shared_ptr<const RENDER_TEXTURE> Add(const std::string& path,
                                              std::shared_ptr<const RENDER_TEXTURE> texture);
    void Clear() { m_entries.clear(); }
    size_t Count() const { return m_entries.size(); }

private:
    std::unordered_map<std::string, std::shared_ptr<const RENDER_TEXTURE>> m_entries;
};

// The program's texture cache.
CTextureCache& TheTextureCache();
// Empties the program's texture cache.
void ClearRenderMeshes();
