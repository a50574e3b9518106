#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"

namespace tolvar {

class ZKMain;

// What both option dialogs are: a slightly dimmed full-screen layer with rows of texts, the current
// choice ticked. One tap reports the row's index (or the dialog's dismissing tag for a tap outside
// the rows) and closes the dialog; every touch stays with it while it is open.
class OptionDialog : public engine::ColorLayer {
  public:
    // Set by the caller on the dialog it was given; unset, a tap only closes the dialog.
    std::function<void(int index)> callback;

    // The handler of every row and of the background; acts when a touch ends on it.
    void btnTouched(engine::Widget* sender, engine::TouchPhase type);
    int getSelected() const { return selected_; }
    // Null outside the rows.
    engine::Button* getRow(int index) const;
    int getRowCount() const { return static_cast<int>(rows_.size()); }

  protected:
    // Dims the screen and lays the dismissing area, tagged `dismissedTag`, under the rows to come.
    bool initOptionDialog(int selected, int dismissedTag);
    // Makes row `index` of `count` in its pictures and size, with the rows' look, the dialog's handler
    // and its index as tag, and adds it to `parent`; null when a part cannot be made.
    engine::Button* addRow(engine::Node& parent, const char* picture, const char* pressedPicture,
                           engine::Size size, const std::string& text, std::size_t index, std::size_t count);
    // The dialog is done: it leaves the navigator when it is still the navigator's one.
    virtual void leave(ZKMain& main) = 0;

  private:
    int selected_ = -1;
    std::vector<engine::Button*> rows_;
};

}  // namespace tolvar
