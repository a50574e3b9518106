#pragma once

#include "core/app/ZKLayer.h"

namespace tolvar {

class SMSPanel;

// First step of changing the bound number: a code sent to the current number proves the user still
// has it; a correct code replaces this screen by the new-number step.
class BindPhone : public ZKLayer {
  public:
    static BindPhone* createZK(const engine::Value& arg) { return createScreen<BindPhone>(arg); }
    ZKID getZKID() override { return ZKID_BIND_PHONE; }
    bool initZKLayer(const engine::Value& arg) override;
    void layerLoadFinished() override;
    void httpReceived(engine::CustomEvent* ev) override;

    void nextTouched();

    SMSPanel* getPanel() const { return panel_; }

  private:
    SMSPanel* panel_ = nullptr;
};

}  // namespace tolvar
