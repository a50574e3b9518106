/*
 * Builds three password rows and a button, checks the typed text locally and sends the change for
 * the mobile number held in ZKDATA. A touch on the button runs firstProblem: a message from it
 * goes out as a toast and ends the attempt, while an empty result lets the request go. The answer
 * comes back through httpReceived, which leaves the screen on mod_success and otherwise stays on
 * it.
 */
#include "core/screens/settings/ChangePwd.h"

#include <string>

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/data/ZKDATA.h"
#include "core/net/AnswerReading.h"
#include "core/net/ZKEndpoints.h"
#include "core/widgets/FormRows.h"
#include "core/widgets/JQEditBox.h"

namespace tolvar {

bool ChangePwd::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    const float y0 = SCREEN_H - TOP_H - 130 * SCALE;
    const float y1 = y0 - 175 * SCALE;
    const float y2 = y1 - 175 * SCALE;
    oldField_ = addRow(y0, "原密码", "输入您的原登录密码");
    newField_ = addRow(y1, "新密码", "6-20位字母、数字和符号");
    confirmField_ = addRow(y2, "确认新密码", "再次输入您的新密码");
    // firstProblem reads all three fields without a null check, so the screen must not open with
    // one of them absent.
    if (oldField_ == nullptr || newField_ == nullptr || confirmField_ == nullptr) return false;
    return form::addRedButton(this, "修改", {CENTER_X, y2 - 200 * SCALE}, [this] { changeTouched(); }) !=
           nullptr;
}

JQEditBox* ChangePwd::addRow(float y, const char* label, const char* placeholder) {
    const form::RowSpec row{y, label, true, 300 * SCALE, EDIT_LOGIN_PWD, 30 * SCALE, 680 * SCALE};
    JQEditBox* field = form::addFormRow(this, row).field;
    if (field != nullptr) field->setPlaceHolder(placeholder);
    return field;
}

// Checks run from the top row down and stop at the first failure, so one toast shows at a time.
// The confirmation gets no format check of its own: it has to equal the new password, which has
// already passed. With "abc1234" above and "abc123" below, only the last comparison fails.
std::string ChangePwd::firstProblem() const {
    if (oldField_->getText().empty()) return "原密码不能为空";
    if (std::string m = oldField_->checkValidation(); !m.empty()) return m;
    if (newField_->getText().empty()) return "新密码不能为空";
    if (std::string m = newField_->checkValidation(); !m.empty()) return m;
    if (confirmField_->getText().empty()) return "确认密码不能为空";
    if (newField_->getText() != confirmField_->getText()) return "请输入的新密码和确认新密码保持一致";
    return "";
}

void ChangePwd::changeTouched() {
    if (const std::string problem = firstProblem(); !problem.empty()) {
        screen::toast(problem);
        return;
    }
    sendFastHttp({{kBaseUrlKey, PATH_MOD_USER_PASSWD},
                  {"mobileNo", ZKDATA::getMobileNo()},
                  {"oldPw", oldField_->getText()},
                  {"newPw", newField_->getText()}});
}

void ChangePwd::httpReceived(engine::CustomEvent* ev) {
    ZKLayer::httpReceived(ev);
    const rapidjson::Value* body = answer::body(ev);
    if (body == nullptr) return;
    const std::string status = answer::text(body, "statusCode");
    if (status == "mod_success") {
        screen::navigator()->popLayer(engine::Value::null(), true);
    } else if (status == "pw_fail") {
        // The wording comes from the service, and the screen stays open for another try.
        screen::noticeBox(answer::text(body, "statusMessage"));
    } else {
        answer::logUnknown(body);
    }
}

}  // namespace tolvar
