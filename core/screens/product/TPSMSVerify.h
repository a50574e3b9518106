#pragma once

#include "core/app/ZKLayer.h"

namespace tolvar {

class SMSPanel;

// First step of setting or resetting the trade password: an SMS code sent to the user's own number.
// A correct code replaces this screen by the ID check (reset) or the new password (first setup).
class TPSMSVerify : public ZKLayer {
  public:
    static TPSMSVerify* createZK(const engine::Value& arg) { return createScreen<TPSMSVerify>(arg); }
    ZKID getZKID() override { return ZKID_TP_SMS_VERIFY; }
    // `arg`: the bool true on the reset path, anything else for a first setup.
    bool initZKLayer(const engine::Value& arg) override;
    void layerLoadFinished() override;
    void httpReceived(engine::CustomEvent* ev) override;

    void nextTouched();

    bool isReset() const { return reset_; }
    SMSPanel* getPanel() const { return panel_; }

  private:
    bool reset_ = false;
    SMSPanel* panel_ = nullptr;
};

}  // namespace tolvar
