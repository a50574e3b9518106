#pragma once

#include <vector>

#include "core/widgets/OptionDialog.h"
#include "core/widgets/ZKScrollView.h"
#include "engine/base/Value.h"

namespace tolvar {

// The list dialog: rows of any number in a centred white frame over a slightly dimmed screen, the
// current choice ticked. A list taller than two thirds of the screen scrolls; a drag chooses nothing.
// One tap on a row reports its index (a tap outside the frame kDismissed) and closes the dialog;
// every touch stays with it while it is open. Made by ZKMain::showListDlgBox.
class ZKListDlgBox : public OptionDialog {
  public:
    static constexpr int kDismissed = -3;
    // The frame's tag; a tap on it between rows reports nothing.
    static constexpr int kFrameTag = -2;

    // Each row's key 0 is its text; the other keys are the caller's.
    static ZKListDlgBox* create(const std::vector<engine::IntValueMap>& rows, const int& selected);
    using engine::ColorLayer::init;
    bool init(const std::vector<engine::IntValueMap>& rows, const int& selected);

    ZKScrollView* getScrollView() const { return scrollView_; }

  private:
    void leave(ZKMain& main) override;

    ZKScrollView* scrollView_ = nullptr;
};

}  // namespace tolvar
