/*
 * Shares one texture per key and holds it until it is dropped or replaced. File pictures are kept
 * under their resolved path, decoded bytes under the key as given, so lookups by name try both
 * forms.
 */
#include "engine/scene/TextureCache.h"

#include <SDL2/SDL.h>

#include "engine/base/AssetPaths.h"

namespace engine {

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::load(const std::string& name) {
    const std::string path = resolveAssetPath(name);
    if (auto it = textures_.find(path); it != textures_.end()) return it->second.get();
    Texture* texture = Texture::createFromFile(path);
    // A failure leaves no entry, so the next load tries the file again.
    if (texture == nullptr) return missingPicture();
    textures_.emplace(path, texture);
    return texture;
}

Texture* TextureCache::missingPicture() {
    if (!missingPicture_) {
        SDL_Surface* clear = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
        if (clear != nullptr) SDL_FillRect(clear, nullptr, 0);
        missingPicture_ = Texture::createFromSurface(clear);
    }
    return missingPicture_.get();
}

Texture* TextureCache::loadFromMemory(const std::string& key, const void* data, std::size_t size) {
    Texture* texture = Texture::createFromMemory(data, size);
    // Bytes that do not decode leave an older entry under the key in place.
    if (texture != nullptr) textures_[key] = texture;
    return texture;
}

Texture* TextureCache::find(const std::string& name) const {
    auto it = textures_.find(resolveAssetPath(name));
    if (it == textures_.end()) it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::drop(const Texture* texture) {
    std::erase_if(textures_, [texture](const auto& entry) { return entry.second.get() == texture; });
}

void TextureCache::drop(const std::string& name) {
    // The raw key is tried only when no resolved path matched, so one call removes at most one
    // entry.
    if (textures_.erase(resolveAssetPath(name)) == 0) textures_.erase(name);
}

void TextureCache::dropAll() {
    textures_.clear();
}

}  // namespace engine
