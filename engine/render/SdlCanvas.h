#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/scene/Canvas.h"

namespace engine {

// A Canvas on an SDL renderer. Consecutive primitives with the same texture go out as one
// SDL_RenderGeometry call; tint and opacity travel in the vertex colours. Textures are uploaded
// once per Texture id and dropped when the Texture dies. Unscaled pictures are put on whole
// pixels, where filtering gives back their exact texels.
class SdlCanvas : public Canvas {
  public:
    explicit SdlCanvas(SDL_Renderer* renderer);
    ~SdlCanvas() override;
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    // World space is y-up; the output of `height` pixels is y-down.
    void beginFrame(int width, int height);
    void endFrame();

    void drawTexture(const TexturedQuad& quad, const Transform& toWorld, Rgba tint) override;
    void fillRect(const Rect& rect, const Transform& toWorld, Rgba color) override;
    void fillVerticalGradient(const Rect& rect, const Transform& toWorld, Rgba top, Rgba bottom) override;
    void drawSegment(Vec2 from, Vec2 to, float radius, const Transform& toWorld, Rgba color) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    Rect currentClip() const override;

    std::size_t uploadedTextureCount() const { return uploaded_.size(); }

  private:
    SDL_Texture* upload(const Texture& texture);
    void forget(std::uint64_t id);
    void useBatch(SDL_Texture* texture, SDL_BlendMode blend);
    void flush();
    void applyClip();
    SDL_FPoint toOutput(const Transform& toWorld, Vec2 local) const;
    void addQuad(const SDL_FPoint (&corners)[4], const SDL_Color (&colors)[4], const SDL_FPoint (&uv)[4]);

    SDL_Renderer* renderer_;
    int width_ = 0;
    int height_ = 0;
    std::unordered_map<std::uint64_t, SDL_Texture*> uploaded_;
    SDL_Texture* batchTexture_ = nullptr;
    SDL_BlendMode batchBlend_ = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Rect> clips_;
};

}  // namespace engine
