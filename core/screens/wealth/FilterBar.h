#pragma once

#include <string>
#include <vector>

#include "core/widgets/ZKSwitch.h"

namespace tolvar {

// The texts of the wealth lists' filters, in the order their dialogs offer them.
inline const std::vector<std::string> kTimeOptions = {"全部时间", "近一个月", "近三个月", "近六个月",
                                                      "近一年"};
// The months each time option sends; 0 sends nothing.
inline constexpr int kTimeMonths[] = {0, 1, 3, 6, 12};

// A segment of a filter bar, `width` design pixels wide and 100 high, at the bar's middle height
// (100 below the top bar), anchored so that `anchorX` of it sits at `x`; null on failure.
ZKSwitch* makeFilterSegment(SWITCHTYPE kind, const std::string& text, float width, float anchorX, float x);

// The option a dialog reported, or -1 for a dismissal or an index outside the options.
int chosenOption(int index, std::size_t optionCount);

}  // namespace tolvar
