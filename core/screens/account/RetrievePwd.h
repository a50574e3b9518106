#pragma once

#include "core/app/ZKLayer.h"
#include "core/widgets/JQEditBoxDelegate.h"

namespace tolvar {

class JQEditBox;
class SMSPanel;

// First step of recovering a forgotten login password: the number, which must be registered, and
// the SMS code sent to it. A correct code replaces this screen by the new-password screen.
class RetrievePwd : public ZKLayer, public JQEditBoxDelegate {
  public:
    static RetrievePwd* createZK(const engine::Value& arg) { return createScreen<RetrievePwd>(arg); }
    ZKID getZKID() override { return ZKID_RETRIEVE_PWD; }
    bool initZKLayer(const engine::Value& arg) override;
    void layerLoadFinished() override;
    void httpReceived(engine::CustomEvent* ev) override;
    void editBoxEditingDidEnd(JQEditBox* box) override;

    void nextTouched();
    void voiceTouched();

    bool isRegistered() const { return registered_; }
    JQEditBox* getMobileField() const { return mobileField_; }
    SMSPanel* getPanel() const { return panel_; }

  private:
    bool registered_ = false;
    JQEditBox* mobileField_ = nullptr;
    SMSPanel* panel_ = nullptr;
};

}  // namespace tolvar
