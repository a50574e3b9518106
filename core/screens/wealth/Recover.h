#pragma once

#include <string>

#include <rapidjson/document.h>

#include "core/app/ZKLayer.h"
#include "core/widgets/ZKScrollView.h"
#include "engine/ui/Button.h"

namespace tolvar {

// Early redemption of one holding: what the user gives up and what remains, the confirmation and
// the request. Every figure is the holding's, shown as received. The screen stays open after the
// answer; going back reloads the holdings.
class Recover : public ZKLayer {
  public:
    static constexpr int kTagRedeem = 0;
    // The holding's term, under this key of the argument besides the seven figures; without it a
    // redemption whose answer was lost cannot be looked up and stays unsettled on this screen.
    static constexpr int kTermKey = 8;

    static Recover* createZK(const engine::Value& arg) { return createScreen<Recover>(arg); }
    ZKID getZKID() override { return ZKID_RECOVER; }
    // Needs an int-keyed map with the seven figures under keys 1 to 7.
    bool initZKLayer(const engine::Value& arg) override;
    void btnTouched(engine::Widget* sender, engine::TouchPhase type);
    void recoverProc(int code);
    void requestToServer();
    void httpReceived(engine::CustomEvent* ev) override;
    // A redemption whose answer was lost: the holdings of its term tell whether it was made.
    void askMoneyOutcome() override;

    ZKScrollView* getPage() const { return page_; }
    engine::Button* getRedeemButton() const { return redeemButton_; }
    const std::string& getCreditId() const { return creditId_; }

  private:
    bool buildPage();
    void redemptionAnswered(const rapidjson::Value* body);
    // The holding as the service now lists it: being redeemed, or not.
    void holdingsAnswered(const rapidjson::Value* body);
    void showAccepted();

    std::string creditId_, originAmt_, lossIncomeAmt_, minIncomeAmt_, maxIncomeAmt_, investAmt_, redAmt_;
    std::string term_;
    std::string message_;
    ZKScrollView* page_ = nullptr;
    engine::Button* redeemButton_ = nullptr;
};

}  // namespace tolvar
