#pragma once

#include "core/app/ZKLayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Widget.h"

namespace tolvar {

class JQEditBox;

// First registration step: the mobile number and the acceptance of the service agreement. A number
// the service does not know yet moves on to the code step; a known one offers the login screen.
class SignPhone : public ZKLayer {
  public:
    // Tags of the two buttons.
    static constexpr int kRegisterTag = 0;
    static constexpr int kAgreementTag = 1;

    static SignPhone* createZK(const engine::Value& arg) { return createScreen<SignPhone>(arg); }
    ZKID getZKID() override { return ZKID_SIGN_PHONE; }
    bool initZKLayer(const engine::Value& arg) override;
    void topRightTouched() override;
    void httpReceived(engine::CustomEvent* ev) override;

    void btnTouched(engine::Widget* sender, engine::TouchPhase type);

    bool isAgreed() const { return agreed_; }
    JQEditBox* getMobileField() const { return mobileField_; }
    engine::CheckBox* getAgreeBox() const { return agreeBox_; }
    engine::Button* getRegisterButton() const { return registerButton_; }

  private:
    void registerTouched();
    void agreementTouched();

    bool agreed_ = true;
    JQEditBox* mobileField_ = nullptr;
    engine::CheckBox* agreeBox_ = nullptr;
    engine::Button* registerButton_ = nullptr;
};

}  // namespace tolvar
