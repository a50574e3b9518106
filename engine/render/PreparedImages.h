#pragma once

#include <pixman.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {

class Texture;

// Which picture, cut how, tinted how and drawn at what size.
struct PreparedImageKey {
    std::uint64_t textureId = 0;
    float sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
    // The output size in pixels; 0 x 0 keeps the source's own pixels (for drawing through a transform).
    int width = 0, height = 0;
    std::uint32_t tint = 0xffffff;  // 0xRRGGBB
    bool flipX = false, flipY = false;
    bool operator==(const PreparedImageKey&) const = default;
};

// A picture ready to be blended as it is: premultiplied pixel words, tinted, scaled and flipped. A
// stretched piece of one colour (the middle of most nine-slice pictures) keeps no pixels: its image
// is that colour.
struct PreparedImage {
    std::uint64_t serial = 0;  // never reused, so a frame can tell two images apart after one is gone
    std::uint64_t textureId = 0;
    int width = 0, height = 0;
    bool opaque = false;
    std::uint64_t lastUsedFrame = 0;
    std::vector<std::uint32_t> pixels;
    pixman_image_t* image = nullptr;
};

// Makes a pixman image safe to read from several threads at once: pixman settles an image's
// derived state on first use, so this uses it once on the calling thread.
void settleForThreads(pixman_image_t* image);

// The images the CPU canvas blends, made on first use and kept while they are drawn: most frames
// draw what the last one drew, so most draws are plain blends. An image goes when its texture dies,
// when it has not been drawn for a while, or when the cache holds too much.
class PreparedImages {
  public:
    PreparedImages();
    ~PreparedImages();
    PreparedImages(const PreparedImages&) = delete;
    PreparedImages& operator=(const PreparedImages&) = delete;

    // Null when the key asks for nothing drawable.
    const PreparedImage* get(const Texture& texture, const PreparedImageKey& key);
    // A solid colour (a premultiplied pixel word) as a source or mask, shared and settled.
    pixman_image_t* solid(std::uint32_t premultiplied);
    // Ends a frame: drops what was not drawn for long, or least recently drawn above the budget.
    void endFrame();

    std::size_t textureCount() const;
    std::size_t imageCount() const { return images_.size(); }
    std::size_t bytes() const { return bytes_; }
    void setBudget(std::size_t bytes) { budget_ = bytes; }

  private:
    struct KeyHash {
        std::size_t operator()(const PreparedImageKey& key) const;
    };
    const PreparedImage* keep(const PreparedImageKey& key, std::unique_ptr<PreparedImage> prepared,
                              std::optional<std::uint32_t> solidColor);
    void forget(std::uint64_t textureId);
    void drop(std::unordered_map<PreparedImageKey, std::unique_ptr<PreparedImage>, KeyHash>::iterator it);

    std::unordered_map<PreparedImageKey, std::unique_ptr<PreparedImage>, KeyHash> images_;
    std::unordered_map<std::uint32_t, pixman_image_t*> solids_;
    std::uint64_t frame_ = 1;
    std::uint64_t nextSerial_ = 1;
    std::size_t bytes_ = 0;
    std::size_t budget_ = 24u << 20;
};

}  // namespace engine
