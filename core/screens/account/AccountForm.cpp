/*
 * Holds the form checks made before a request is sent. The first check that fails toasts its
 * reason and ends the function, so the user sees one message at a time.
 */
#include "core/screens/account/AccountForm.h"

#include "core/app/ScreenCalls.h"
#include "core/widgets/JQEditBox.h"

namespace tolvar::account {

bool passwordReady(JQEditBox* passwordField) {
    if (passwordField->getText().empty()) {
        screen::toast("密码不能为空");
        return false;
    }
    if (const std::string m = passwordField->checkValidation(); !m.empty()) {
        screen::toast(m);
        return false;
    }
    return true;
}

bool registeredMobileReady(JQEditBox* mobileField, bool registered) {
    if (const std::string m = mobileField->checkValidation(); !m.empty()) {
        screen::toast(m);
        return false;
    }
    // Tested after the format, since the flag says nothing useful about a malformed number.
    if (!registered) {
        screen::toast("该手机号码尚未注册");
        return false;
    }
    return true;
}

}  // namespace tolvar::account
