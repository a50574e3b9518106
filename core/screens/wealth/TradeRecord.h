#pragma once

#include <string>
#include <vector>

#include "core/app/ZKLayer.h"
#include "core/screens/wealth/PagedList.h"
#include "core/widgets/ZKSwitch.h"

namespace tolvar {

// The user's trades page by page, newest first as the service lists them, under three filters: the
// kind of operation, the product term and the time span. Building it clears the trade flag, so the
// overview's mark goes; nothing is asked again when the user comes back to it.
class TradeRecord : public ZKLayer {
  public:
    static constexpr int kTagOperation = 0;
    static constexpr int kTagProduct = 1;
    static constexpr int kTagTime = 2;
    // onDrawTabText's tabs
    static constexpr int kTabOperation = 0;
    static constexpr int kTabTime = 1;
    static constexpr int kTabProduct = 2;

    static TradeRecord* createZK(const engine::Value& arg) { return createScreen<TradeRecord>(arg); }
    ZKID getZKID() override { return ZKID_TRADE_RECORD; }
    bool initZKLayer(const engine::Value& arg) override;
    void httpReceived(engine::CustomEvent* ev) override;
    // Covered before its page came, or back after money moved: the list starts again at its first page.
    void refreshFigures() override;

    void onDrawTabText(int tab);
    void btnTouched(engine::Widget* sender, engine::TouchPhase type);
    void dlgControlOptionCallback(int index);
    void dlgProductOptionCallback(int index);
    void dlgTimeOptionCallback(int index);
    void initContent();
    void requestToServer();
    void pullEventCallback(int event);

    PagedList& getList() { return list_; }
    ZKSwitch* getSegment(int tag) const;
    const std::string& getOperType() const { return operType_; }
    int getProd() const { return prod_; }
    int getRecent() const { return recent_; }

  private:
    // "全部产品", then "<term>天产品" for each product the home screen loaded.
    std::vector<std::string> productOptions() const;
    std::string productText() const;

    ZKSwitch* operationSegment_ = nullptr;
    ZKSwitch* productSegment_ = nullptr;
    ZKSwitch* timeSegment_ = nullptr;
    PagedList list_;
    int operationIndex_ = 0;
    int timeIndex_ = 0;
    int productIndex_ = 0;
    std::string operType_;
    int prod_ = 0;
    int recent_ = 0;
};

}  // namespace tolvar
