#include "core/app/ScreenFolders.h"
#include "core/screens/wealth/MyBalance.h"
#include "core/screens/wealth/TradeRecord.h"
#include "core/screens/wealth/ZKMine.h"

namespace tolvar {

ZKLayer* makeWealthScreen(ZKID id, const engine::Value& arg) {
    switch (id) {
        case ZKID_MINE:
            return ZKMine::createZK(arg);
        case ZKID_MY_BALANCE:
            return MyBalance::createZK(arg);
        case ZKID_TRADE_RECORD:
            return TradeRecord::createZK(arg);
        default:
            return nullptr;
    }
}

}  // namespace tolvar
