#pragma once

#include <array>
#include <vector>

#include "engine/base/Retained.h"
#include "engine/base/Value.h"
#include "engine/event/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

namespace tolvar {

// One product of the home carousel. Tier state 0 is the overview (the circle with the rate range);
// states 1 to 3 pick an amount tier: the circle rises and fades, leaving the big rate of that tier,
// and the tier captions rise so that the chosen one sits at the selection height. The home screen
// recognises the gestures; the page moves, limits, damps and snaps itself.
class HomePage : public engine::Layer {
  public:
    static constexpr int kKeepOpaqueTag = 100;
    static constexpr float kSlideSeconds = 0.2f;
    static constexpr int kTierCount = 3;

    // A copy of one product record (int keys 100..110, string values).
    static HomePage* create(const engine::IntValueMap& record);
    using engine::Layer::init;
    bool init(const engine::IntValueMap& record);

    // States outside 0..3 are ignored.
    void scrollToPos(int state, bool animated);
    // One vertical drag step; the distance the page moved by.
    float handleTouchMove(const engine::Touch* touch);
    // Snaps to a tier after a vertical drag.
    void handleTouchEnd();
    // A tap; the new tier state, or -1 when nothing changed.
    int handleTouchClick(const engine::Touch* touch);
    // Advances the slides; true while one still runs.
    bool handleUpdate(float dt);

    int getTierState() const { return state_; }
    float getCircleTravelRatio() const { return travelRatio_; }
    // Row height of the tiers; the home screen draws its selection height with the same value.
    static float rowHeight(float pageHeight);

    // Read by tests and the tour.
    engine::Sprite* getCircle() const { return circle_; }
    engine::Label* getBigRate() const { return bigRate_; }
    engine::Label* getCaption(int index) const { return captions_[index]; }
    float circleRest(int state) const { return state == 0 ? circleRest0_ : circleRestTier_; }
    float captionRest(int state) const { return captionRest_[state]; }

  private:
    bool buildOverview();
    bool buildCaptions();
    void addContent(engine::Node* node, int tag = engine::Node::kNoTag);
    void scrollContents(float dy);
    void scrollContentsM(float dy);
    void guaranteeTouched(engine::Widget* sender, engine::TouchPhase type);
    std::string field(int key) const;

    struct Slide {
        bool active = false;
        float remaining = 0;
        float speed = 0;
    };
    // One frame of a slide: the distance to apply now; `ends` when that is the rest of it.
    float stepSlide(Slide& slide, float dt, bool& ends) const;

    engine::IntValueMap record_;
    int state_ = 0;
    int direction_ = 0;
    Slide circleSlide_;
    Slide captionSlide_;

    engine::Sprite* circle_ = nullptr;
    engine::Label* bigRate_ = nullptr;
    engine::Label* bigPercent_ = nullptr;
    std::array<engine::Label*, kTierCount> captions_{};
    engine::Button* guaranteeButton_ = nullptr;
    std::vector<engine::Retained<engine::Node>> contents_;

    float width_ = 0;
    float height_ = 0;
    bool compact_ = false;
    float row_ = 0;
    float circleRest0_ = 0;
    float circleRestTier_ = 0;
    std::array<float, kTierCount + 1> captionRest_{};
    float travelRatio_ = 0;
    float tierFactor_ = 0;
};

}  // namespace tolvar
