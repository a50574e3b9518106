#pragma once

#include <functional>
#include <string>

#include "core/app/ZKMain.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace tolvar {

class JQEditBox;

// Message box kinds, declared opaquely by the navigator.
enum ZKMSG : int {
    MSG_NOTICE = 0,    // one full-width button
    MSG_CONFIRM = 1,   // ok on the right, cancel on the left
    MSG_PASSWORD = 2,  // as MSG_CONFIRM, with a password field
    MSG_ICON = 3,      // icon, left-aligned message, one button and a close cross
};

// The app's modal dialog: a centred panel over a dimmed screen that swallows every touch until one
// of its buttons is pressed. Made only by ZKMain::showMsgBox; closes itself on the first press.
class ZKMsgBox : public engine::ColorLayer {
  public:
    // Button tags, handed to the callback as its code.
    static constexpr int kOkCode = 0;
    static constexpr int kCancelCode = 1;

    // (code, validation message, password input); set by the caller on the box it was given.
    using Callback =
        std::function<void(int code, const std::string& validationMessage, const std::string& input)>;
    Callback callback;
    // Runs once, after the box has gone at the user's word: one of its buttons, or the back key.
    std::function<void()> onClosed;

    // Null when the box cannot be built (a missing picture or font).
    static ZKMsgBox* create(ZKMSG kind, const std::string& title, const std::string& text,
                            const std::string& okText, const std::string& cancelText,
                            const std::string& icon);
    using engine::ColorLayer::init;
    bool init(ZKMSG kind, const std::string& title, const std::string& text, const std::string& okText,
              const std::string& cancelText, const std::string& icon);

    // The password field's verdict for MSG_PASSWORD; "" for the other kinds.
    std::string checkValidation();
    // The typed password for MSG_PASSWORD; "" for the other kinds.
    std::string getPwdInput();
    // The handler of every button; acts when a touch ends on it.
    void btnTouched(engine::Widget* sender, engine::TouchPhase type);
    // Runs onClosed, if it has not run yet; called by whoever took the box away.
    void closedByUser();

    ZKMSG getKind() const { return kind_; }
    engine::Label* getMessageLabel() const { return messageLabel_; }
    // The panel behind the texts; the buttons sit below its bottom edge.
    engine::Node* getPanel() const { return panel_; }
    // The password field of MSG_PASSWORD; null for the other kinds.
    JQEditBox* getPwdField() const { return pwdField_; }

  private:
    // The framed login-password field above the buttons.
    bool addPasswordField(engine::Node* panel, float panelWidth);
    // Closes this box through the navigator when it is the one the navigator holds.
    void close();

    ZKMSG kind_ = MSG_NOTICE;
    engine::Label* messageLabel_ = nullptr;
    engine::Node* panel_ = nullptr;
    JQEditBox* pwdField_ = nullptr;
};

}  // namespace tolvar
