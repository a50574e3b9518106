#pragma once

#include "core/app/ZKLayer.h"

namespace tolvar {

// The receipt of a withdrawal request: the bank, the card's last digits, the amount and when it
// arrives. Its argument is {1: bank name, 2: card number, 3: amount}; back returns to the balance.
class CashDrawSuccess : public ZKLayer {
  public:
    static constexpr const char* kSubmittedText = "您的提现申请已提交！";

    static CashDrawSuccess* createZK(const engine::Value& arg) { return createScreen<CashDrawSuccess>(arg); }
    ZKID getZKID() override { return ZKID_CASH_DRAW_SUCCESS; }
    bool initZKLayer(const engine::Value& arg) override;
    void topLeftTouched() override;

  private:
    // A white row centred at `y` with a caption on the left and a value on the right.
    bool addRow(float y, const std::string& caption, const std::string& value);
};

}  // namespace tolvar
