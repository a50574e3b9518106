/*
 * Decodes pictures from a file or from memory into one RGBA surface that the texture owns. Both
 * loaders end in createFromSurface, which runs init to convert the pixels, give out an id and scan
 * the alpha. The id links a texture to copies held elsewhere: the destructor passes it to the
 * registered observers before the pixels are freed.
 */
#include "engine/scene/Texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/MissingAsset.h"

namespace engine {
namespace {
struct ObserverEntry {
    const void* owner;
    Texture::DestroyObserver observer;
};

std::vector<ObserverEntry>& observers() {
    static std::vector<ObserverEntry> list;
    return list;
}

// Ids start at 1 and are not reused, unlike addresses, so a late lookup by id cannot hit a newer
// texture; 0 stays the mark of one not initialised.
std::uint64_t nextTextureId() {
    static std::uint64_t counter = 0;
    return ++counter;
}

void initImageLoaders() {
    static const bool done = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)done;
}

// RGBA32 keeps alpha in the fourth byte of each pixel, whatever the machine's byte order.
bool everyPixelOpaque(const SDL_Surface& rgba) {
    for (int y = 0; y < rgba.h; ++y) {
        // Rows are stepped by pitch because a surface may pad them; in a row 3 pixels wide the
        // alpha bytes sit at offsets 3, 7 and 11.
        const auto* row = static_cast<const std::uint8_t*>(rgba.pixels) + y * rgba.pitch;
        for (int x = 0; x < rgba.w; ++x)
            if (row[4 * x + 3] != 255) return false;
    }
    return true;
}
}  // namespace

Texture* Texture::createFromFile(const std::string& path) {
    initImageLoaders();
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (surface == nullptr) {
        reportMissingAsset(AssetKind::Picture, path, IMG_GetError());
        return nullptr;
    }
    return createFromSurface(surface);
}

Texture* Texture::createFromMemory(const void* data, std::size_t size) {
    // SDL takes the length as an int, so a larger size is refused before the cast.
    if (data == nullptr || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) return nullptr;
    initImageLoaders();
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    // The 1 makes SDL_image close the stream, on failure too.
    SDL_Surface* surface = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (surface == nullptr) {
        logLine("texture: cannot decode %zu bytes: %s", size, IMG_GetError());
        return nullptr;
    }
    return createFromSurface(surface);
}

Texture* Texture::createFromSurface(SDL_Surface* surface) {
    if (surface == nullptr) return nullptr;
    Texture* texture = createInitialized<Texture>(surface);
    // A failing init has not freed the surface, so it is released here exactly once.
    if (texture == nullptr) SDL_FreeSurface(surface);
    return texture;
}

bool Texture::init(SDL_Surface* surface) {
    if (surface->w <= 0 || surface->h <= 0) return false;
    SDL_Surface* rgba = surface;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        if (rgba == nullptr) return false;
        SDL_FreeSurface(surface);
    }
    surface_ = rgba;
    width_ = rgba->w;
    height_ = rgba->h;
    id_ = nextTextureId();
    opaque_ = everyPixelOpaque(*rgba);
    return true;
}

Texture::~Texture() {
    if (surface_ == nullptr) return;
    // Copy: an observer may unregister itself while being told.
    const std::vector<ObserverEntry> current = observers();
    for (const ObserverEntry& entry : current)
        entry.observer(id_);
    SDL_FreeSurface(surface_);
}

void Texture::addDestroyObserver(const void* owner, DestroyObserver observer) {
    observers().push_back({owner, std::move(observer)});
}

void Texture::removeDestroyObserver(const void* owner) {
    std::erase_if(observers(), [owner](const ObserverEntry& e) { return e.owner == owner; });
}

}  // namespace engine
