/*
 * Shows a list dialog in place of the current one, which stays untouched when the new one cannot
 * be created.
 */
#include "core/app/ZKMain.h"
#include "core/widgets/ZKListDlgBox.h"

namespace tolvar {

ZKListDlgBox* ZKMain::showListDlgBox(const std::vector<engine::IntValueMap>& rows, const int& selected) {
    ZKListDlgBox* box = ZKListDlgBox::create(rows, selected);
    if (box == nullptr) return nullptr;
    removeListDlgBox();
    addChild(box, kZListDlgBox);
    listDlgBox_ = box;
    listDlgBoxNode_ = box;
    return box;
}

}  // namespace tolvar
