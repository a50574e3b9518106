#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Object.h"

struct SDL_Surface;

namespace engine {

// A decoded picture kept on the CPU side as 32-bit RGBA; renderers upload it once per id.
class Texture : public Object {
  public:
    using DestroyObserver = std::function<void(std::uint64_t id)>;

    // `path` is a full file path (see resolveAssetPath); null, reported once, when the file is missing
    // or unreadable.
    static Texture* createFromFile(const std::string& path);
    // Encoded image bytes (PNG, JPEG) as fetched from the network.
    static Texture* createFromMemory(const void* data, std::size_t size);
    // Takes ownership of `surface` and converts it to RGBA.
    static Texture* createFromSurface(SDL_Surface* surface);

    bool init(SDL_Surface* surface);
    ~Texture() override;

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint64_t id() const { return id_; }
    SDL_Surface* surface() const { return surface_; }
    // Every pixel has full alpha: drawn untinted-alpha, it covers what lies under it.
    bool isOpaque() const { return opaque_; }

    // Renderers drop their uploaded copy when the texture dies.
    static void addDestroyObserver(const void* owner, DestroyObserver observer);
    static void removeDestroyObserver(const void* owner);

  private:
    SDL_Surface* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::uint64_t id_ = 0;
    bool opaque_ = false;
};

}  // namespace engine
