#pragma once

#include <vector>

#include "core/app/ZKLayer.h"
#include "core/screens/wealth/WealthCards.h"
#include "core/widgets/ZKScrollView.h"

namespace tolvar {

// The user's experience money, one voucher a credit with its name, amount, expiry date and a stamp
// once used or expired. With none, or with only the registration bonus, the screen invites the user
// to share the app. Asked for every time the screen has entered; each answer replaces what the one
// before drew.
class ExpMoney : public ZKLayer {
  public:
    static const cards::Fields kCreditFields;
    static constexpr int kTagShare = 0;

    static ExpMoney* createZK(const engine::Value& arg) { return createScreen<ExpMoney>(arg); }
    ZKID getZKID() override { return ZKID_EXP_MONEY; }
    bool initZKLayer(const engine::Value& arg) override;
    void layerLoadFinished() override;
    void requestToServer();
    void httpReceived(engine::CustomEvent* ev) override;
    void btnTouched(engine::Widget* sender, engine::TouchPhase type);
    void topRightTouched() override;

    ZKScrollView* getList() const { return list_; }
    const std::vector<cards::Record>& getCredits() const { return credits_; }
    engine::Node* getCard(int index) const;
    // The amount a voucher shows: the whole yuan of `redAmt`.
    static std::string wholeAmount(const std::string& redAmt);

  private:
    void clearDrawn();
    void buildCells();
    void buildEmpty();
    bool buildCard(int index, float bottom);
    void addShareButton();
    bool onlyRegistrationBonus() const;

    ZKScrollView* list_ = nullptr;
    std::vector<cards::Record> credits_;
    std::vector<engine::Node*> cards_;
    // What the last answer added to the screen itself: the share prompt or the empty state.
    std::vector<engine::Node*> screenParts_;
    int visibleHeight_ = 0;
};

}  // namespace tolvar
