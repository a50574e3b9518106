#pragma once

namespace tolvar {

class JQEditBox;

// The checks the account screens share before they send.
namespace account {

// A new password's checks before it is sent: "密码不能为空" when empty, else the field's own verdict,
// toasted. True when it may go.
bool passwordReady(JQEditBox* passwordField);
// A mobile number's checks before a step that needs a registered user: the field's own verdict, then
// "该手机号码尚未注册" when the service said so, toasted. True when the step may go on.
bool registeredMobileReady(JQEditBox* mobileField, bool registered);

}  // namespace account
}  // namespace tolvar
