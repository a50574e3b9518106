#pragma once

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Sprite;

// A box that a tap selects or clears: the background picture, with the cross picture over it
// while selected.
class CheckBox : public Widget {
  public:
    using ChangeCallback = std::function<void(CheckBox*, bool selected)>;

    // Null when a picture cannot be loaded.
    static CheckBox* create(const std::string& background, const std::string& cross);
    using Widget::init;
    bool init(const std::string& background, const std::string& cross);

    // Changes the state without telling the callback.
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    // Told after each change made by a tap.
    void addEventListener(ChangeCallback callback) { changed_ = std::move(callback); }

    Sprite* getBackground() const { return background_; }
    Sprite* getCross() const { return cross_; }

  protected:
    void onTouchEnded(Touch* touch, TouchEvent* event) override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

  private:
    Sprite* background_ = nullptr;
    Sprite* cross_ = nullptr;
    bool selected_ = false;
    ChangeCallback changed_;
};

}  // namespace engine
