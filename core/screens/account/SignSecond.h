#pragma once

#include <string>

#include <rapidjson/document.h>

#include "core/app/ZKLayer.h"
#include "engine/ui/Button.h"

namespace tolvar {

class JQEditBox;

// Third registration step: the login password, which creates the account with the verified number
// and code of the screen's argument ({1: number, 2: code}). On success the new user is stored and
// counts as logged in, and the identity step replaces this screen.
class SignSecond : public ZKLayer {
  public:
    static SignSecond* createZK(const engine::Value& arg) { return createScreen<SignSecond>(arg); }
    ZKID getZKID() override { return ZKID_SIGN_SECOND; }
    bool initZKLayer(const engine::Value& arg) override;
    void httpReceived(engine::CustomEvent* ev) override;

    void nextTouched();
    void toggleTouched();

    const std::string& getMobileNo() const { return mobileNo_; }
    const std::string& getSmsCode() const { return smsCode_; }
    bool isPasswordVisible() const { return passwordVisible_; }
    JQEditBox* getPasswordField() const { return passwordField_; }
    engine::Button* getToggle() const { return toggle_; }

  private:
    void storeNewUser(const rapidjson::Value* body);

    std::string mobileNo_;
    std::string smsCode_;
    bool passwordVisible_ = false;
    JQEditBox* passwordField_ = nullptr;
    engine::Button* toggle_ = nullptr;
};

}  // namespace tolvar
