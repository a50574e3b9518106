/*
 * Builds the gesture set or check screen for an id, passing the argument on; any other id gives
 * null.
 */
#include "core/app/ScreenFolders.h"
#include "core/screens/gesture/MimaCheck.h"
#include "core/screens/gesture/MimaSet.h"

namespace tolvar {

ZKLayer* makeGestureScreen(ZKID id, const engine::Value& arg) {
    switch (id) {
        case ZKID_MIMA_SET:
            return MimaSet::createZK(arg);
        case ZKID_MIMA_CHECK:
            return MimaCheck::createZK(arg);
        default:
            return nullptr;
    }
}

}  // namespace tolvar
