#pragma once

#include "core/app/ZKLayer.h"
#include "core/screens/settings/MoreBtn.h"

namespace tolvar {

class TPPopup;

// The account's three secrets: the login password (changed on its own screen), the trade password
// (set up once the identity is known) and the gesture lock, switched here and redrawn after the login
// password has been given again.
class ManagePwd : public ZKLayer {
  public:
    static constexpr int kTagLoginPwd = 0;
    static constexpr int kTagTradePwd = 1;
    static constexpr int kTagGestureSwitch = 2;
    static constexpr int kTagGestureChange = 3;
    static constexpr float kFadeSeconds = 0.1f;

    static ManagePwd* createZK(const engine::Value& arg) { return createScreen<ManagePwd>(arg); }
    ZKID getZKID() override { return ZKID_MANAGE_PWD; }
    bool initZKLayer(const engine::Value& arg) override;
    void layerLoadStarted(const engine::Value& arg) override;
    void httpReceived(engine::CustomEvent* ev) override;
    // An open trade-password popup keeps its keyboard while this screen is in the scene.
    void onEnter() override;
    void onExit() override;
    void btnTouched(engine::Widget* sender, engine::TouchPhase type);
    // The gesture switch changed, by a tap on it or on its row.
    void valueChanged(bool on);

    MoreBtn* getRow(int tag) const;

  private:
    // The switch, its title and the change row as the stored lock has them.
    void showStoredLock();
    void askLoginPassword();
    TPPopup* shownTPPopup() const;

    MoreBtn* loginRow_ = nullptr;
    MoreBtn* tradeRow_ = nullptr;
    MoreBtn* switchRow_ = nullptr;
    MoreBtn* changeRow_ = nullptr;
};

}  // namespace tolvar
