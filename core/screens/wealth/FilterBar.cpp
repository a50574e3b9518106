/*
 * Makes the segments of a wealth list's filter bar and checks the index its option dialog reports.
 */
#include "core/screens/wealth/FilterBar.h"

#include "core/app/ZKConst.h"

namespace tolvar {

ZKSwitch* makeFilterSegment(SWITCHTYPE kind, const std::string& text, float width, float anchorX, float x) {
    ZKSwitch* segment = ZKSwitch::create(kind, ZKBTN_WHITE, text, {width * SCALE, 100 * SCALE}, true);
    if (segment == nullptr) return nullptr;
    segment->setAnchorPoint({anchorX, 0.5f});
    segment->setPosition(x, SCREEN_H - TOP_H - 100 * SCALE);
    return segment;
}

int chosenOption(int index, std::size_t optionCount) {
    // Negatives are ruled out before the cast, which would turn -1 into a huge unsigned number.
    return index >= 0 && static_cast<std::size_t>(index) < optionCount ? index : -1;
}

}  // namespace tolvar
