#pragma once

#include <functional>
#include <vector>

#include "core/widgets/ZKScrollView.h"
#include "engine/base/Value.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"

namespace tolvar {

// The list dialog: rows of any number in a centred white frame over a slightly dimmed screen, the
// current choice ticked. A list taller than two thirds of the screen scrolls; a drag chooses nothing.
// One tap on a row reports its index (a tap outside the frame kDismissed) and closes the dialog;
// every touch stays with it while it is open. Made by ZKMain::showListDlgBox.
class ZKListDlgBox : public engine::ColorLayer {
  public:
    static constexpr int kDismissed = -3;
    // The frame's tag; a tap on it between rows reports nothing.
    static constexpr int kFrameTag = -2;

    // Set by the caller on the dialog it was given; unset, a tap only closes the dialog.
    std::function<void(int index)> callback;

    // Each row's key 0 is its text; the other keys are the caller's.
    static ZKListDlgBox* create(const std::vector<engine::IntValueMap>& rows, const int& selected);
    using engine::ColorLayer::init;
    bool initListDlgBox(const std::vector<engine::IntValueMap>& rows, const int& selected);

    // The handler of every row and of the background; acts when a touch ends on it.
    void btnTouched(engine::Widget* sender, engine::TouchPhase type);

    int getSelected() const { return selected_; }
    ZKScrollView* getScrollView() const { return scrollView_; }
    // Null outside the rows.
    engine::Button* getRow(int index) const;
    int getRowCount() const { return static_cast<int>(rows_.size()); }

  private:
    int selected_ = kDismissed;
    ZKScrollView* scrollView_ = nullptr;
    std::vector<engine::Button*> rows_;
};

}  // namespace tolvar
