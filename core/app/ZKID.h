#pragma once

namespace engine {
class Value;
}  // namespace engine

namespace tolvar {

class ZKLayer;

// Screen identifiers; 0 is no screen.
enum ZKID : int {
    ZKID_NONE = 0,
    ZKID_SPLASH = 1,
    ZKID_MIMA_SET = 2,
    ZKID_MIMA_CHECK = 3,
    ZKID_WEB = 4,
    ZKID_SIGN_PHONE = 5,
    ZKID_SIGN_FIRST = 6,
    ZKID_SIGN_SECOND = 7,
    ZKID_SIGN_THIRD = 8,
    ZKID_SIGN_SUCCESS = 9,
    ZKID_LOGIN = 10,
    ZKID_RETRIEVE_PWD = 11,
    ZKID_RESET_PWD = 12,
    ZKID_HOME = 13,
    ZKID_CALC = 14,
    ZKID_PURCHASE = 15,
    ZKID_PURCHASE_SUCCESS = 16,
    ZKID_CASH_DRAW = 17,
    ZKID_CASH_DRAW_SUCCESS = 18,
    ZKID_MINE = 19,
    ZKID_RECHARGE = 20,
    ZKID_RECHARGE_RESULT = 21,
    ZKID_PROFIT_CALC = 22,
    ZKID_INVESTED_MONEY = 23,
    ZKID_INVEST_DETAIL = 24,
    ZKID_EXP_MONEY = 25,
    ZKID_MY_BALANCE = 26,
    ZKID_MY_CARD = 27,
    ZKID_TRADE_RECORD = 28,
    ZKID_RECOVER = 29,
    ZKID_MORE = 30,
    ZKID_ID_CARD = 31,
    ZKID_BIND_PHONE = 32,
    ZKID_BIND_PHONE_N = 33,
    ZKID_MANAGE_PWD = 34,
    ZKID_CHANGE_PWD = 35,
    ZKID_TP_SMS_VERIFY = 36,
    ZKID_TP_ID_VERIFY = 37,
    ZKID_TP_SETUP = 38,
    ZKID_ABOUT_US = 39,
    ZKID_SERVICE_CODE = 40,
};

inline constexpr int kFirstZKID = ZKID_SPLASH;
inline constexpr int kLastZKID = ZKID_SERVICE_CODE;

// The screen of `id`, autoreleased; null for identifiers outside the table and for screens this build
// does not have.
ZKLayer* __createZKLayer(ZKID id, const engine::Value& arg);

// Touches of the bars as the navigator receives them; the two top values are also the tags of the
// top bar's buttons, the bottom ones are the tab index plus 100.
enum ZKEVENT : int {
    ZKEVENT_HOME = 100,
    ZKEVENT_WEALTH = 101,
    ZKEVENT_MORE = 102,
    ZKEVENT_TOP_LEFT = 103,
    ZKEVENT_TOP_RIGHT = 104,
};

// Top bar layouts; any other value is drawn as ZKTOP_TITLE.
enum ZKTOP : int {
    ZKTOP_TITLE = 1,
    ZKTOP_BACK = 2,
    ZKTOP_TITLE_RIGHT = 3,
    ZKTOP_LEFT_RIGHT = 4,
};

}  // namespace tolvar
