/*
 * Keeps loaded textures in one map shared by the whole program, where the first texture stored
 * under a path wins.
 */
#include "render/TextureCache.h"

std::shared_ptr<const RENDER_TEXTURE> CTextureCache::Find(const std::string& path) const
{
    const auto found = m_entries.find(path);
    return found == m_entries.end() ? nullptr : found->second;
}

std::shared_ptr<const RENDER_TEXTURE> CTextureCache::Add(const std::string& path,
                                                         std::shared_ptr<const RENDER_TEXTURE> texture)
{
    // Indexing creates a null entry for a new path; an entry still null takes the texture given.
    auto& entry = m_entries[path];
    if (!entry)
        entry = std::move(texture);
    return entry;
}

CTextureCache& TheTextureCache()
{
    static CTextureCache cache;
    return cache;
}

void ClearRenderMeshes()
{
    TheTextureCache().Clear();
}
