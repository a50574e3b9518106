/*
 * Adds toasts to the main node without holding a pointer, so a new one replaces nothing.
 */
#include "core/app/ZKMain.h"
#include "core/bridge/ZKUtils.h"
#include "core/widgets/ZKToast.h"

namespace tolvar {

void ZKMain::showToast(const std::string& text) {
    ZKToast* toast = ZKToast::create(text);
    if (toast == nullptr) return;
    addChild(toast, kZToast);
    ZKUtils::hideAllEditBoxes();
}

}  // namespace tolvar
