#pragma once

#include <functional>
#include <string>

#include "engine/base/Retained.h"
#include "engine/scene/Texture.h"
#include "engine/ui/Widget.h"

namespace engine {

class Sprite;

// An on/off control: the on and off pictures slide under the mask picture (which gives the track
// its shape) as the thumb moves between the ends. A tap flips it; a drag moves the thumb and the
// release keeps the side of the middle the thumb is on.
class OnOffSwitch : public Widget {
  public:
    using ValueChanged = std::function<void(OnOffSwitch*, bool on)>;

    // Seconds the thumb takes from one end to the other.
    static constexpr float kSlideDuration = 0.2f;
    // Points the finger moves before a touch becomes a drag.
    static constexpr float kDragThreshold = 5;

    // Null when a picture cannot be loaded.
    static OnOffSwitch* create(const std::string& mask, const std::string& onImage,
                               const std::string& offImage, const std::string& thumb);
    using Widget::init;
    bool init(const std::string& mask, const std::string& onImage, const std::string& offImage,
              const std::string& thumb);

    // Sets the state without telling the listener.
    void setOn(bool on, bool animated = false);
    bool isOn() const { return on_; }
    // Flips the state as a tap does, telling the listener.
    void flip(bool animated = true);
    void addValueChangedListener(ValueChanged listener) { valueChanged_ = std::move(listener); }

    // 0 with the thumb at the off end, 1 at the on end.
    float getThumbProgress() const { return progress_; }
    bool isSliding() const { return sliding_; }
    Sprite* getThumb() const { return thumb_; }
    Sprite* getTrack() const { return track_; }

    void update(float dt) override;

  protected:
    bool onTouchBegan(Touch* touch, TouchEvent* event) override;
    void onTouchMoved(Touch* touch, TouchEvent* event) override;
    void onTouchEnded(Touch* touch, TouchEvent* event) override;
    void onTouchCancelled(Touch* touch, TouchEvent* event) override;

  private:
    void setProgress(float progress);
    void slideTo(float progress, bool animated);
    void settle(bool on, bool tell);
    void redrawTrack();
    float thumbTravel() const;

    Retained<Texture> mask_;
    Retained<Texture> onPicture_;
    Retained<Texture> offPicture_;
    Sprite* track_ = nullptr;
    Sprite* thumb_ = nullptr;
    bool on_ = false;
    float progress_ = 0;
    float target_ = 0;
    bool sliding_ = false;
    bool dragging_ = false;
    float dragStartProgress_ = 0;
    int drawnThumbOffset_ = -1;
    ValueChanged valueChanged_;
};

}  // namespace engine
