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

    // The cached texture, loading it on a miss. A picture that cannot be loaded (reported once)
    // stands as a transparent 1x1 texture, not cached, so whatever shows it goes on and draws nothing.
    Texture* load(const std::string& name);
    // Loads the picture and tells whether it is there: a change to a missing picture keeps the
    // one shown, where a node made from one shows the stand-in.
    bool canLoad(const std::string& name) { return load(name) != missingPicture_.get(); }
    // Decodes image bytes and keeps them under `key` (a URL, for example); replaces an older entry.
    Texture* loadFromMemory(const std::string& key, const void* data, std::size_t size);
    Texture* find(const std::string& name) const;
    void drop(const Texture* texture);
    void drop(const std::string& name);
    void dropAll();
    std::size_t size() const { return textures_.size(); }

  private:
    Texture* missingPicture();

    std::unordered_map<std::string, Retained<Texture>> textures_;
    Retained<Texture> missingPicture_;
};

}  // namespace engine
