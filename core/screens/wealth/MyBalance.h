#pragma once

#include <string>

#include "core/app/ZKLayer.h"
#include "core/screens/wealth/PagedList.h"
#include "core/widgets/ZKSwitch.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"

namespace tolvar {

// The account balance with the movements that changed it, page by page under an operation filter
// and a time filter, and the withdraw and top-up buttons at the bottom. Every time it has entered
// it asks for the balance, then the card state (withdrawing needs a bound card), then the first page.
class MyBalance : public ZKLayer {
  public:
    static constexpr int kTagOperation = 0;
    static constexpr int kTagTime = 1;
    static constexpr int kTagWithdraw = 2;
    static constexpr int kTagRecharge = 3;

    static MyBalance* createZK(const engine::Value& arg) { return createScreen<MyBalance>(arg); }
    ZKID getZKID() override { return ZKID_MY_BALANCE; }
    bool initZKLayer(const engine::Value& arg) override;
    void layerLoadFinished() override;
    void httpReceived(engine::CustomEvent* ev) override;

    void requestToServerForBalance();
    void requestToServerForBankInfo();
    void requestToServer();
    void onDrawTabText(int tab);
    void btnTouched(engine::Widget* sender, engine::TouchPhase type);
    void dlgControlOptionCallback(int index);
    void dlgTimeOptionCallback(int index);
    void initContent();
    void pullEventCallback(int event);

    PagedList& getList() { return list_; }
    engine::Label* getBalanceLabel() const { return balanceLabel_; }
    engine::Button* getWithdrawButton() const { return withdrawButton_; }
    engine::Button* getRechargeButton() const { return rechargeButton_; }
    engine::Label* getWithdrawLabel() const { return withdrawLabel_; }
    ZKSwitch* getSegment(int tag) const { return tag == kTagOperation ? operationSegment_ : timeSegment_; }

  private:
    bool buildPanel();
    // With a bound card the withdraw button is white and red-captioned and answers taps.
    void showCardState(bool bound);
    void balanceReceived(const rapidjson::Value* body);
    void cardReceived(const rapidjson::Value* body);
    void pageReceived(const rapidjson::Value* body);

    ZKSwitch* operationSegment_ = nullptr;
    ZKSwitch* timeSegment_ = nullptr;
    PagedList list_;
    engine::Label* balanceLabel_ = nullptr;
    engine::Label* withdrawLabel_ = nullptr;
    engine::Button* withdrawButton_ = nullptr;
    engine::Button* rechargeButton_ = nullptr;
    int operationIndex_ = 0;
    int timeIndex_ = 0;
    std::string operType_;
    int recent_ = 0;
};

}  // namespace tolvar
