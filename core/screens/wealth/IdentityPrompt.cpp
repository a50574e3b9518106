/*
 * Shows the box that asks for identity verification and opens that screen when its button is
 * pressed.
 */
#include "core/screens/wealth/IdentityPrompt.h"

#include "core/app/ScreenCalls.h"
#include "core/app/ZKMain.h"
#include "core/bridge/ZKUtils.h"
#include "core/widgets/ZKMsgBox.h"

namespace tolvar {

void showIdentityPrompt() {
    ZKUtils::sendUmengEvent("p_1_0_0_tips_id");
    ZKMain* main = screen::navigator();
    if (main == nullptr) return;
    ZKMsgBox* box = main->showMsgBox(
        MSG_ICON, "身份验证",
        "为了保障您的权益，Tolvar需要对您的身\n份进行认证，在您完成身份认证后才可以进\n行投资理财~",
        "立即认证", "", "img/icon_idcard.png");
    if (box == nullptr) return;
    // This runs later, so it looks the navigator up again instead of keeping the pointer used to
    // show the box; any code but kOkCode does nothing.
    box->callback = [](int code, const std::string&, const std::string&) {
        if (code != ZKMsgBox::kOkCode) return;
        if (ZKMain* navigator = screen::navigator())
            navigator->pushLayer(ZKID_ID_CARD, engine::Value::null(), false);
    };
}

}  // namespace tolvar
