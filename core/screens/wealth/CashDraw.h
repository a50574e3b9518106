#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "core/app/ZKLayer.h"
#include "core/widgets/JQEditBox.h"
#include "core/widgets/JQEditBoxDelegate.h"
#include "engine/base/Value.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"

namespace tolvar {

// The withdrawal form: the bound card, the amount, the province and city of the card's opening bank
// from the service's lists, and the branch. Its checks stop at the first failure with a toast; the
// trade password is asked for last, and the request goes out once the popup has accepted it. A fixed
// fee of 1.00 yuan is charged per withdrawal. The card is asked for every time the screen enters.
class CashDraw : public ZKLayer, public JQEditBoxDelegate {
  public:
    static constexpr int kTagNext = 0;
    static constexpr int kTagCity = 1;
    static constexpr int kTagProvince = 2;
    static constexpr const char* kWrongAmount = "请输入正确的提现金额";
    static constexpr const char* kNoPlace = "请选择开户行所在地";
    static constexpr const char* kOverBalance = "提现金额大于您的账户余额";
    // The fee, in cents.
    static constexpr long long kFeeCents = 100;

    static CashDraw* createZK(const engine::Value& arg) { return createScreen<CashDraw>(arg); }
    ZKID getZKID() override { return ZKID_CASH_DRAW; }
    bool initZKLayer(const engine::Value& arg) override;
    void layerLoadFinished() override;
    void httpReceived(engine::CustomEvent* ev) override;
    void topLeftTouched() override;
    // A withdrawal whose answer was lost: the card answer's balance tells whether it was made.
    void askMoneyOutcome() override;

    void btnTouched(engine::Widget* sender, engine::TouchPhase type);
    void dlgControlProvinceCallback(int index);
    void onDrawProvinceText();
    void dlgControlCityCallback(int index);
    void onDrawCityText();
    // What the trade-password popup reports.
    void tradePasswordChecked(int code);

    engine::ColorLayer* getPage() const { return page_; }
    bool isDraggable() const { return draggable_; }
    JQEditBox* getAmountBox() const { return amountBox_; }
    JQEditBox* getBranchBox() const { return branchBox_; }
    engine::Label* getCardLabel() const { return cardLabel_; }
    engine::Label* getFeeLabel() const { return feeLabel_; }
    engine::Label* getProvinceLabel() const { return provinceLabel_; }
    engine::Label* getCityLabel() const { return cityLabel_; }
    engine::Node* getCityRow() const { return cityRow_; }
    engine::Node* getBranchRow() const { return branchRow_; }
    engine::Node* getNoteRow() const { return noteRow_; }
    engine::Button* getNextButton() const { return nextButton_; }
    engine::Node* getArrivalLabel() const { return arrivalLabel_; }
    engine::Button* getPlaceButton(int tag) const { return tag == kTagCity ? cityButton_ : provinceButton_; }
    const std::string& getProvinceCode() const { return provinceCode_; }
    const std::string& getCityCode() const { return cityCode_; }
    const std::vector<engine::IntValueMap>& getProvinces() const { return provinces_; }
    const std::vector<engine::IntValueMap>& getCities() const { return cities_; }

  private:
    bool buildPage();
    // A row of the page with its bottom edge at `bottom`; white unless `plain`.
    engine::Node* addRow(float bottom, bool plain);
    engine::Label* addCaption(engine::Node* row, const std::string& text);
    JQEditBox* addField(engine::Node* row, const engine::Label* caption, int kind, const std::string& hint);
    // The drop-down part of a place row: arrow, chosen name and the button over both.
    engine::Button* addPlacePicker(engine::Node* row, const engine::Label* caption, int tag,
                                   engine::Label*& name);
    void buildDragging();

    void cardReceived(const rapidjson::Value& body);
    void citiesReceived(const rapidjson::Value& body);
    void withdrawalReceived(const rapidjson::Value& body);
    // The service's refusal in the form's notice box.
    void showRefusal(const std::string& message);
    void next();
    void requestCities();
    void sendWithdrawal();
    // After a lost answer, what the balance now says of the withdrawal; acts on it.
    void judgeWithdrawal();
    void showReceipt(const std::string& bankName, const std::string& cardNo, const std::string& amount);
    void showCityRow();

    engine::ColorLayer* page_ = nullptr;
    bool draggable_ = false;
    JQEditBox* amountBox_ = nullptr;
    JQEditBox* branchBox_ = nullptr;
    engine::Label* cardLabel_ = nullptr;
    engine::Label* feeLabel_ = nullptr;
    engine::Label* provinceLabel_ = nullptr;
    engine::Label* cityLabel_ = nullptr;
    engine::Button* provinceButton_ = nullptr;
    engine::Button* cityButton_ = nullptr;
    engine::Node* arrivalLabel_ = nullptr;
    engine::Button* nextButton_ = nullptr;
    engine::Node* noteRow_ = nullptr;
    engine::Node* branchRow_ = nullptr;
    engine::Node* cityRow_ = nullptr;

    std::vector<engine::IntValueMap> provinces_;
    std::vector<engine::IntValueMap> cities_;
    int provinceIndex_ = -1;
    int cityIndex_ = -1;
    std::string provinceCode_;
    std::string cityCode_;
    // The province the city list on its way was asked for.
    std::string citiesAskedFor_;
    // A province was chosen and its cities are still to be asked for.
    bool citiesWanted_ = false;
    // The city row is shown once, with the first city list.
    bool cityShown_ = false;
    std::string cardNo_;
    std::string cardName_;
    long long availableCents_ = 0;
    // The password was accepted and the withdrawal goes out in a moment.
    bool withdrawalDue_ = false;
    // The withdrawal sent last: its amount as typed and the balance the form knew then.
    std::string sentAmount_;
    long long sentCents_ = 0;
    long long balanceAtWithdrawal_ = 0;
};

}  // namespace tolvar
