#pragma once

#include <rapidjson/document.h>

#include "core/app/ZKLayer.h"
#include "core/widgets/JQEditBoxDelegate.h"
#include "engine/ui/Button.h"

namespace tolvar {

class JQEditBox;

// Sign-in with mobile number and login password. The number is checked with the service as soon as
// it is confirmed, so the login button can refuse an unregistered number without a round trip. On
// success the screen pops back to the screen that asked for the login.
class Login : public ZKLayer, public JQEditBoxDelegate {
  public:
    static Login* createZK(const engine::Value& arg) { return createScreen<Login>(arg); }
    ZKID getZKID() override { return ZKID_LOGIN; }
    bool initZKLayer(const engine::Value& arg) override;
    void layerLoadFinished() override;
    void topRightTouched() override;
    void httpReceived(engine::CustomEvent* ev) override;
    void editBoxEditingDidEnd(JQEditBox* box) override;

    void loginTouched();
    void forgetTouched();

    bool isRegistered() const { return registered_; }
    JQEditBox* getMobileField() const { return mobileField_; }
    JQEditBox* getPasswordField() const { return passwordField_; }
    engine::Button* getLoginButton() const { return loginButton_; }

  private:
    void loginAnswered(const rapidjson::Value* body);
    void storeUser(const rapidjson::Value* body);

    bool registered_ = false;
    JQEditBox* mobileField_ = nullptr;
    JQEditBox* passwordField_ = nullptr;
    engine::Button* loginButton_ = nullptr;
};

}  // namespace tolvar
