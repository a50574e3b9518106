#pragma once

#include <vector>

#include "core/app/ZKLayer.h"
#include "core/screens/wealth/WealthCards.h"
#include "core/widgets/ZKScrollView.h"
#include "engine/scene/Label.h"

namespace tolvar {

// The money invested and not yet back: the holding, experience-money and expected-income totals,
// and one card per product term that opens the term's holdings. Asked for once, when made.
class InvestedMoney : public ZKLayer {
  public:
    static const cards::Fields kGroupFields;

    static InvestedMoney* createZK(const engine::Value& arg) { return createScreen<InvestedMoney>(arg); }
    ZKID getZKID() override { return ZKID_INVESTED_MONEY; }
    bool initZKLayer(const engine::Value& arg) override;
    void initWithServerData();
    void httpReceived(engine::CustomEvent* ev) override;
    // After a purchase or redemption the holdings are asked for again.
    void refreshFigures() override;
    void btnTouched(engine::Widget* sender, engine::TouchPhase type);

    ZKScrollView* getList() const { return list_; }
    const std::vector<cards::Record>& getGroups() const { return groups_; }
    engine::Label* getHoldingTotal() const { return totals_[0]; }
    engine::Label* getExperienceTotal() const { return totals_[1]; }
    engine::Label* getIncomeTotal() const { return totals_[2]; }
    // The card of group `index`; null when there is none.
    engine::Widget* getCard(int index) const;

  private:
    void buildCells();
    bool buildCard(engine::Node* content, int index, float bottom);

    ZKScrollView* list_ = nullptr;
    engine::Label* totals_[3] = {nullptr, nullptr, nullptr};
    std::vector<cards::Record> groups_;
    std::vector<engine::Widget*> cards_;
    float minHeight_ = 0;
};

}  // namespace tolvar
