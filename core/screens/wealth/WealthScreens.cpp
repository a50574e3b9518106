/*
 * Makes the screen that belongs to a wealth screen id, handing the caller's argument on unchanged
 * to its createZK. What the argument must hold depends on the screen chosen: Recover, for one,
 * needs a map with its figures, while TradeRecord only passes it to its base.
 */
#include "core/app/ScreenFolders.h"
#include "core/screens/wealth/CashDraw.h"
#include "core/screens/wealth/CashDrawSuccess.h"
#include "core/screens/wealth/ExpMoney.h"
#include "core/screens/wealth/InvestDetail.h"
#include "core/screens/wealth/InvestedMoney.h"
#include "core/screens/wealth/MyBalance.h"
#include "core/screens/wealth/MyCard.h"
#include "core/screens/wealth/ProfitCalc.h"
#include "core/screens/wealth/Recover.h"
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
        case ZKID_PROFIT_CALC:
            return ProfitCalc::createZK(arg);
        case ZKID_EXP_MONEY:
            return ExpMoney::createZK(arg);
        case ZKID_RECOVER:
            return Recover::createZK(arg);
        case ZKID_INVESTED_MONEY:
            return InvestedMoney::createZK(arg);
        case ZKID_INVEST_DETAIL:
            return InvestDetail::createZK(arg);
        case ZKID_CASH_DRAW:
            return CashDraw::createZK(arg);
        case ZKID_CASH_DRAW_SUCCESS:
            return CashDrawSuccess::createZK(arg);
        case ZKID_MY_CARD:
            return MyCard::createZK(arg);
        // An id without a case gives null, so a new wealth screen needs its case here as well as
        // its include.
        default:
            return nullptr;
    }
}

}  // namespace tolvar
