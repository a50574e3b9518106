#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/base/AssetPaths.h"
#include "engine/base/Color.h"
#include "engine/base/ReleasePool.h"
#include "engine/scene/Animation.h"
#include "engine/scene/FontCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/TextureCache.h"

namespace engine::testing {

// The packages tools/setup installs for the app's two fonts (the collection's first face will do here).
inline constexpr const char* kCjkFontSource = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
inline constexpr const char* kLatinFontSource =
    "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf";

// A fresh asset folder per test, with the two fonts under the names the app uses and pictures
// the test draws itself; the shared caches start and end empty.
class TempAssets {
  public:
    explicit TempAssets(bool withLatinFont = true) {
        // mkdtemp, not the process id: a folder left by a killed run must not clash with a new one.
        std::string pattern = (std::filesystem::temp_directory_path() / "tolvar-scene-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, so it needs a writable buffer, and
        // `pattern` names the real folder only after this call.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temp folder for the assets");
        root_ = pattern;
        std::filesystem::create_directories(root_ / "img");
        std::filesystem::create_directories(root_ / "font");
        std::filesystem::create_symlink(kCjkFontSource, root_ / "font" / "Microsoft YaHei.ttf");
        if (withLatinFont) std::filesystem::create_symlink(kLatinFontSource, root_ / "font" / "Arial.ttf");
        previousRoot_ = assetRoot();
        setAssetRoot(root_.string());
        clearCaches();
    }
    ~TempAssets() {
        clearCaches();
        setAssetRoot(previousRoot_);
        // The error_code overload keeps a failed delete from throwing out of the destructor. Links
        // are removed without touching the fonts they point to.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // Writes img/<name> filled by `paint(x, y)`, with (0, 0) the top-left pixel.
    std::string writePicture(const std::string& name, int width, int height,
                             const std::function<Rgba(int, int)>& paint) const {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        auto* pixels = static_cast<Uint8*>(surface->pixels);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Rgba c = paint(x, y);
                // Rows are stepped by pitch because SDL may pad them. With a pitch of 12, pixel
                // (2, 1) starts at byte 12 + 8 = 20; RGBA32 fixes the byte order as red, green,
                // blue, alpha on every platform.
                Uint8* p = pixels + y * surface->pitch + x * 4;
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = c.a;
            }
        }
        const std::string file = "img/" + name;
        IMG_SavePNG(surface, resolveAssetPath(file).c_str());
        SDL_FreeSurface(surface);
        return file;
    }
    std::string writeSolidPicture(const std::string& name, int width, int height, Rgba color) const {
        return writePicture(name, width, height, [color](int, int) { return color; });
    }

  private:
    // Goes from users to what they use: the pool first, then animations, the frames they are made
    // of, and the textures those frames show.
    static void clearCaches() {
        ReleasePool::shared().drain();
        AnimationCache::shared().removeAllAnimations();
        FrameRegistry::shared().clear();
        TextureCache::shared().dropAll();
        FontCache::shared().clear();
    }

    std::filesystem::path root_;
    std::string previousRoot_;
};

}  // namespace engine::testing
