#include "core/screens/settings/IDCard.h"

#include "core/app/ScreenCalls.h"
#include "core/app/ZKConst.h"
#include "core/app/ZKMain.h"

namespace tolvar {

bool IDCard::initZKLayer(const engine::Value& arg) {
    if (!ZKLayer::initZKLayer(arg)) return false;
    const float y0 = SCREEN_H - TOP_H - 120 * SCALE;
    const float y1 = y0 - 135 * SCALE;
    const float y2 = y1 - 175 * SCALE;
    return form_.build(this, {50 * SCALE, y0, y1, y2, y2 - 200 * SCALE}, [this] { verifyTouched(); });
}

void IDCard::verifyTouched() {
    if (form_.filledIn()) form_.send(this);
}

void IDCard::httpReceived(engine::CustomEvent* ev) {
    ZKLayer::httpReceived(ev);
    if (form_.accepted(ev)) screen::navigator()->popLayer(engine::Value::null(), true);
}

}  // namespace tolvar
