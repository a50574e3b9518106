#pragma once

#include <string>

#include "core/app/ZKID.h"

namespace tolvar {

// What the bars show for one screen.
struct BarConfig {
    // False leaves the top bar as it is.
    bool updateTop = true;
    ZKTOP layout = ZKTOP_TITLE;
    std::string left;
    std::string title;
    std::string right;
    // The selected tab 0..2, or kNoTab to hide and disable the bottom bar.
    int tab = kNoTab;

    static constexpr int kNoTab = -1;
};

// The bars of screen `id` whose own title is `ownTitle` (ZKLayer::getOwnTitle), arriving from screen
// `leftID`.
BarConfig barConfigFor(ZKID id, const std::string& ownTitle, ZKID leftID, bool loggedIn);

}  // namespace tolvar
