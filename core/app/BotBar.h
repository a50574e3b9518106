#pragma once

#include <array>

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class Button;
}  // namespace engine

namespace tolvar {

// The white three-tab bar along the bottom: home, wealth, more. It swallows every touch inside it.
class BotBar : public engine::ColorLayer {
  public:
    static constexpr int kTabCount = 3;
    static constexpr int kNoTab = -1;

    static BotBar* create();
    bool init() override;

    // Shows tab `index` as the selected one.
    void setCurBtn(int index);
    void btnTouched(engine::Widget* widget, engine::TouchPhase type);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    int getCurBtn() const { return curBtn_; }
    engine::Button* getTabButton(int index) const { return tabs_.at(static_cast<std::size_t>(index)); }

  private:
    bool enabled_ = true;
    int curBtn_ = kNoTab;
    std::array<engine::Button*, kTabCount> tabs_{};
};

}  // namespace tolvar
