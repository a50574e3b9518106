/*
 * Puts message boxes on the main node and holds the newest one; removeMsgBox detaches the held box
 * and clears the pointer.
 */
#include "core/app/ZKMain.h"
#include "core/bridge/ZKUtils.h"
#include "core/widgets/ZKMsgBox.h"

namespace tolvar {

ZKMsgBox* ZKMain::showMsgBox(ZKMSG kind, const std::string& title, const std::string& text,
                             const std::string& okText, const std::string& cancelText,
                             const std::string& icon) {
    ZKMsgBox* box = ZKMsgBox::create(kind, title, text, okText, cancelText, icon);
    if (box == nullptr) return nullptr;
    addChild(box, kZMsgBox);
    // An earlier box is not detached here; it stays a child but is no longer held.
    msgBox_ = box;
    ZKUtils::hideAllEditBoxes();
    return box;
}

void ZKMain::removeMsgBox() {
    if (msgBox_ == nullptr) return;
    msgBox_->removeFromParent(true);
    msgBox_ = nullptr;
}

}  // namespace tolvar
