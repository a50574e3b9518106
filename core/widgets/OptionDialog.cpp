/*
 * Common part of a full-screen option list: a derived dialog calls initOptionDialog, then addRow
 * for its options in index order. A touch that ends on a row or on the area under the rows arrives
 * in btnTouched, which reports the sender's tag and then has the dialog leave.
 */
#include "core/widgets/OptionDialog.h"

#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/widgets/OptionDialogParts.h"

namespace tolvar {
namespace {

constexpr std::uint8_t kDimming = 20;

}  // namespace

bool OptionDialog::initOptionDialog(int selected, int dismissedTag) {
    if (!engine::ColorLayer::init(engine::Rgba(0, 0, 0, kDimming), {SCREEN_W, SCREEN_H})) return false;
    selected_ = selected;
    return addDismissArea(*this, dismissedTag, [this](engine::Widget* sender, engine::TouchPhase type) {
        btnTouched(sender, type);
    });
}

engine::Button* OptionDialog::addRow(engine::Node& parent, const char* picture, const char* pressedPicture,
                                     engine::Size size, const std::string& text, std::size_t index,
                                     std::size_t count) {
    engine::Button* row = engine::Button::create(picture, pressedPicture);
    if (row == nullptr) return nullptr;
    row->setNineSlice(true);
    row->setContentSize(size);
    row->setTag(static_cast<int>(index));
    row->onTouch([this](engine::Widget* sender, engine::TouchPhase type) { btnTouched(sender, type); });
    // The tick compares with selected_, so initOptionDialog has to run first. With a count of 3,
    // index 2 gives 2 + 1 == 3 and is drawn as the last row.
    if (!decorateOptionRow(*row, text, static_cast<int>(index) == selected_, index + 1 == count))
        return nullptr;
    parent.addChild(row, 1);
    // getRow looks up by position, so it agrees with the tags only while rows are added as 0, 1,
    // 2.
    rows_.push_back(row);
    return row;
}

engine::Button* OptionDialog::getRow(int index) const {
    if (index < 0 || index >= getRowCount()) return nullptr;
    return rows_[static_cast<std::size_t>(index)];
}

void OptionDialog::btnTouched(engine::Widget* sender, engine::TouchPhase type) {
    if (type != engine::TouchPhase::Ended || sender == nullptr) return;
    // The callback may open another dialog in this slot; this one lives until the tap is handled.
    const engine::Retained<engine::Node> keep(this);
    const int index = sender->getTag();
    if (callback) callback(index);
    if (ZKMain* main = ZKManager::getInstance()->getZKMain()) leave(*main);
}

}  // namespace tolvar
