#pragma once

#include "core/app/ZKLayer.h"
#include "core/screens/settings/MoreBtn.h"
#include "core/screens/settings/MoreLayout.h"
#include "engine/ui/Button.h"

namespace tolvar {

// The settings tab: identity, bound phone, adviser, passwords, share code and about, each a row that
// leads to its screen, and the logout. Every show re-reads the user record, so the rows follow what
// a covering screen changed. Without an adviser the service row stays among the others; with one it
// moves down to just above the logout and a tap dials the adviser.
class ZKMore : public ZKLayer {
  public:
    // Element tags, as the touch handler tells them apart.
    static constexpr int kTagRealName = 0;
    static constexpr int kTagPhone = 1;
    static constexpr int kTagPasswords = 2;
    static constexpr int kTagShareCode = 3;
    static constexpr int kTagAbout = 4;
    static constexpr int kTagShareHelp = 5;
    static constexpr int kTagService = 6;
    static constexpr int kTagLogout = 7;

    static ZKMore* createZK(const engine::Value& arg) { return createScreen<ZKMore>(arg); }
    ZKID getZKID() override { return ZKID_MORE; }
    bool initZKLayer(const engine::Value& arg) override;
    void layerLoadStarted(const engine::Value& arg) override;
    void httpReceived(engine::CustomEvent* ev) override;
    void btnTouched(engine::Widget* sender, engine::TouchPhase type);

    MoreLayout* getPanel() const { return panel_; }
    MoreBtn* getRealNameRow() const { return realNameRow_; }
    MoreBtn* getPhoneRow() const { return phoneRow_; }
    MoreBtn* getShareCodeRow() const { return shareCodeRow_; }
    MoreBtn* getServiceRow() const { return serviceRow_; }
    MoreBtn* getPasswordRow() const { return passwordRow_; }
    MoreBtn* getAboutRow() const { return aboutRow_; }
    engine::Button* getLogoutButton() const { return logoutButton_; }

  private:
    MoreBtn* addRow(MORETYPE type, int tag, float bottom);
    void placeRows(bool adviser);
    void logoutTouched();

    MoreLayout* panel_ = nullptr;
    MoreBtn* realNameRow_ = nullptr;
    MoreBtn* phoneRow_ = nullptr;
    MoreBtn* shareCodeRow_ = nullptr;
    MoreBtn* serviceRow_ = nullptr;
    MoreBtn* passwordRow_ = nullptr;
    MoreBtn* aboutRow_ = nullptr;
    engine::Button* shareHelp_ = nullptr;
    engine::Button* logoutButton_ = nullptr;
    // The bottom edges of the three rows that trade places with the adviser.
    float p1_ = 0;
    float p2_ = 0;
    float p3_ = 0;
};

}  // namespace tolvar
