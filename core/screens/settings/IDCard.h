#pragma once

#include "core/app/ZKLayer.h"
#include "core/widgets/IdentityForm.h"

namespace tolvar {

class JQEditBox;

// Binds a real name and ID-card number to the signed-in account, for any screen that needs a verified
// identity first; a binding the service accepts is kept in the user record and the screen pops.
class IDCard : public ZKLayer {
  public:
    static IDCard* createZK(const engine::Value& arg) { return createScreen<IDCard>(arg); }
    ZKID getZKID() override { return ZKID_ID_CARD; }
    bool initZKLayer(const engine::Value& arg) override;
    void httpReceived(engine::CustomEvent* ev) override;

    void verifyTouched();

    JQEditBox* getNameField() const { return form_.nameField(); }
    JQEditBox* getIdCardField() const { return form_.idCardField(); }

  private:
    IdentityForm form_;
};

}  // namespace tolvar
