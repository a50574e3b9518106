#pragma once

#include <memory>

#include "engine/render/CpuCanvas.h"
#include "engine/render/RenderSurface.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Frames drawn by the CPU compositor. Off-screen the frame is only kept; in a window it is shown
// through one streaming texture, updated where the frame changed.
class CpuSurface final : public RenderSurface {
  public:
    // `threads` 0: one per usable processor, at most four.
    static std::unique_ptr<CpuSurface> createHeadless(const Size& size, int threads = 0);
    // Shown with SDL's software renderer, or with a GL one when `acceleratedPresent` (where GL
    // is hardware's, it costs the least). Null when no renderer can be made.
    static std::unique_ptr<CpuSurface> createWindowed(SDL_Window* window, bool acceleratedPresent);
    ~CpuSurface() override;

    void present(Scene& scene) override;
    void draw(Node& root) override;
    FrameImage readFrame() const override { return canvas_.readFrame(); }
    Rgba readPixel(int x, int y) const override { return canvas_.pixel(x, y); }
    // Straight from the frame when it is already in PNG's byte order.
    bool saveScreenshot(const std::string& path) const override;
    std::string description() const override;
    std::size_t uploadedTextureCount() const override { return canvas_.preparedTextureCount(); }

    // Redraws only where the scene's drawing changed (on by default); the pixels stay the same.
    void setDamageTracking(bool on) { canvas_.setDamageTracking(on); }
    // Brings the streaming ABGR8888 texture of the frame's size that shows this surface up to date:
    // only the rows that changed since the last copy (frames drawn in between for screenshots count).
    void copyChangedRows(SDL_Texture* texture);
    // The pixels the last draw changed.
    const PixelBox& lastChange() const { return lastChange_; }
    const CpuCanvas& canvas() const { return canvas_; }

  private:
    explicit CpuSurface(int threads);
    bool followWindowSize();

    CpuCanvas canvas_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool ownsRenderer_ = false;
    SDL_Texture* stream_ = nullptr;
    PixelBox lastChange_;
    PixelBox notCopied_;
};

}  // namespace engine
