#pragma once

#include <string>

#include "core/app/ZKLayer.h"
#include "engine/ui/Button.h"

namespace tolvar {

// How a top-up ended. A payment the sheet reports as paid shows success at once; any other state is
// settled by asking the service for the order. The page offers the balance, the products and the
// service hotline.
class RechargeResult : public ZKLayer {
  public:
    static RechargeResult* createZK(const engine::Value& arg) { return createScreen<RechargeResult>(arg); }
    ZKID getZKID() override { return ZKID_RECHARGE_RESULT; }
    bool initZKLayer(const engine::Value& arg) override;
    void topLeftTouched() override;
    void httpReceived(engine::CustomEvent* ev) override;
    // The state of the order, when its answer was dropped while the page was covered.
    void refreshFigures() override;

    // Builds the page from the members, once.
    void drawResult();
    void btnTouched(engine::Widget* sender, engine::TouchPhase type);

    const std::string& getStatus() const { return status_; }
    bool isDrawn() const { return drawn_; }

  private:
    void queryOrder();
    bool drawRows();
    engine::Button* addRoundButton(engine::Button* button, float top, int tag);

    std::string orderNo_;
    std::string amount_;
    std::string status_;
    std::string orderTime_;
    std::string billNo_;
    bool drawn_ = false;
};

}  // namespace tolvar
