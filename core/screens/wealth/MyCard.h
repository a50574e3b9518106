#pragma once

#include <map>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "core/app/ZKLayer.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"

namespace tolvar {

// The bank card bound to the account: a white panel with the bank's logo, fetched from the address
// the service gives, and the card number; a note that unbinding goes by phone and the hotline line
// that dials it. Without a card it says so. The card list is asked for once, at creation.
class MyCard : public ZKLayer {
  public:
    static constexpr int kTagHotline = 1;
    // Logos larger than this are not decoded: no bank's logo comes near it.
    static constexpr std::size_t kMaxLogoBytes = 2u << 20;
    static constexpr const char* kNoCardText = "您尚未绑定银行卡";
    static constexpr const char* kUnbindNote = "已绑定银行卡，如需解除绑定请拨打";

    using CardRecord = std::map<std::string, std::string>;

    ~MyCard() override;
    static MyCard* createZK(const engine::Value& arg) { return createScreen<MyCard>(arg); }
    ZKID getZKID() override { return ZKID_MY_CARD; }
    bool initZKLayer(const engine::Value& arg) override;
    void httpReceived(engine::CustomEvent* ev) override;
    // The card list dropped while the screen was covered is asked for again.
    void refreshFigures() override;

    void initWithServerData();
    void parsePageData(const rapidjson::Value& array);
    void buildCells();
    void downLoadImage(const std::string* url, int index);
    void onImageDownLoaded(engine::HttpClient& client, engine::HttpResponse* response);
    void btnTouched(engine::Widget* sender, engine::TouchPhase type);

    const std::vector<CardRecord>& getRecords() const { return records_; }
    // Null outside the panels.
    engine::Node* getPanel(int index) const;
    // The logo drawn on a panel; null while none is there.
    engine::Node* getLogo(int index) const;

  private:
    std::vector<CardRecord> records_;
    std::vector<engine::Node*> panels_;
};

}  // namespace tolvar
