#include "core/app/ZKMain.h"
#include "core/widgets/TPPopup.h"

namespace tolvar {

TPPopup* ZKMain::showTPPopup(int kind, const std::string& p, const std::string& a) {
    TPPopup* popup = TPPopup::createPopup(kind, p, a);
    if (popup == nullptr) return nullptr;
    // One at a time: an older popup would stay on screen with nobody holding it.
    removeTPPopup();
    addChild(popup, kZTPPopup);
    tpPopup_ = popup;
    tpPopupNode_ = popup;
    popup->tapEditBox();
    return popup;
}

}  // namespace tolvar
