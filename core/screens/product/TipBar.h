#pragma once

#include "engine/scene/Layer.h"

namespace tolvar {

// What the calculator shows in place of the tier bar while its keyboard is open: one of two fixed
// lines about the accepted amounts, which shakes when the typed amount is refused. Its opacity
// reaches the lines.
class TipBar : public engine::ColorLayer {
  public:
    // The line about the minimum and the one about the maximum.
    static constexpr int kTipMinimum = 0;
    static constexpr int kTipMaximum = 1;
    static constexpr float kShakeSeconds = 0.30f;

    static TipBar* create();
    bool init() override;

    // Shows the line of `tip` alone.
    void setTip(int tip);
    int getTip() const { return tip_; }
    // Shakes the visible line sideways; it ends where it started.
    void doVibrate();

    engine::Node* getRow(int tip) const { return tip == kTipMaximum ? rows_[1] : rows_[0]; }

  private:
    engine::Node* rows_[2] = {nullptr, nullptr};
    int tip_ = kTipMinimum;
};

}  // namespace tolvar
