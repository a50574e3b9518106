#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/base/Retained.h"
#include "engine/scene/Texture.h"

namespace engine {

// Textures shared by name; a name is a content file ("img/x.png") resolved against the asset root.
class TextureCache {
  public:
    static TextureCache& shared();

    // The cached texture, loading it on a miss; null when the picture cannot be loaded.
    Texture* load(const std::string& name);
    // Decodes image bytes and keeps them under `key` (a URL, for example); replaces an older entry.
    Texture* loadFromMemory(const std::string& key, const void* data, std::size_t size);
    Texture* find(const std::string& name) const;
    void drop(const Texture* texture);
    void drop(const std::string& name);
    void dropAll();
    std::size_t size() const { return textures_.size(); }

  private:
    std::unordered_map<std::string, Retained<Texture>> textures_;
};

}  // namespace engine
