#pragma once

#include <string>
#include <vector>

#include "core/app/ZKLayer.h"
#include "core/screens/wealth/WealthCards.h"
#include "core/widgets/ZKScrollView.h"

namespace tolvar {

// The holdings of one product term, a card each. A tap slides a card left to show its contract and
// early-redemption actions, and back again; a holding already being redeemed says so and does not
// slide. Asked for again every time the screen has entered, so a redemption shows at once.
class InvestDetail : public ZKLayer {
  public:
    static const cards::Fields kHoldingFields;
    static constexpr const char* kContractName = "agreeBtn";
    static constexpr const char* kRedeemName = "recoverBtn";
    // Design pixels a card slides to show its actions.
    static constexpr float kSlide = 460;
    static constexpr float kSlideSeconds = 0.2f;

    static InvestDetail* createZK(const engine::Value& arg) { return createScreen<InvestDetail>(arg); }
    ZKID getZKID() override { return ZKID_INVEST_DETAIL; }
    // Needs the term under key 1 of an int-keyed map.
    bool initZKLayer(const engine::Value& arg) override;
    void layerLoadFinished() override;
    void requestToServer();
    void httpReceived(engine::CustomEvent* ev) override;
    void btnTouched(engine::Widget* sender, engine::TouchPhase type);
    void pullEventCallback(int event);

    const std::string& getPeriod() const { return period_; }
    ZKScrollView* getList() const { return list_; }
    const std::vector<cards::Record>& getHoldings() const { return holdings_; }
    // The card of holding `index`; null when there is none.
    engine::Widget* getCard(int index) const;

  private:
    void removeCells();
    void buildCells();
    bool buildCard(engine::Node* content, int index, float bottom);
    bool addAction(engine::Widget* card, int index, const char* name, const char* caption, float width,
                   float left, engine::Rgb tint);
    void slideCards(int tapped);
    void openRedemption(const cards::Record& holding);
    void openContract(const cards::Record& holding);

    std::string period_;
    ZKScrollView* list_ = nullptr;
    std::vector<cards::Record> holdings_;
    std::vector<engine::Widget*> cards_;
    int visibleHeight_ = 0;
};

}  // namespace tolvar
