#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Retained.h"
#include "engine/event/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"

namespace tolvar {

// The strip of product terms under the top bar: three cells in view, the chosen one centred over a
// red marker. It moves only when its owner forwards drags, snaps to a cell on release and reports
// the chosen index through onDayChosen.
class DaySelBar : public engine::ColorLayer {
  public:
    // Seconds a snap takes, whatever its distance.
    static constexpr float kSnapSeconds = 0.2f;
    static constexpr int kCaptionTag = 100;

    static DaySelBar* create();
    bool init() override;

    // Called with the chosen index when a cell is tapped and again when a snap ends.
    std::function<void(int)> onDayChosen;

    // One cell per term, in order; the last one starts centred.
    void buildDays(const std::vector<std::string>& periods);
    void scrollToDay(long index, bool animated);
    void handleTouchMove(const engine::Touch* touch);
    void handleTouchEnd();
    // Advances a running snap; true while it still runs.
    bool updateAutoScroll(float dt);

    int getCurrentIndex() const { return current_; }
    bool isSnapping() const { return snapActive_; }
    const std::vector<engine::Retained<engine::Button>>& getCells() const { return cells_; }
    engine::Label* captionOf(std::size_t index) const;
    static float cellWidth() { return cellWidth_; }

  private:
    // Beyond the ends a drag is damped; a snap's steps (`snapping`) are not.
    void scrollDays(float dx, bool snapping);
    void btnTouched(engine::Widget* sender, engine::TouchPhase type);
    void reportChosen();

    // Shared by every bar; set when a bar is initialised.
    static inline float cellWidth_ = 0;
    static inline float dragRatio_ = 0;

    std::vector<engine::Retained<engine::Button>> cells_;
    int current_ = 0;
    int dragDirection_ = 0;
    bool snapActive_ = false;
    int snapDirection_ = 0;
    float snapRemaining_ = 0;
    float snapSpeed_ = 0;
};

}  // namespace tolvar
