/*
 * Maps a screen's id to the description of its top bar: layout, left and right texts, title and
 * tab. One switch picks the entry, and small builders fill a fresh BarConfig for it, so nothing is
 * shared or remembered between calls. What depends on the moment, such as the login state or the
 * screen being left, has to come in as an argument.
 */
#include "core/app/BarTable.h"

namespace tolvar {
namespace {

// Clears only updateTop; the other fields stay at their defaults and describe no bar, so a caller
// has to check updateTop before using them.
BarConfig keep() {
    BarConfig config;
    config.updateTop = false;
    return config;
}

// Leaves updateTop at its default, unlike keep(). A screen that passes no tab gets kNoTab; home,
// mine and more pass 0, 1 and 2.
BarConfig top(ZKTOP layout, const char* left, const std::string& title, const char* right,
              int tab = BarConfig::kNoTab) {
    BarConfig config;
    config.layout = layout;
    config.left = left;
    config.title = title;
    config.right = right;
    config.tab = tab;
    return config;
}

BarConfig backTitled(const std::string& title) {
    return top(ZKTOP_BACK, "back", title, "");
}

// Asked about the screen being left, as the case labels have already settled which one is entered.
bool isBindPhoneStep(ZKID id) {
    return id == ZKID_BIND_PHONE || id == ZKID_BIND_PHONE_N;
}

}  // namespace

// ownTitle counts only for ZKID_WEB, leftID only for the two phone binding steps and loggedIn only
// for ZKID_HOME; for other ids their values change nothing. Going from ZKID_BIND_PHONE to
// ZKID_BIND_PHONE_N returns keep(), while entering either from ZKID_MORE returns the titled bar.
BarConfig barConfigFor(ZKID id, const std::string& ownTitle, ZKID leftID, bool loggedIn) {
    switch (id) {
        case ZKID_SPLASH:
        case ZKID_MIMA_CHECK:
            return keep();
        case ZKID_MIMA_SET:
            return backTitled("手势密码设置");
        case ZKID_WEB:
            return backTitled(ownTitle);
        case ZKID_SIGN_PHONE:
            return top(ZKTOP_LEFT_RIGHT, "取消", "注册", "登录");
        case ZKID_SIGN_FIRST:
            return backTitled("验证手机号");
        case ZKID_SIGN_SECOND:
            return backTitled("设置登录密码");
        case ZKID_SIGN_THIRD:
            return backTitled("身份认证");
        case ZKID_SIGN_SUCCESS:
            return backTitled("注册成功");
        case ZKID_LOGIN:
            return top(ZKTOP_LEFT_RIGHT, "取消", "登录", "注册");
        case ZKID_RETRIEVE_PWD:
            return backTitled("找回登录密码");
        case ZKID_RESET_PWD:
            return backTitled("设置新密码");
        case ZKID_HOME:
            // A logged-in user gets no registration entry on the left, so the layout changes along
            // with the text.
            return loggedIn ? top(ZKTOP_TITLE_RIGHT, "", "Tolvar", "介绍", 0)
                            : top(ZKTOP_LEFT_RIGHT, "注册", "Tolvar", "介绍", 0);
        case ZKID_CALC:
            return backTitled("收益计算器");
        case ZKID_PURCHASE:
            return top(ZKTOP_LEFT_RIGHT, "back", "购买Tolvar", "充值");
        case ZKID_PURCHASE_SUCCESS:
            return backTitled("购买Tolvar");
        case ZKID_CASH_DRAW:
            return backTitled("提现");
        case ZKID_CASH_DRAW_SUCCESS:
            return backTitled("提现申请提交");
        case ZKID_MINE:
            return top(ZKTOP_TITLE_RIGHT, "", "我的财富", "充值", 1);
        case ZKID_RECHARGE:
            return backTitled("充值");
        case ZKID_RECHARGE_RESULT:
            return backTitled("充值状态");
        case ZKID_PROFIT_CALC:
            return top(ZKTOP_LEFT_RIGHT, "back", "累计收益", "充值");
        case ZKID_INVESTED_MONEY:
            return top(ZKTOP_LEFT_RIGHT, "back", "在投资金", "");
        case ZKID_INVEST_DETAIL:
            return top(ZKTOP_LEFT_RIGHT, "back", "投资详情", "");
        case ZKID_EXP_MONEY:
            return top(ZKTOP_LEFT_RIGHT, "back", "体验金", "说明");
        case ZKID_MY_BALANCE:
            return top(ZKTOP_LEFT_RIGHT, "back", "账户余额", "");
        case ZKID_MY_CARD:
            return top(ZKTOP_LEFT_RIGHT, "back", "我的银行卡", "");
        case ZKID_TRADE_RECORD:
            return top(ZKTOP_LEFT_RIGHT, "back", "交易记录", "");
        case ZKID_RECOVER:
            return top(ZKTOP_LEFT_RIGHT, "back", "提前赎回", "");
        case ZKID_MORE:
            return top(ZKTOP_TITLE, "", "更多", "", 2);
        case ZKID_ID_CARD:
            return backTitled("身份认证");
        case ZKID_BIND_PHONE:
        case ZKID_BIND_PHONE_N:
            // Moving between the two steps keeps the title still.
            return isBindPhoneStep(leftID) ? keep() : backTitled("修改绑定手机");
        case ZKID_MANAGE_PWD:
            return backTitled("密码管理");
        case ZKID_CHANGE_PWD:
            return backTitled("修改登录密码");
        case ZKID_TP_SMS_VERIFY:
        case ZKID_TP_ID_VERIFY:
            return backTitled("验证身份");
        case ZKID_TP_SETUP:
            return backTitled("设置交易密码");
        case ZKID_ABOUT_US:
            return backTitled("关于我们");
        case ZKID_SERVICE_CODE:
            return backTitled("服务码");
        // Listed by name instead of under a default label, so that compilers that check switches
        // over enums can report a newly added id that has no entry.
        case ZKID_NONE:
            break;
    }
    // Reached by ZKID_NONE and by any value without a case.
    return keep();
}

}  // namespace tolvar
