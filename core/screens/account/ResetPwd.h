#pragma once

#include <string>

#include "core/app/ZKLayer.h"

namespace tolvar {

class JQEditBox;

// Second step of password recovery: the new login password for the number the code was checked
// for (the screen's argument). Success pops back to the login screen and switches the gesture lock
// off.
class ResetPwd : public ZKLayer {
  public:
    static ResetPwd* createZK(const engine::Value& arg) { return createScreen<ResetPwd>(arg); }
    ZKID getZKID() override { return ZKID_RESET_PWD; }
    bool initZKLayer(const engine::Value& arg) override;
    void httpReceived(engine::CustomEvent* ev) override;

    void modifyTouched();

    const std::string& getMobileNo() const { return mobileNo_; }
    JQEditBox* getPasswordField() const { return passwordField_; }

  private:
    std::string mobileNo_;
    JQEditBox* passwordField_ = nullptr;
};

}  // namespace tolvar
