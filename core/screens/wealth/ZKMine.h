#pragma once

#include <string>

#include "core/app/ZKLayer.h"
#include "core/widgets/ZKDButton.h"
#include "engine/scene/Label.h"
#include "engine/ui/ScrollView.h"

namespace tolvar {

// The wealth tab: accumulated profit, yesterday's income, the money invested, the balance and the
// experience money on one page, and the way into every wealth screen. The trade-record and
// experience-money rows carry a mark while something changed since the user last opened them; what
// was seen is kept with the user record. Fresh figures are asked for every time the screen has
// entered.
class ZKMine : public ZKLayer {
  public:
    // Row tags, each the key of the screen it opens.
    static constexpr int kTagHeader = 0;
    static constexpr int kTagInvested = 1;
    static constexpr int kTagBalance = 2;
    static constexpr int kTagTrades = 3;
    static constexpr int kTagExperience = 4;
    static constexpr int kTagCard = 5;
    static constexpr const char* kMarkName = "icon";

    static ZKMine* createZK(const engine::Value& arg) { return createScreen<ZKMine>(arg); }
    ZKID getZKID() override { return ZKID_MINE; }
    bool initZKLayer(const engine::Value& arg) override;
    void layerLoadFinished() override;
    void updateServerData();
    void httpReceived(engine::CustomEvent* ev) override;
    void btnTouched(engine::Widget* sender, engine::TouchPhase type);
    void topRightTouched() override;

    engine::ScrollView* getPage() const { return page_; }
    engine::Label* getProfitLabel() const { return profitLabel_; }
    engine::Label* getBalanceLabel() const { return balanceLabel_; }
    engine::Label* getExperienceLabel() const { return experienceLabel_; }
    engine::Label* getInvestingLabel() const { return investingLabel_; }
    engine::Label* getYesterdayLabel() const { return yesterdayLabel_; }
    engine::Label* getCardLabel() const { return cardLabel_; }
    ZKDButton* getTradeRow() const { return tradeRow_; }
    ZKDButton* getExperienceRow() const { return experienceRow_; }
    // The element of a tag: the header, the invested part of the panel or a row.
    engine::Widget* getTouchable(int tag) const;

  private:
    bool buildHeader(engine::Node* content);
    bool buildPanel(engine::Node* content);
    // A row of the list with its icon, caption, optional value label and chevron; null on failure.
    ZKDButton* addRow(engine::Node* content, float centreY, int tag, const char* icon, const char* caption,
                      engine::Label** value, const char* initialValue);
    void fitPage(float contentHeight);
    void setMark(ZKDButton* row, engine::Vec2 position, bool shown);

    engine::ScrollView* page_ = nullptr;
    engine::Label* profitLabel_ = nullptr;
    engine::Label* balanceLabel_ = nullptr;
    engine::Label* experienceLabel_ = nullptr;
    engine::Label* investingLabel_ = nullptr;
    engine::Label* yesterdayLabel_ = nullptr;
    engine::Label* cardLabel_ = nullptr;
    engine::Widget* header_ = nullptr;
    engine::Widget* investedPart_ = nullptr;
    ZKDButton* balanceRow_ = nullptr;
    ZKDButton* tradeRow_ = nullptr;
    ZKDButton* experienceRow_ = nullptr;
    ZKDButton* cardRow_ = nullptr;
    engine::Vec2 tradeMarkAt_;
    engine::Vec2 experienceMarkAt_;
    std::string lastBalance_;
    std::string lastExperience_;
};

}  // namespace tolvar
