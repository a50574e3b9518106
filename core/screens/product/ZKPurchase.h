#pragma once

#include <optional>
#include <string>

#include <rapidjson/document.h>

#include "core/app/MoneyOutcome.h"
#include "core/app/ZKLayer.h"
#include "core/screens/product/PiaoValuePanel.h"
#include "core/widgets/JQEditBoxDelegate.h"
#include "engine/base/Retained.h"
#include "engine/event/Listeners.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"

namespace tolvar {

class JQEditBox;
class TPPopup;

// Buying one product: its term, days and maturity, the balance, what is left for sale and the
// experience money that may go with it. The buy button checks the amount, asks for the trade password
// and sends the purchase; an accepted purchase is replaced by its success screen.
class ZKPurchase : public ZKLayer, public JQEditBoxDelegate {
  public:
    // The popup comes up this long after the checks have passed.
    static constexpr float kPopupDelay = 0.2f;
    static constexpr int kAmountFieldTag = 123;

    static ZKPurchase* createZK(const engine::Value& arg) { return createScreen<ZKPurchase>(arg); }
    ZKID getZKID() override { return ZKID_PURCHASE; }
    // `arg`: {1: the product's index in the product list}; a screen for no product is not made.
    bool initZKLayer(const engine::Value& arg) override;
    void onEnter() override;
    void onExit() override;
    void topRightTouched() override;
    void httpReceived(engine::CustomEvent* ev) override;
    void refreshFigures() override;
    // A purchase whose answer was lost: the account's figures tell whether it was made.
    void askMoneyOutcome() override;

    void keyboardWillShow(JQEditBox* box, float duration, float y) override;
    void keyboardWillHide(JQEditBox* box, float duration, float y) override;
    void editBoxEditingDidEnd(JQEditBox* box) override;

    void buyTouched();

    // Read by tests and the tour.
    double getBalance() const { return balance_; }
    int getExperienceMoney() const { return experience_; }
    int getAmountLeft() const { return amountLeft_; }
    bool fits() const { return fits_; }
    float restOffset() const { return restY_; }
    float raisedOffset() const { return raisedY_; }
    engine::ColorLayer* getContent() const { return content_; }
    PiaoValuePanel* getValuePanel() const { return valuePanel_; }
    JQEditBox* getAmountField() const { return amountField_; }
    engine::CheckBox* getExperienceBox() const { return experienceBox_; }
    engine::Label* getExperienceCaption() const { return experienceCaption_; }
    engine::Label* getExperienceAmount() const { return experienceAmount_; }
    engine::Label* getAvailability() const { return availability_; }
    engine::Label* getBalanceLabel() const { return balanceLabel_; }
    engine::Button* getBuyButton() const { return buyButton_; }

  private:
    // The amount typed and the amount with the experience money that goes with it.
    struct Amounts {
        int own = 0;
        long long total = 0;
        bool withExperience = false;
    };

    bool buildContent();
    bool buildAmountRow(float bottom);
    bool addInfoRow(float bottom, float height, const std::string& left, engine::Rgb leftColour,
                    const std::string& right, engine::Rgb rightColour, engine::Label** rightLabel = nullptr);
    void registerTouches();
    // The account answer brings the balance and the experience money, then asks what is left.
    void requestAccount();
    bool touchBegan(const engine::Touch* touch);
    void touchMoved(const engine::Touch* touch);
    Amounts amounts() const;
    bool usesExperience() const;
    // Shows the rate and profit of `total` on the value panel.
    void showValue(long long total);
    void accountReceived(const rapidjson::Value* body);
    void leftAmountReceived(const rapidjson::Value* body);
    void purchaseReceived(const rapidjson::Value* body);
    // The purchase went through: its success screen replaces this one.
    void purchaseMade();
    // After a lost answer, what the account's figures now say of the purchase; acts on it.
    MoneyOutcome judgePurchase();
    void askTradePassword(Amounts amounts);
    void sendPurchase(Amounts amounts);
    TPPopup* shownPopup() const;
    bool popupShowing() const;

    engine::Value record_;
    double balance_ = 0;
    int experience_ = 0;
    int amountLeft_ = 0;
    int rateKey_ = 0;
    std::string remainingText_;
    // The amounts of the purchase the trade password is asked for.
    Amounts asked_;
    // The account's figures in cents as the last account answer gave them, and as they were when the
    // purchase went out.
    struct Figures {
        std::optional<long long> balance;
        std::optional<long long> invested;
        std::optional<long long> experience;
    };
    Figures figures_;
    Figures figuresAtPurchase_;
    bool fits_ = false;
    float restY_ = 0;
    float raisedY_ = 0;
    float topY_ = 0;

    engine::ColorLayer* content_ = nullptr;
    PiaoValuePanel* valuePanel_ = nullptr;
    JQEditBox* amountField_ = nullptr;
    engine::Label* availability_ = nullptr;
    engine::Label* experienceAmount_ = nullptr;
    engine::Label* experienceCaption_ = nullptr;
    engine::CheckBox* experienceBox_ = nullptr;
    engine::Label* balanceLabel_ = nullptr;
    engine::Button* buyButton_ = nullptr;
    engine::Retained<engine::TouchListener> touchListener_;
};

}  // namespace tolvar
