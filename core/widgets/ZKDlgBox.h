#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"

namespace tolvar {

// The option dialog: a short column of texts under the top bar over a slightly dimmed screen, the
// current choice ticked. One tap reports the row's index (or kDismissed for a tap outside the rows)
// and closes the dialog; every touch stays with it while it is open. Made by ZKMain::showDlgBox.
class ZKDlgBox : public engine::ColorLayer {
  public:
    static constexpr int kDismissed = -1;

    // Set by the caller on the dialog it was given; unset, a tap only closes the dialog.
    std::function<void(int index)> callback;

    static ZKDlgBox* create(const std::vector<std::string>& options, const int& selected);
    using engine::ColorLayer::init;
    bool initDlgBox(const std::vector<std::string>& options, const int& selected);

    // The handler of every row and of the background; acts when a touch ends on it.
    void btnTouched(engine::Widget* sender, engine::TouchPhase type);

    int getSelected() const { return selected_; }
    // Null outside the rows.
    engine::Button* getRow(int index) const;
    int getRowCount() const { return static_cast<int>(rows_.size()); }

  private:
    int selected_ = kDismissed;
    std::vector<engine::Button*> rows_;
};

}  // namespace tolvar
