#pragma once

#include "core/app/ZKLayer.h"

namespace tolvar {

class JQEditBox;

// The end of registration: congratulations, the share code of the friend who invited the user, and
// the hand-over to the home screen with the bonuses it announces ({1: 500} or {1: 500, 2: 200}).
class SignSuccess : public ZKLayer {
  public:
    static constexpr int kRegistrationBonus = 500;
    static constexpr int kShareBonus = 200;

    static SignSuccess* createZK(const engine::Value& arg) { return createScreen<SignSuccess>(arg); }
    ZKID getZKID() override { return ZKID_SIGN_SUCCESS; }
    bool initZKLayer(const engine::Value& arg) override;
    void topLeftTouched() override;
    void httpReceived(engine::CustomEvent* ev) override;

    void claimTouched();
    void noShareCodeTouched();
    void whatIsShareCodeTouched();

    JQEditBox* getShareCodeField() const { return shareCodeField_; }

  private:
    JQEditBox* shareCodeField_ = nullptr;
};

}  // namespace tolvar
