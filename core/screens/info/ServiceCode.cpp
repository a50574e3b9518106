/*
 * Builds a one-field form and sends the typed code with the user's mobile number to the bind
 * endpoint. A tap on the button runs the field's own validation before anything is sent. The
 * answer arrives in httpReceived, which either shows the service's message or stores the employee
 * and closes the screen.
 */
#include "core/screens/info/ServiceCode.h"

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/data/ZKDATA.h"
#include "core/net/AnswerReading.h"
#include "core/net/ZKEndpoints.h"
#include "core/widgets/FormRows.h"
#include "core/widgets/JQEditBox.h"

namespace tolvar {

bool ServiceCode::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    const float h = INPUT_SZ.height;
    // The row starts without a field width: the field gets what the label leaves over, and the
    // label can be measured only after addRowFrame has made it.
    form::RowSpec row{CENTER_Y, "填写服务码", false, 50 * SCALE, EDIT_SERVICE_CODE, 25 * SCALE};
    form::FormRow frame = form::addRowFrame(this, row);
    if (frame.label == nullptr) return false;
    row.fieldWidth = INPUT_SZ.width - (frame.label->getContentSize().width + 10 * SCALE);
    codeField_ = form::addRowField(frame, row);
    if (codeField_ == nullptr) return false;

    const float y = CENTER_Y + h + 100 * SCALE;
    engine::Label* first =
        form::addHint(this, "服务码代表为您服务的Tolvar金融员工的编码，", FS_SMALL, {130 * SCALE, y});
    engine::Label* second =
        form::addHint(this, "该员工将为您提供一对一的专业服务。", FS_SMALL, {50 * SCALE, y});
    if (first == nullptr || second == nullptr) return false;
    // The text's height is known only once the label exists, so the second hint is made level with
    // the first and then lowered.
    second->setPositionY(y - (10 * SCALE + second->getContentSize().height));

    submitButton_ =
        form::addRedButton(this, "提交", {CENTER_X, CENTER_Y - h - 50 * SCALE}, [this] { submitTouched(); });
    return submitButton_ != nullptr;
}

void ServiceCode::submitTouched() {
    const std::string message = codeField_->checkValidation();
    if (!message.empty()) {
        screen::toast(message);
        return;
    }
    sendFastHttp({{kBaseUrlKey, PATH_BIND_EMP_INVITE},
                  {"mobileNo", ZKDATA::getMobileNo()},
                  {"inviteCode", codeField_->getText()}});
}

void ServiceCode::httpReceived(engine::CustomEvent* ev) {
    ZKLayer::httpReceived(ev);
    const rapidjson::Value* body = answer::body(ev);
    if (body == nullptr) return;
    const std::string errorMsg = answer::text(body, "errorMsg");
    // Returning here keeps a refused code from overwriting the stored name and phone.
    if (!errorMsg.empty()) {
        screen::noticeBox(errorMsg);
        return;
    }
    ZKDATA::setServiceNm(answer::text(body, "empNm"));
    ZKDATA::setServiceNum(answer::text(body, "empPhone"));
    screen::navigator()->popLayer(engine::Value::null(), true);
}

}  // namespace tolvar
