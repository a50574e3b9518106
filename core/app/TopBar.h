#pragma once

#include <string>

#include "core/app/ZKID.h"
#include "engine/event/KeyCode.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class KeyEvent;
class Label;
}  // namespace engine

namespace tolvar {

// The red bar along the top: the current screen's title, up to two buttons, and the listener of the
// back key. It swallows every touch inside it.
class TopBar : public engine::ColorLayer {
  public:
    static constexpr float kItemSeconds = 0.2f;
    // How far a title slides as it comes and goes (design pixels).
    static constexpr float kTitleSlide = 300;

    static TopBar* create();
    bool init() override;

    // Replaces the items; the first call shows them at once, later ones cross-fade and slide the title
    // (to the right when `back`).
    void updateTop(ZKTOP layout, const std::string& left, const std::string& title, const std::string& right,
                   bool back);
    void btnTouched(engine::Widget* widget, engine::TouchPhase type);
    void onKeyReleased(engine::KeyCode key, engine::KeyEvent* event);

    // True while the left button leads back (the back arrow or "取消").
    bool isBackFlag() const { return backFlag_; }
    engine::Node* getLeftWidget() const { return leftWidget_; }
    engine::Label* getTitleLabel() const { return titleLabel_; }
    engine::Node* getRightWidget() const { return rightWidget_; }

  private:
    engine::Node* makeBackButton(float centerY);
    engine::Node* makeTextButton(const std::string& text, engine::Vec2 anchor, engine::Vec2 position,
                                 int tag);
    void removeOldItems(bool back);
    void animateNewItems(bool back);

    bool backFlag_ = false;
    engine::Node* leftWidget_ = nullptr;
    engine::Label* titleLabel_ = nullptr;
    engine::Node* rightWidget_ = nullptr;
};

}  // namespace tolvar
