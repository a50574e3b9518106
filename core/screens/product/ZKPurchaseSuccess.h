#pragma once

#include <string>

#include "core/app/ZKLayer.h"

namespace tolvar {

// Replaces the purchase screen once the service has taken a purchase: the amount, the days and the
// expected profit, and the way to the trade records. The product list is reloaded on the next
// home screen.
class ZKPurchaseSuccess : public ZKLayer {
  public:
    static ZKPurchaseSuccess* createZK(const engine::Value& arg) {
        return createScreen<ZKPurchaseSuccess>(arg);
    }
    ZKID getZKID() override { return ZKID_PURCHASE_SUCCESS; }
    // `arg`: {1: term, 2: amount in yuan, 3: annual rate, 4: days invested, 5: balance left ("%.2f")}.
    bool initZKLayer(const engine::Value& arg) override;
    void topLeftTouched() override;

    void recordsTouched();

    const std::string& getRemainingBalance() const { return remaining_; }

  private:
    bool addRow(float bottom, const std::string& text);

    std::string remaining_;
};

}  // namespace tolvar
