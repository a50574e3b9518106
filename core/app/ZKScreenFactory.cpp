#include "core/app/ZKID.h"
#include "core/app/ZKSplash.h"
#include "core/screens/product/ZKHome.h"

namespace tolvar {

ZKLayer* __createZKLayer(ZKID id, const engine::Value& arg) {
    switch (id) {
        case ZKID_SPLASH:
            return ZKSplash::createZK(arg);
        case ZKID_HOME:
            return ZKHome::createZK(arg);
        default:
            // Screens that have not been built yet, and values outside the table.
            return nullptr;
    }
}

}  // namespace tolvar
