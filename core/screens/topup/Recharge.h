#pragma once

#include <string>

#include <rapidjson/document.h>

#include "core/app/ZKLayer.h"
#include "core/widgets/JQEditBoxDelegate.h"
#include "engine/base/Retained.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"

namespace tolvar {

class JQEditBox;
class EventLianLian;

// The top-up form: the bound card (or a new card number), the bank's single-payment limit and the
// amount. The service signs a payment order, which goes unchanged to the host's payment sheet; the
// sheet's result either shows its own message here or replaces this screen by the result screen.
class Recharge : public ZKLayer, public JQEditBoxDelegate {
  public:
    static Recharge* createZK(const engine::Value& arg) { return createScreen<Recharge>(arg); }
    ZKID getZKID() override { return ZKID_RECHARGE; }
    bool initZKLayer(const engine::Value& arg) override;
    void topLeftTouched() override;
    void httpReceived(engine::CustomEvent* ev) override;
    // The cards answer dropped while the form was covered is asked for again: without it there is no form.
    void refreshFigures() override;
    // An order whose answer was lost never reached the payment sheet, so nothing was paid with it; the
    // cards answer brings the form's figures up to date.
    void askMoneyOutcome() override;
    void editBoxEditingDidEnd(JQEditBox* box) override;

    // Builds the bound-card or new-card form, once.
    void drawRecharge();
    void btnTouched(engine::Widget* sender, engine::TouchPhase type);
    void limitInfoTouched();
    void lianlianReceived(engine::CustomEvent* event);

    // Units of 10,000 yuan; 0 until a card answer has given one.
    int getLimit() const { return limit_; }
    const std::string& getBankCode() const { return bankCode_; }
    JQEditBox* getCardField() const { return cardField_; }
    JQEditBox* getAmountField() const { return amountField_; }
    engine::Button* getRechargeButton() const { return rechargeButton_; }
    engine::Label* getCardValueLabel() const { return cardValueLabel_; }
    engine::Label* getLimitLabel() const { return limitLabel_; }
    bool hasPaymentListener() const { return static_cast<bool>(paymentListener_); }
    // From the order's answer until the payment sheet has reported how it ended.
    bool isPaymentUnderWay() const { return paymentUnderWay_; }

    // A payment listener still registered goes with the screen.
    ~Recharge() override;

  private:
    bool drawBoundCard(float top);
    bool drawNewCard(float top);
    // The limit row and the top-up button below it; returns the button's top, or NaN on failure.
    float drawLimitAndButton(float limitTop);
    void cardsAnswered(const rapidjson::Value* body);
    void cardQueried(const rapidjson::Value* body);
    void orderAnswered(const rapidjson::Value* body);
    void dropPaymentListener();

    std::string bankName_;
    std::string bankCode_;
    std::string cardNo_;
    int limit_ = 0;
    // The number of the order handed to the payment sheet; results of other orders are not ours.
    std::string orderNo_;
    bool paymentUnderWay_ = false;
    bool drawn_ = false;

    engine::Label* cardValueLabel_ = nullptr;
    engine::Label* nameValueLabel_ = nullptr;
    JQEditBox* cardField_ = nullptr;
    JQEditBox* amountField_ = nullptr;
    engine::Label* bankLabel_ = nullptr;
    engine::Label* limitLabel_ = nullptr;
    engine::Label* noteLabel_ = nullptr;
    engine::Button* rechargeButton_ = nullptr;
    engine::Retained<engine::CustomEventListener> paymentListener_;
};

}  // namespace tolvar
