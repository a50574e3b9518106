#include "core/app/ScreenFolders.h"
#include "core/screens/info/AboutUs.h"

namespace tolvar {

ZKLayer* makeInfoScreen(ZKID id, const engine::Value& arg) {
    switch (id) {
        case ZKID_ABOUT_US:
            return AboutUs::createZK(arg);
        default:
            return nullptr;
    }
}

}  // namespace tolvar
