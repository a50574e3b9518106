#pragma once

#include <pixman.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/BandWorkers.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameImage.h"
#include "engine/render/PixelBox.h"
#include "engine/render/PreparedImages.h"
#include "engine/scene/Canvas.h"

namespace engine {

// A Canvas that composites on the CPU with pixman. Drawing a frame records it; endFrame() then
// draws the recording in horizontal bands on a few threads. Pictures are blended from prepared
// copies already tinted and scaled to the size they are drawn at, placed on whole pixels. With damage
// tracking on, only the box where this frame's recording differs from the last one's is redrawn;
// the pixels are the same as a full redraw's, and the same whatever the number of threads.
class CpuCanvas : public Canvas {
  public:
    // `threads` 0: one per usable processor, at most four.
    explicit CpuCanvas(int threads = 0);
    ~CpuCanvas() override;
    CpuCanvas(const CpuCanvas&) = delete;
    CpuCanvas& operator=(const CpuCanvas&) = delete;

    // World space is y-up; the output of `height` rows is y-down. Every frame starts as `clear`.
    void beginFrame(int width, int height, Rgba clear);
    // Draws the frame; returns the box of pixels that may have changed since the last frame.
    PixelBox endFrame();
    void setDamageTracking(bool on) { damageTracking_ = on; }

    void drawTexture(const TexturedQuad& quad, const Transform& toWorld, Rgba tint) override;
    void fillRect(const Rect& rect, const Transform& toWorld, Rgba color) override;
    void fillVerticalGradient(const Rect& rect, const Transform& toWorld, Rgba top, Rgba bottom) override;
    void drawSegment(Vec2 from, Vec2 to, float radius, const Transform& toWorld, Rgba color) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    Rect currentClip() const override;

    int width() const { return width_; }
    int height() const { return height_; }
    int threads() const { return workers_.threads(); }
    // Premultiplied pixel words (PixelWord.h), `width` pixels a row.
    const std::uint32_t* pixels() const { return pixels_.data(); }
    FrameImage readFrame() const;
    // Every pixel has full alpha (the frame started from an opaque colour).
    bool isOpaque() const { return opaque_; }
    Rgba pixel(int x, int y) const;
    std::size_t preparedTextureCount() const { return images_.textureCount(); }
    const PreparedImages& preparedImages() const { return images_; }

  private:
    DrawCommand::Point toOutput(const Transform& toWorld, Vec2 local) const;
    PixelBox clip() const { return clipBoxes_.back(); }
    void drawTransformed(const TexturedQuad& quad, const Transform& toWorld, Rgba tint);
    void resize(int width, int height);

    BandWorkers workers_;
    PreparedImages images_;
    std::vector<ReplayScratch> scratch_;
    std::vector<pixman_image_t*> targets_;  // one view of the frame per thread
    std::vector<std::uint32_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    DrawList recording_;
    DrawList shown_;
    bool damageTracking_ = false;
    bool opaque_ = true;
    std::vector<Rect> clips_;
    std::vector<PixelBox> clipBoxes_;
};

}  // namespace engine
