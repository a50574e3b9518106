#pragma once

#include <string>

#include "engine/base/Value.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace tolvar {

// The calculator's picture of the three amount tiers: each tier's caption and rate, and a bar whose
// orange fill grows in steps with the amount and lights the tier it falls in. Its opacity reaches
// everything on it.
class PiaoProgress : public engine::ColorLayer {
  public:
    static PiaoProgress* create();
    bool init() override;

    // The three rates of a product record.
    void updateStatistics(const engine::Value& record);
    // The fill and the colours for an amount in yuan.
    void updateProgress(int amount);

    // Bar width, shared by every panel.
    static float barWidth() { return barWidth_; }
    float getFillWidth() const;
    engine::Label* getRateLabel(int tier) const { return rates_[tier]; }
    engine::Sprite* getBadge(int tier) const { return badges_[tier]; }
    engine::Sprite* getLeftCap() const { return leftCap_; }
    engine::Sprite* getRightCap() const { return rightCap_; }
    engine::Sprite* getFill() const { return fill_; }
    // Mark 1 is the 30,000 boundary, mark 2 the 100,000 one.
    engine::Sprite* getMarkLeft(int mark) const { return marks_[mark - 1].left; }
    engine::Sprite* getMarkRight(int mark) const { return marks_[mark - 1].right; }
    engine::Label* getMarkCaption(int mark) const { return marks_[mark - 1].caption; }

  private:
    struct Mark {
        engine::Sprite* left = nullptr;
        engine::Sprite* right = nullptr;
        engine::Label* caption = nullptr;
    };

    bool addTier(int tier, const std::string& caption, float x);
    bool addBar();
    bool addMark(Mark& mark, const std::string& caption, float x);
    // Colours of everything but the rates for the amount's band: -1 outside the range, else 0 to 3.
    void paintBand(int band);

    static inline float barWidth_ = 0;

    engine::Label* rates_[3] = {};
    engine::Sprite* badges_[3] = {};
    engine::Sprite* leftCap_ = nullptr;
    engine::Sprite* rightCap_ = nullptr;
    engine::Sprite* track_ = nullptr;
    engine::Sprite* fill_ = nullptr;
    Mark marks_[2];
};

}  // namespace tolvar
