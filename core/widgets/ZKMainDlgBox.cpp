/*
 * Swaps the current dialog box for a new one, which is built first so that a failure leaves the
 * old.
 */
#include "core/app/ZKMain.h"
#include "core/widgets/ZKDlgBox.h"

namespace tolvar {

ZKDlgBox* ZKMain::showDlgBox(const std::vector<std::string>& options, const int& selected) {
    ZKDlgBox* box = ZKDlgBox::create(options, selected);
    if (box == nullptr) return nullptr;
    removeDlgBox();
    addChild(box, kZDlgBox);
    dlgBox_ = box;
    dlgBoxNode_ = box;
    return box;
}

}  // namespace tolvar
