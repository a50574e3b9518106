#pragma once

#include <string>

#include "core/app/ZKLayer.h"

namespace tolvar {

class SMSPanel;

// Second registration step: the SMS code sent at once to the number of the first step (the screen's
// argument). A correct code moves on to the password step with the number and the code.
class SignFirst : public ZKLayer {
  public:
    static SignFirst* createZK(const engine::Value& arg) { return createScreen<SignFirst>(arg); }
    ZKID getZKID() override { return ZKID_SIGN_FIRST; }
    bool initZKLayer(const engine::Value& arg) override;
    void layerLoadFinished() override;
    void httpReceived(engine::CustomEvent* ev) override;

    void submitTouched();

    SMSPanel* getPanel() const { return panel_; }

  private:
    SMSPanel* panel_ = nullptr;
};

}  // namespace tolvar
