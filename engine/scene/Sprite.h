#pragma once

#include <string>

#include "engine/base/Retained.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

// A picture, or a rectangle of one. Its content size is the picture's (or the rectangle's) size;
// setColor tints it and setOpacity fades it.
class Sprite : public Node {
  public:
    // A content file ("img/x.png"); null when the picture cannot be loaded.
    static Sprite* create(const std::string& file);
    static Sprite* createFromTexture(Texture* texture);
    static Sprite* createFromTexture(Texture* texture, const Rect& rect);
    static Sprite* createFromFrame(SpriteFrame* frame);
    static Sprite* createFromFrame(const std::string& name);
    using Node::init;
    bool init(Texture* texture, const Rect& rect);

    // Shows the whole of another texture and takes its size.
    void setTexture(Texture* texture);
    bool setTexture(const std::string& file);
    Texture* getTexture() const { return texture_.get(); }
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }
    void setSpriteFrame(SpriteFrame* frame);
    // The frame currently shown (the texture and its rectangle).
    SpriteFrame* getSpriteFrame();
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }

    void draw(Canvas& canvas, const DrawState& state) override;
    bool drawsWithinContent() const override { return true; }

  private:
    Retained<Texture> texture_;
    Rect rect_;
    Retained<SpriteFrame> frame_;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace engine
