/*
 * Opens fonts through SDL_ttf on demand and shares the handles. The first request with a positive
 * size starts the library; the cache owns what it opened until clear() or its destructor closes
 * it.
 */
#include "engine/scene/FontCache.h"

#include <SDL2/SDL_ttf.h>

#include "engine/base/AssetPaths.h"
#include "engine/base/Log.h"
#include "engine/base/MissingAsset.h"

namespace engine {
namespace {
bool ensureTtf() {
    // The result is kept, so a failed start is not tried again.
    static const bool ready = [] {
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            logLine("font: TTF_Init failed: %s", TTF_GetError());
            return false;
        }
        return true;
    }();
    return ready;
}
}  // namespace

FontCache& FontCache::shared() {
    static FontCache cache;
    return cache;
}

FontCache::~FontCache() {
    clear();
}

TTF_Font* FontCache::get(const std::string& file, int pixelSize) {
    if (pixelSize <= 0 || !ensureTtf()) return nullptr;
    const std::string path = resolveAssetPath(file);
    const auto key = std::make_pair(path, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (font == nullptr) {
        reportMissingAsset(AssetKind::Font, path, TTF_GetError());
        return nullptr;
    }
    // Only successes are stored, so a font that failed is tried again on the next request.
    fonts_.emplace(key, font);
    return font;
}

void FontCache::clear() {
    // Fonts must not be closed once SDL_ttf has shut down; the pointers are then just dropped.
    if (TTF_WasInit() != 0) {
        for (auto& entry : fonts_)
            TTF_CloseFont(entry.second);
    }
    fonts_.clear();
}

}  // namespace engine
