#pragma once

#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"

namespace tolvar {

// The white strip with the annual rate, the amount and the expected profit of an amount, each under
// its caption. Its opacity reaches its labels, so the screens fade it as one.
class PiaoValuePanel : public engine::ColorLayer {
  public:
    static PiaoValuePanel* create();
    bool init() override;

    // The rate always; the amount and its profit over `days` only for an accepted amount, else "0" and
    // "0.00".
    void updatePiaoValue(float rate, int amount, int days);

    engine::Label* getRateLabel() const { return rate_; }
    engine::Label* getAmountLabel() const { return amount_; }
    engine::Label* getProfitLabel() const { return profit_; }

  private:
    engine::Label* rate_ = nullptr;
    engine::Label* amount_ = nullptr;
    engine::Label* profit_ = nullptr;
};

}  // namespace tolvar
