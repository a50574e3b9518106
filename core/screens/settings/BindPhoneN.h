#pragma once

#include <string>

#include "core/app/ZKLayer.h"
#include "core/widgets/JQEditBoxDelegate.h"

namespace tolvar {

class JQEditBox;
class SMSPanel;

// Second step of changing the bound number: the new number, a code sent to it, and the rebinding.
// A number the service already knows blocks the step with the service's words until a later code
// goes out. On success the record and the gesture lock follow the new number and the flow returns to
// the screen below it.
class BindPhoneN : public ZKLayer, public JQEditBoxDelegate {
  public:
    static BindPhoneN* createZK(const engine::Value& arg) { return createScreen<BindPhoneN>(arg); }
    ZKID getZKID() override { return ZKID_BIND_PHONE_N; }
    bool initZKLayer(const engine::Value& arg) override;
    void layerLoadFinished() override;
    void httpReceived(engine::CustomEvent* ev) override;
    void editBoxEditingDidEnd(JQEditBox* box) override;

    void nextTouched();
    void voiceTouched();

    JQEditBox* getMobileField() const { return mobileField_; }
    SMSPanel* getPanel() const { return panel_; }
    bool isMobileTaken() const { return mobileTaken_; }

  private:
    void sendAnswered(const std::string& status, const std::string& message);
    void rebound(const std::string& newMobileNo);

    JQEditBox* mobileField_ = nullptr;
    SMSPanel* panel_ = nullptr;
    bool mobileTaken_ = false;
    std::string takenMessage_;
};

}  // namespace tolvar
