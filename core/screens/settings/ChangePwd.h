#pragma once

#include <string>

#include "core/app/ZKLayer.h"

namespace tolvar {

class JQEditBox;

// Changes the login password: the old one, and the new one typed twice. The service judges the old
// one; a refusal is shown with its message and the fields keep their text.
class ChangePwd : public ZKLayer {
  public:
    static ChangePwd* createZK(const engine::Value& arg) { return createScreen<ChangePwd>(arg); }
    ZKID getZKID() override { return ZKID_CHANGE_PWD; }
    bool initZKLayer(const engine::Value& arg) override;
    void httpReceived(engine::CustomEvent* ev) override;

    void changeTouched();

    JQEditBox* getOldField() const { return oldField_; }
    JQEditBox* getNewField() const { return newField_; }
    JQEditBox* getConfirmField() const { return confirmField_; }

  private:
    // The first check that fails, as its toast; "" when the change may be sent.
    std::string firstProblem() const;
    JQEditBox* addRow(float y, const char* label, const char* placeholder);

    JQEditBox* oldField_ = nullptr;
    JQEditBox* newField_ = nullptr;
    JQEditBox* confirmField_ = nullptr;
};

}  // namespace tolvar
