#include "core/widgets/IdentityForm.h"

#include <string>
#include <utility>

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKLayer.h"
#include "core/data/ZKDATA.h"
#include "core/net/AnswerReading.h"
#include "core/net/IdentityAnswers.h"
#include "core/net/ZKEndpoints.h"
#include "core/widgets/FormRows.h"
#include "core/widgets/JQEditBox.h"

namespace tolvar {

bool IdentityForm::build(ZKLayer* screen, const Layout& at, std::function<void()> verifyTouched) {
    if (form::addHint(screen, "为了维护您的权益，完成身份验证后，才可以进行理财投资", FS_MINI,
                      {at.hintX, at.hintY}) == nullptr)
        return false;
    nameField_ =
        form::addFormRow(screen, {at.nameY, "真实姓名", true, 250 * SCALE, EDIT_REAL_NAME, 30 * SCALE}).field;
    idCardField_ =
        form::addFormRow(screen, {at.idCardY, "身份证号", true, 250 * SCALE, EDIT_ID_CARD, 30 * SCALE}).field;
    if (nameField_ == nullptr || idCardField_ == nullptr) return false;
    return form::addRedButton(screen, "立即验证", {CENTER_X, at.buttonY}, std::move(verifyTouched)) !=
           nullptr;
}

bool IdentityForm::filledIn() const {
    for (JQEditBox* field : {nameField_, idCardField_}) {
        if (const std::string m = field->checkValidation(); !m.empty()) {
            screen::toast(m);
            return false;
        }
    }
    return true;
}

void IdentityForm::send(ZKLayer* screen) const {
    screen->sendFastHttp({{kBaseUrlKey, PATH_IDCARD_BINDING},
                          {"mobileNo", ZKDATA::getMobileNo()},
                          {"relNm", nameField_->getText()},
                          {"idCardNo", idCardField_->getText()}});
}

bool IdentityForm::accepted(engine::CustomEvent* ev) const {
    const rapidjson::Value* body = answer::body(ev);
    if (body == nullptr) return false;
    const std::string status = answer::text(body, "statusCode");
    if (status == "idcard_bind_success") {
        ZKDATA::setRealNm(nameField_->getText());
        ZKDATA::setIdCardNo(idCardField_->getText());
        return true;
    }
    if (answer::isIdentityRefusal(status)) {
        screen::noticeBox(answer::text(body, "statusMessage"));
    } else {
        answer::logUnknown(body);
    }
    return false;
}

}  // namespace tolvar
