#include "core/app/ScreenFolders.h"
#include "core/screens/settings/ZKMore.h"

namespace tolvar {

ZKLayer* makeSettingsScreen(ZKID id, const engine::Value& arg) {
    switch (id) {
        case ZKID_MORE:
            return ZKMore::createZK(arg);
        default:
            return nullptr;
    }
}

}  // namespace tolvar
