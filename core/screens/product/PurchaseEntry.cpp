/*
 * Decides from the user's state which screen or box comes next on the way to a purchase. The login
 * is tested before the ID number and a failed test ends the call, so index travels on only when
 * both hold; nothing here resumes the purchase afterwards.
 */
#include "core/screens/product/PurchaseEntry.h"

#include "core/app/ScreenCalls.h"
#include "core/app/ZKMain.h"
#include "core/data/ZKDATA.h"
#include "core/widgets/ZKMsgBox.h"

namespace tolvar {

void enterPurchase(int index) {
    ZKMain* main = screen::navigator();
    if (!ZKDATA::isLoginUser()) {
        main->pushLayer(ZKID_SIGN_PHONE, engine::Value::null(), false);
        return;
    }
    if (ZKDATA::getIdCardNo().empty()) {
        ZKMsgBox* box = main->showMsgBox(MSG_ICON, "身份验证",
                                         "为了保障您的权益，Tolvar需要对您的身\n份进行认证，在您完成身份"
                                         "认证后才可以进\n行投资理财~",
                                         "立即认证", "", "img/icon_idcard.png");
        if (box != nullptr) {
            // Runs once the box is answered, so it asks for the navigator again instead of keeping
            // main. Codes other than kOkCode do nothing.
            box->callback = [](int code, const std::string&, const std::string&) {
                if (code == ZKMsgBox::kOkCode)
                    screen::navigator()->pushLayer(ZKID_ID_CARD, engine::Value::null(), false);
            };
        }
        return;
    }
    main->pushLayer(ZKID_PURCHASE, engine::Value(engine::IntValueMap{{1, engine::Value(index)}}), false);
}

}  // namespace tolvar
