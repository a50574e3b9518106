#include "core/app/ScreenFolders.h"
#include "core/screens/product/ZKCalc.h"
#include "core/screens/product/ZKHome.h"

namespace tolvar {

ZKLayer* makeProductScreen(ZKID id, const engine::Value& arg) {
    switch (id) {
        case ZKID_HOME:
            return ZKHome::createZK(arg);
        case ZKID_CALC:
            return ZKCalc::createZK(arg);
        default:
            return nullptr;
    }
}

}  // namespace tolvar
