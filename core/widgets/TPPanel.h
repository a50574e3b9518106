#pragma once

#include <string>

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace tolvar {

// Six boxes side by side that show one dot per digit of a trade password being typed; the digits
// themselves are never drawn.
class TPPanel : public engine::Layer {
  public:
    static constexpr int kDigits = 6;

    static TPPanel* createPanel();
    bool initPanel();

    // Keeps the first six characters of `text` and shows as many dots.
    void updatePanelWithStr(const std::string& text);
    const std::string& getText() const { return text_; }
    // The number of dots in view.
    int shownDots() const;

  private:
    engine::Sprite* dots_[kDigits] = {};
    std::string text_;
};

}  // namespace tolvar
