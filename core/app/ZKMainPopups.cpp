/*
 * Takes the navigator's popups down. The slot node is removed and nulled, so a second call does
 * nothing, and the pointer paired with it is cleared too.
 */
#include "core/app/ZKMain.h"

namespace tolvar {

void ZKMain::clearPopupSlot(engine::Node*& node) {
    if (node == nullptr) return;
    removeChild(node, true);
    node = nullptr;
}

void ZKMain::removeDlgBox() {
    clearPopupSlot(dlgBoxNode_);
    dlgBox_ = nullptr;
}

void ZKMain::removeListDlgBox() {
    clearPopupSlot(listDlgBoxNode_);
    listDlgBox_ = nullptr;
}

void ZKMain::removeTPPopup() {
    clearPopupSlot(tpPopupNode_);
    tpPopup_ = nullptr;
}

}  // namespace tolvar
