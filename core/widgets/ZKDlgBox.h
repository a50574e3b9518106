#pragma once

#include <string>
#include <vector>

#include "core/widgets/OptionDialog.h"

namespace tolvar {

// The option dialog: a short column of texts under the top bar over a slightly dimmed screen, the
// current choice ticked. One tap reports the row's index (or kDismissed for a tap outside the rows)
// and closes the dialog; every touch stays with it while it is open. Made by ZKMain::showDlgBox.
class ZKDlgBox : public OptionDialog {
  public:
    static constexpr int kDismissed = -1;

    static ZKDlgBox* create(const std::vector<std::string>& options, const int& selected);
    using engine::ColorLayer::init;
    bool init(const std::vector<std::string>& options, const int& selected);

  private:
    void leave(ZKMain& main) override;
};

}  // namespace tolvar
