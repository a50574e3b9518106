/*
 * Builds a column of option rows whose pictures depend on their place in it. The base dialog is
 * set up first, then the rows are stacked downwards, and the touch blocker comes last; a step that
 * fails ends init with false.
 */
#include "core/widgets/ZKDlgBox.h"

#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"
#include "core/widgets/OptionDialogParts.h"

namespace tolvar {
namespace {

constexpr float kRowWidth = 770;
constexpr float kRowHeight = 120;
constexpr float kFirstRowBelowTopBar = 280;

struct RowPictures {
    const char* normal;
    const char* pressed;
};

// The tests run in order, so a single option takes the top pictures, while three options take top,
// plain and bottom.
RowPictures picturesOf(std::size_t index, std::size_t count) {
    if (index == 0) return {"img/msg_top_w.png", "img/msg_top_w_s.png"};
    if (index + 1 == count) return {"img/msg_bot_w.png", "img/msg_bot_w_s.png"};
    return {"img/img_white.png", "img/img_gray.png"};
}

}  // namespace

ZKDlgBox* ZKDlgBox::create(const std::vector<std::string>& options, const int& selected) {
    return engine::createInitialized<ZKDlgBox>(options, selected);
}

bool ZKDlgBox::init(const std::vector<std::string>& options, const int& selected) {
    if (!initOptionDialog(selected, kDismissed)) return false;
    const float s = SCALE;
    const engine::Size rowSize{kRowWidth * s, kRowHeight * s};
    for (std::size_t i = 0; i < options.size(); ++i) {
        const RowPictures pictures = picturesOf(i, options.size());
        engine::Button* row =
            addRow(*this, pictures.normal, pictures.pressed, rowSize, options[i], i, options.size());
        if (row == nullptr) return false;
        // At scale 1 the rows get 280, 400 and 520 below the top bar.
        row->setPosition(
            CENTER_X, SCREEN_H - TOP_H - kFirstRowBelowTopBar * s - static_cast<float>(i) * rowSize.height);
    }
    return swallowTouchesUnder(*this);
}

void ZKDlgBox::leave(ZKMain& main) {
    // A dialog that main no longer holds must not remove its successor.
    if (main.getDlgBox() == this) main.removeDlgBox();
}

}  // namespace tolvar
