#include "core/app/ScreenFolders.h"

namespace tolvar {

ZKLayer* makeGestureScreen(ZKID id, const engine::Value& arg) {
    (void)arg;
    switch (id) {
        default:
            return nullptr;
    }
}

}  // namespace tolvar
