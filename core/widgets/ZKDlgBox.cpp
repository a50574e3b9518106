/*
 * Builds the option rows and answers taps through one shared handler. The tag of the touched
 * widget is the result, so each row carries its index. btnTouched reports first and closes
 * afterwards, and it closes the dialog only if the navigator still holds this one.
 */
#include "core/widgets/ZKDlgBox.h"

#include <new>

#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/app/ZKManager.h"
#include "core/widgets/OptionDialogParts.h"

namespace tolvar {
namespace {

constexpr float kRowWidth = 770;
constexpr float kRowHeight = 120;
constexpr float kFirstRowBelowTopBar = 280;
constexpr std::uint8_t kDimming = 20;

struct RowPictures {
    const char* normal;
    const char* pressed;
};

// Four options get the top pictures for index 0, the plain ones for 1 and 2, and the bottom
// pictures for 3.
RowPictures picturesOf(std::size_t index, std::size_t count) {
    if (index == 0) return {"img/msg_top_w.png", "img/msg_top_w_s.png"};
    if (index + 1 == count) return {"img/msg_bot_w.png", "img/msg_bot_w_s.png"};
    return {"img/img_white.png", "img/img_gray.png"};
}

}  // namespace

ZKDlgBox* ZKDlgBox::create(const std::vector<std::string>& options, const int& selected) {
    auto* box = new (std::nothrow) ZKDlgBox();
    if (box == nullptr) return nullptr;
    // A step that fails leaves a half-built dialog, which is deleted here, so the caller gets a
    // complete dialog or null.
    if (!box->initDlgBox(options, selected)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

bool ZKDlgBox::initDlgBox(const std::vector<std::string>& options, const int& selected) {
    if (!engine::ColorLayer::init(engine::Rgba(0, 0, 0, kDimming), {SCREEN_W, SCREEN_H})) return false;
    selected_ = selected;
    const auto touched = [this](engine::Widget* sender, engine::TouchPhase type) {
        btnTouched(sender, type);
    };

    if (!addDismissArea(*this, kDismissed, touched)) return false;

    const float s = SCALE;
    const engine::Size rowSize{kRowWidth * s, kRowHeight * s};
    for (std::size_t i = 0; i < options.size(); ++i) {
        const RowPictures pictures = picturesOf(i, options.size());
        engine::Button* row = engine::Button::create(pictures.normal, pictures.pressed);
        if (row == nullptr) return false;
        row->setNineSlice(true);
        row->setContentSize(rowSize);
        // Each row lies one row height below the last, without a gap: with SCALE 1 the positions
        // are 280, 400 and 520 below the top bar.
        row->setPosition(
            CENTER_X, SCREEN_H - TOP_H - kFirstRowBelowTopBar * s - static_cast<float>(i) * rowSize.height);
        row->setTag(static_cast<int>(i));
        row->onTouch(touched);
        if (!decorateOptionRow(*row, options[i], static_cast<int>(i) == selected, i + 1 == options.size()))
            return false;
        addChild(row, 1);
        rows_.push_back(row);
    }

    return swallowTouchesUnder(*this);
}

engine::Button* ZKDlgBox::getRow(int index) const {
    // The test is made on the signed index, before the cast would turn kDismissed (-1) into a huge
    // position.
    if (index < 0 || index >= getRowCount()) return nullptr;
    return rows_[static_cast<std::size_t>(index)];
}

void ZKDlgBox::btnTouched(engine::Widget* sender, engine::TouchPhase type) {
    if (type != engine::TouchPhase::Ended || sender == nullptr) return;
    // The callback may open another dialog in this slot; this one lives until the tap is handled.
    const engine::Retained<engine::Node> keep(this);
    // The tag is read before the callback runs, since that call may take the dialog and its rows
    // away.
    const int index = sender->getTag();
    if (callback) callback(index);
    ZKMain* main = ZKManager::getInstance()->getZKMain();
    // Without the comparison, a dialog opened by the callback would be closed in place of this
    // one.
    if (main != nullptr && main->getDlgBox() == this) main->removeDlgBox();
}

}  // namespace tolvar
