#pragma once

#include <functional>

#include "engine/event/Event.h"

namespace tolvar {

class JQEditBox;
class ZKLayer;

// The identity form of registration and of the settings: the hint, the 真实姓名 and 身份证号 rows
// and 立即验证, the binding request of the signed-in number and the reading of its answer.
class IdentityForm {
  public:
    // Heights of the hint's, the rows' and the button's centres; the hint starts at `hintX`.
    struct Layout {
        float hintX;
        float hintY;
        float nameY;
        float idCardY;
        float buttonY;
    };

    // Adds the form to `screen`; `verifyTouched` runs on 立即验证. False when a part cannot be made.
    bool build(ZKLayer* screen, const Layout& at, std::function<void()> verifyTouched);
    // Both fields checked in turn; the first problem is shown as a toast.
    bool filledIn() const;
    // Sends the binding of the number to the typed name and ID-card number.
    void send(ZKLayer* screen) const;
    // The binding's answer: true when the service accepted it (the user record then holds both);
    // its refusals are shown, other answers logged.
    bool accepted(engine::CustomEvent* ev) const;

    JQEditBox* nameField() const { return nameField_; }
    JQEditBox* idCardField() const { return idCardField_; }

  private:
    JQEditBox* nameField_ = nullptr;
    JQEditBox* idCardField_ = nullptr;
};

}  // namespace tolvar
