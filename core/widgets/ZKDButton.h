#pragma once

#include <string>

#include "engine/ui/Button.h"

namespace tolvar {

// An image button of a scrolling list: the pressed picture shows only after a short delay, so that a
// touch that turns into a drag never flashes it.
class ZKDButton : public engine::Button {
  public:
    static constexpr float kPressedDelay = 0.08f;
    static constexpr int kPressedDelayTag = 0x2d8;

    static ZKDButton* create(const std::string& normalImage, const std::string& pressedImage);
    using engine::Button::init;
    bool init(const std::string& normalImage, const std::string& pressedImage);

    // Shows the pressed picture if the touch is still down.
    void onDrawPressedState();
    float getDelay() const { return delay_; }

  protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

  private:
    bool pressed_ = false;
    float delay_ = kPressedDelay;
};

}  // namespace tolvar
