/*
 * Checks two lookups that go by screen identifier: barConfigFor, which yields the top bar's layout
 * and texts and the selected tab, and __createZKLayer, which builds the screen itself. The bar
 * tests are plain calls compared with a table of expected rows. The factory tests run on the frame
 * fixture, call initManager before making a layer, hand certain screens the argument map they
 * need, and then fail the requests those screens have sent. One factory test holds the result
 * against a list of built screens, the other fills the product list in ZKDATA first and expects a
 * screen for each identifier.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "core/app/BarTable.h"
#include "core/app/ZKID.h"
#include "core/app/ZKLayer.h"
#include "core/data/ZKDATA.h"
#include "frame_fixture.h"

namespace tolvar::frame_testing {
namespace {

// One expected result of barConfigFor. Where updateTop is false the layout and the three texts are
// not compared, so their values in such a row are mere fillers.
struct BarRow {
    ZKID id;
    bool updateTop;
    ZKTOP layout;
    const char* left;
    const char* title;
    const char* right;
    // Compared even when updateTop is false. The table has 0 for home, 1 for ZKID_MINE, 2 for
    // ZKID_MORE and -1 for the rest.
    int tab;
};

// The bars of every screen, as the user sees them (home logged out; web titled "帮助").
const BarRow kBarRows[] = {
    {ZKID_SPLASH, false, ZKTOP_TITLE, "", "", "", -1},
    {ZKID_MIMA_SET, true, ZKTOP_BACK, "back", "手势密码设置", "", -1},
    {ZKID_MIMA_CHECK, false, ZKTOP_TITLE, "", "", "", -1},
    {ZKID_WEB, true, ZKTOP_BACK, "back", "帮助", "", -1},
    {ZKID_SIGN_PHONE, true, ZKTOP_LEFT_RIGHT, "取消", "注册", "登录", -1},
    {ZKID_SIGN_FIRST, true, ZKTOP_BACK, "back", "验证手机号", "", -1},
    {ZKID_SIGN_SECOND, true, ZKTOP_BACK, "back", "设置登录密码", "", -1},
    {ZKID_SIGN_THIRD, true, ZKTOP_BACK, "back", "身份认证", "", -1},
    {ZKID_SIGN_SUCCESS, true, ZKTOP_BACK, "back", "注册成功", "", -1},
    {ZKID_LOGIN, true, ZKTOP_LEFT_RIGHT, "取消", "登录", "注册", -1},
    {ZKID_RETRIEVE_PWD, true, ZKTOP_BACK, "back", "找回登录密码", "", -1},
    {ZKID_RESET_PWD, true, ZKTOP_BACK, "back", "设置新密码", "", -1},
    {ZKID_HOME, true, ZKTOP_LEFT_RIGHT, "注册", "Tolvar", "介绍", 0},
    {ZKID_CALC, true, ZKTOP_BACK, "back", "收益计算器", "", -1},
    {ZKID_PURCHASE, true, ZKTOP_LEFT_RIGHT, "back", "购买Tolvar", "充值", -1},
    {ZKID_PURCHASE_SUCCESS, true, ZKTOP_BACK, "back", "购买Tolvar", "", -1},
    {ZKID_CASH_DRAW, true, ZKTOP_BACK, "back", "提现", "", -1},
    {ZKID_CASH_DRAW_SUCCESS, true, ZKTOP_BACK, "back", "提现申请提交", "", -1},
    {ZKID_MINE, true, ZKTOP_TITLE_RIGHT, "", "我的财富", "充值", 1},
    {ZKID_RECHARGE, true, ZKTOP_BACK, "back", "充值", "", -1},
    {ZKID_RECHARGE_RESULT, true, ZKTOP_BACK, "back", "充值状态", "", -1},
    {ZKID_PROFIT_CALC, true, ZKTOP_LEFT_RIGHT, "back", "累计收益", "充值", -1},
    {ZKID_INVESTED_MONEY, true, ZKTOP_LEFT_RIGHT, "back", "在投资金", "", -1},
    {ZKID_INVEST_DETAIL, true, ZKTOP_LEFT_RIGHT, "back", "投资详情", "", -1},
    {ZKID_EXP_MONEY, true, ZKTOP_LEFT_RIGHT, "back", "体验金", "说明", -1},
    {ZKID_MY_BALANCE, true, ZKTOP_LEFT_RIGHT, "back", "账户余额", "", -1},
    {ZKID_MY_CARD, true, ZKTOP_LEFT_RIGHT, "back", "我的银行卡", "", -1},
    {ZKID_TRADE_RECORD, true, ZKTOP_LEFT_RIGHT, "back", "交易记录", "", -1},
    {ZKID_RECOVER, true, ZKTOP_LEFT_RIGHT, "back", "提前赎回", "", -1},
    {ZKID_MORE, true, ZKTOP_TITLE, "", "更多", "", 2},
    {ZKID_ID_CARD, true, ZKTOP_BACK, "back", "身份认证", "", -1},
    {ZKID_BIND_PHONE, true, ZKTOP_BACK, "back", "修改绑定手机", "", -1},
    {ZKID_BIND_PHONE_N, true, ZKTOP_BACK, "back", "修改绑定手机", "", -1},
    {ZKID_MANAGE_PWD, true, ZKTOP_BACK, "back", "密码管理", "", -1},
    {ZKID_CHANGE_PWD, true, ZKTOP_BACK, "back", "修改登录密码", "", -1},
    {ZKID_TP_SMS_VERIFY, true, ZKTOP_BACK, "back", "验证身份", "", -1},
    {ZKID_TP_ID_VERIFY, true, ZKTOP_BACK, "back", "验证身份", "", -1},
    {ZKID_TP_SETUP, true, ZKTOP_BACK, "back", "设置交易密码", "", -1},
    {ZKID_ABOUT_US, true, ZKTOP_BACK, "back", "关于我们", "", -1},
    {ZKID_SERVICE_CODE, true, ZKTOP_BACK, "back", "服务码", "", -1},
};

// The web screen takes its argument as a map with integer keys: the address under 1 and the title
// under 11.
engine::Value webArgument(const std::string& address, const std::string& title) {
    return engine::Value(engine::IntValueMap{{1, engine::Value(address)}, {11, engine::Value(title)}});
}

TEST(BarTable, EveryScreenGetsItsBars) {
    // Works as a row count because identifiers start at 1, so the last one equals their number. It
    // compares counts only: a row entered twice in place of another would pass here.
    ASSERT_EQ(std::size(kBarRows), static_cast<std::size_t>(kLastZKID)) << "one row per screen";
    for (const BarRow& row : kBarRows) {
        // The rows share the same expectation lines, so the trace is what names the failing
        // screen.
        SCOPED_TRACE("screen " + std::to_string(row.id));
        // Coming from ZKID_HOME matters for the two phone binding rows: they expect updateTop to
        // be true, which does not hold when the previous screen is itself a binding step. Only the
        // web screen takes its title from the caller.
        const BarConfig got = barConfigFor(row.id, row.id == ZKID_WEB ? "帮助" : "", ZKID_HOME, false);
        EXPECT_EQ(got.updateTop, row.updateTop);
        if (row.updateTop) {
            EXPECT_EQ(got.layout, row.layout);
            EXPECT_EQ(got.left, row.left);
            EXPECT_EQ(got.title, row.title);
            EXPECT_EQ(got.right, row.right);
        }
        EXPECT_EQ(got.tab, row.tab);
    }
}

// The last argument is the login state. With true, home moves from ZKTOP_LEFT_RIGHT with "注册" on
// the left to ZKTOP_TITLE_RIGHT with an empty left text, while title, right text and tab stay as
// in the table.
TEST(BarTable, HomeOfALoggedInUserHasNoLeftButton) {
    const BarConfig in = barConfigFor(ZKID_HOME, "", ZKID_LOGIN, true);
    EXPECT_EQ(in.layout, ZKTOP_TITLE_RIGHT);
    EXPECT_EQ(in.left, "");
    EXPECT_EQ(in.title, "Tolvar");
    EXPECT_EQ(in.right, "介绍");
    EXPECT_EQ(in.tab, 0);
}

// Covers all four pairs, including a step followed by itself. Entering from another screen, as the
// last line does from ZKID_MANAGE_PWD, must still update the bar, or the title of the screen
// before would stay.
TEST(BarTable, MovingBetweenTheTwoPhoneBindingStepsKeepsTheTitle) {
    for (ZKID from : {ZKID_BIND_PHONE, ZKID_BIND_PHONE_N}) {
        for (ZKID to : {ZKID_BIND_PHONE, ZKID_BIND_PHONE_N})
            EXPECT_FALSE(barConfigFor(to, "", from, true).updateTop) << from << " -> " << to;
    }
    EXPECT_TRUE(barConfigFor(ZKID_BIND_PHONE_N, "", ZKID_MANAGE_PWD, true).updateTop);
}

TEST(BarTable, AWebScreenWithoutATitleShowsAnEmptyOne) {
    const BarConfig got = barConfigFor(ZKID_WEB, "", ZKID_HOME, false);
    EXPECT_EQ(got.layout, ZKTOP_BACK);
    EXPECT_EQ(got.title, "");
}

// Screens need the metrics and the assets of a started app.
class ScreenFactoryTest : public FrameTest {};

// The screens built so far, in identifier order. A new screen adds its line here when the factory
// learns to make it (one identifier a line, so parallel additions merge); identifiers not listed are
// screens still to come, which the factory does not make.
// clang-format off
const ZKID kBuiltScreens[] = {
    ZKID_SPLASH,
    ZKID_MIMA_SET,
    ZKID_MIMA_CHECK,
    ZKID_WEB,
    ZKID_SIGN_PHONE,
    ZKID_SIGN_FIRST,
    ZKID_SIGN_SECOND,
    ZKID_SIGN_THIRD,
    ZKID_SIGN_SUCCESS,
    ZKID_LOGIN,
    ZKID_RETRIEVE_PWD,
    ZKID_RESET_PWD,
    ZKID_HOME,
    ZKID_CALC,
    ZKID_PURCHASE_SUCCESS,
    ZKID_MINE,
    ZKID_CASH_DRAW,
    ZKID_CASH_DRAW_SUCCESS,
    ZKID_RECHARGE,
    ZKID_RECHARGE_RESULT,
    ZKID_PROFIT_CALC,
    ZKID_INVESTED_MONEY,
    ZKID_INVEST_DETAIL,
    ZKID_EXP_MONEY,
    ZKID_MY_BALANCE,
    ZKID_TRADE_RECORD,
    ZKID_MY_CARD,
    ZKID_RECOVER,
    ZKID_MORE,
    ZKID_ID_CARD,
    ZKID_BIND_PHONE,
    ZKID_BIND_PHONE_N,
    ZKID_MANAGE_PWD,
    ZKID_CHANGE_PWD,
    ZKID_ABOUT_US,
    ZKID_TP_SMS_VERIFY,
    ZKID_TP_ID_VERIFY,
    ZKID_TP_SETUP,
    ZKID_SERVICE_CODE,
};
// clang-format on

TEST_F(ScreenFactoryTest, MakesEveryBuiltScreenUnderItsOwnIdentifierAndNothingElse) {
    initManager();
    // The identifiers just outside the range, 0 and 41, and a negative one must give null rather
    // than some default screen.
    EXPECT_EQ(__createZKLayer(static_cast<ZKID>(0), engine::Value()), nullptr);
    EXPECT_EQ(__createZKLayer(static_cast<ZKID>(41), engine::Value()), nullptr);
    EXPECT_EQ(__createZKLayer(static_cast<ZKID>(-1), engine::Value()), nullptr);
    const engine::Value web = webArgument("http://127.0.0.1:8080/agreement/regist.html", "注册协议");
    // ZKID_INVEST_DETAIL reads its argument from key 1, and the term is passed as the string "90",
    // not as a number.
    const engine::Value holdingsTerm(engine::IntValueMap{{1, engine::Value("90")}});
    engine::IntValueMap figures;
    for (int key = 1; key <= 7; ++key)
        figures[key] = engine::Value("1.00");
    const engine::Value holdingFigures(figures);
    for (int id = kFirstZKID; id <= kLastZKID; ++id) {
        // The list is searched by value, so its order does not affect the result.
        const bool built =
            std::find(std::begin(kBuiltScreens), std::end(kBuiltScreens), id) != std::end(kBuiltScreens);
        ZKLayer* layer = __createZKLayer(static_cast<ZKID>(id), id == ZKID_WEB             ? web
                                                                : id == ZKID_INVEST_DETAIL ? holdingsTerm
                                                                : id == ZKID_RECOVER       ? holdingFigures
                                                                                           : engine::Value());
        // Null is folded into ZKID_NONE, so one comparison catches a listed screen that is not
        // made, an unlisted one that is, and a screen reporting another identifier. ZKID_PURCHASE
        // is not in the list: with the empty argument it gets here, null is the expected answer.
        EXPECT_EQ(layer == nullptr ? ZKID_NONE : layer->getZKID(), built ? static_cast<ZKID>(id) : ZKID_NONE)
            << "screen " << id
            << (built ? ": listed as built" : ": made by the factory; add it to kBuiltScreens");
    }
    // Screens that ask the service as they are made get no answer here.
    for (const auto& request : driver->requests())
        EXPECT_TRUE(driver->fail(request.url, "not answered here").ok());
    // The loop has already made a splash, so this also shows that the factory can make the same
    // screen twice, and still works after the requests have failed.
    EXPECT_NE(__createZKLayer(ZKID_SPLASH, engine::Value()), nullptr);
}

// Every identifier of the table, 1 to 40, makes the screen of that identifier, given the argument its
// callers give it.
TEST_F(ScreenFactoryTest, EveryOneOfTheFortyIdentifiersMakesItsScreen) {
    initManager();
    engine::IntValueMap product;
    const char* fields[] = {"90", "8.0",    "8.5",    "9.0",   "2026-12-24", "2027-03-24",
                            "90", "100000", "100000", "30000", "T90"};
    // Keys 100 to 110 take the eleven entries of fields in order: key 100 gets "90", key 103 gets
    // "9.0" and key 110 gets "T90". Changing the key range means changing the array with it.
    for (int key = 100; key <= 110; ++key)
        product[key] = engine::Value(fields[key - 100]);
    // Replaces whatever the shared list held with exactly one product. It must be in place before
    // the loop reaches ZKID_PURCHASE.
    ZKDATA::getInvestInfo().assign(1, engine::Value(product));
    engine::IntValueMap figures;
    for (int key = 1; key <= 7; ++key)
        figures[key] = engine::Value("1.00");
    // The return type is spelled out because the cases return both maps and Values, from which a
    // lambda could not deduce a single type.
    const auto argument = [&figures](int id) -> engine::Value {
        switch (id) {
            case ZKID_WEB:
                return webArgument("http://127.0.0.1:8080/agreement/regist.html", "注册协议");
            case ZKID_PURCHASE:
                return engine::IntValueMap{{1, engine::Value(0)}};
            case ZKID_INVEST_DETAIL:
                return engine::IntValueMap{{1, engine::Value("90")}};
            case ZKID_RECOVER:
                return figures;
            default:
                return engine::Value();
        }
    };
    // The bounds are literal numbers, so this test does not move along if the first or last
    // identifier changes.
    for (int id = 1; id <= 40; ++id) {
        ZKLayer* layer = __createZKLayer(static_cast<ZKID>(id), argument(id));
        // Has to be an ASSERT, as the next line dereferences the layer.
        ASSERT_NE(layer, nullptr) << "screen " << id << " is not made";
        EXPECT_EQ(layer->getZKID(), static_cast<ZKID>(id));
    }
    for (const auto& request : driver->requests())
        EXPECT_TRUE(driver->fail(request.url, "not answered here").ok());
    // The list belongs to ZKDATA and outlives the test, so it is emptied for the tests that
    // follow.
    ZKDATA::getInvestInfo().clear();
}

}  // namespace
}  // namespace tolvar::frame_testing
