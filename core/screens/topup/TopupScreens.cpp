#include "core/app/ScreenFolders.h"

namespace tolvar {

ZKLayer* makeTopupScreen(ZKID id, const engine::Value& arg) {
    (void)arg;
    switch (id) {
        default:
            return nullptr;
    }
}

}  // namespace tolvar
