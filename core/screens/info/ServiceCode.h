#pragma once

#include "core/app/ZKLayer.h"
#include "engine/ui/Button.h"

namespace tolvar {

class JQEditBox;

// Binds the service code of the employee who looks after the user. The service answers with the
// employee's name and phone, which the user record keeps for the settings tab; a code it refuses is
// shown with its message and the screen stays.
class ServiceCode : public ZKLayer {
  public:
    static ServiceCode* createZK(const engine::Value& arg) { return createScreen<ServiceCode>(arg); }
    ZKID getZKID() override { return ZKID_SERVICE_CODE; }
    bool initZKLayer(const engine::Value& arg) override;
    void httpReceived(engine::CustomEvent* ev) override;

    void submitTouched();

    JQEditBox* getCodeField() const { return codeField_; }
    engine::Button* getSubmitButton() const { return submitButton_; }

  private:
    JQEditBox* codeField_ = nullptr;
    engine::Button* submitButton_ = nullptr;
};

}  // namespace tolvar
