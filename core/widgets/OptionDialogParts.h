#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"

namespace tolvar {

// The look both option dialogs give a row: its text on the left, a tick on the right when it is the
// current choice, and a separator along its bottom unless it is the last row. False when a part
// cannot be made.
bool decorateOptionRow(engine::Button& row, const std::string& text, bool ticked, bool last);

// The full-screen button under a dialog's rows: a tap outside them reaches `touched` with `tag`.
bool addDismissArea(engine::Node& dialog, int tag, const engine::Widget::TouchCallback& touched);

// Every touch that begins while `dialog` is shown stays with it: the screens below hear nothing.
bool swallowTouchesUnder(engine::Node& dialog);

}  // namespace tolvar
