#pragma once

#include "core/app/ZKLayer.h"
#include "core/widgets/IdentityForm.h"

namespace tolvar {

class JQEditBox;

// Fourth registration step: real name and ID-card number bound to the new account. It can be left
// to the home screen; the account then exists without a verified identity.
class SignThird : public ZKLayer {
  public:
    static SignThird* createZK(const engine::Value& arg) { return createScreen<SignThird>(arg); }
    ZKID getZKID() override { return ZKID_SIGN_THIRD; }
    bool initZKLayer(const engine::Value& arg) override;
    void topLeftTouched() override;
    void httpReceived(engine::CustomEvent* ev) override;

    void verifyTouched();

    JQEditBox* getNameField() const { return form_.nameField(); }
    JQEditBox* getIdCardField() const { return form_.idCardField(); }

  private:
    IdentityForm form_;
};

}  // namespace tolvar
