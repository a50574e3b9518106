#pragma once

#include <string>
#include <vector>

#include "core/app/ZKLayer.h"
#include "core/screens/wealth/WealthCards.h"
#include "core/widgets/ZKScrollView.h"
#include "engine/scene/Label.h"

namespace tolvar {

// The user's profit: accumulated, already paid out and still expected, in total and per product
// term, shown as received. Asked for once, when made; the cards answer no touch.
class ProfitCalc : public ZKLayer {
  public:
    static const cards::Fields kTermFields;

    static ProfitCalc* createZK(const engine::Value& arg) { return createScreen<ProfitCalc>(arg); }
    ZKID getZKID() override { return ZKID_PROFIT_CALC; }
    bool initZKLayer(const engine::Value& arg) override;
    void initWithServerData();
    void httpReceived(engine::CustomEvent* ev) override;
    // After a redemption, or an answer dropped while covered, the profit is asked for again.
    void refreshFigures() override;
    void parsePageData(const rapidjson::Value& terms);
    void topRightTouched() override;

    ZKScrollView* getList() const { return list_; }
    const std::vector<cards::Record>& getTerms() const { return terms_; }
    // The three totals as shown: accumulated, paid out, expected.
    engine::Label* getTotal(int index) const {
        return index >= 0 && index < 3 ? totalLabels_[index] : nullptr;
    }
    engine::Node* getCard(int index) const;

  private:
    void buildCells();

    ZKScrollView* list_ = nullptr;
    std::string totals_[3];
    engine::Label* totalLabels_[3] = {nullptr, nullptr, nullptr};
    std::vector<cards::Record> terms_;
    std::vector<engine::Node*> cards_;
    float minHeight_ = 0;
};

}  // namespace tolvar
