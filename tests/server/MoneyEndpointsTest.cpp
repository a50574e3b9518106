#include <set>

#include "ServerFixture.h"

namespace tolvar::testing {
namespace {

class MoneyTest : public ServerFixture {
  protected:
    // Day counts (value dates, days left, maturities) hold whenever the test runs, midnight included.
    void SetUp() override {
        ServerFixture::SetUp();
        if (HasFatalFailure()) return;
        fixBusinessClock(client(), localNoonToday());
    }

    // A user with an identity, a trade password and `balance` paid in through the provider.
    TestUser fundedUser(const std::string& balance) {
        TestUser user = registerUser(client(), freshMobile());
        // The identity has to come before the top-up, because a recharge without one is refused.
        // The serial stays between 0 and 799 and differs between calls until 800 users have been
        // made.
        bindIdentity(client(), user, "钱多多", idCardNumber("19880808", nextSerial_++ % 800));
        setTradePassword(client(), user, "258025");
        // Paid in a single payment, so balance may not exceed the card's limit of 50,000.00. This
        // top-up also binds the card, which the withdrawal tests depend on.
        topUp(client(), server(), user, balance);
        return user;
    }

    // Makes a fresh password check and then sends the purchase. Pass checkPassword = false to find
    // out whether an earlier check is still there to be used. The answer is returned unjudged,
    // since many callers expect a refusal.
    ServiceClient::Answer buy(const TestUser& user, const std::string& pid, const std::string& amount,
                              const std::string& useRed = "N", bool checkPassword = true) {
        if (checkPassword) checkTradePassword(client(), user);
        auto params = sessionParams(user, "/dyh/invest.bl");
        params["pid"] = pid;
        params["originAmt"] = amount;
        params["useRed"] = useRed;
        return client().get(params);
    }

    std::string balanceOf(const TestUser& user) {
        return client().get(sessionParams(user, "/user/userAccountAvlAmt.bl")).text("avlAmt");
    }

    // Fetches the first ten rows of a list. Entries in extra are written last, so they can add a
    // filter or replace the page defaults.
    ServiceClient::Answer page(const TestUser& user, const std::string& path, ParamMap extra = {}) {
        auto params = sessionParams(user, path);
        params["pageNo"] = "1";
        params["pageSize"] = "10";
        for (auto& [key, value] : extra)
            params[key] = value;
        return client().get(params);
    }

  private:
    // Static because the test framework builds a new fixture object for every test; a plain member
    // would restart at 100 and repeat identity numbers.
    static inline std::atomic<int> nextSerial_{100};
};

// The list is asked for with no user named, so it has to work before login.
TEST_F(MoneyTest, ProductListHasFourTermsWithTierRatesAndDates) {
    const auto answer =
        client().get({{"baseUrl", "/dyh/invest_money.bl"}, {"userName", ""}, {"mobileNo", ""}});
    ASSERT_TRUE(answer.body.IsArray());
    ASSERT_EQ(answer.body.Size(), 4u);
    std::vector<std::string> periods;
    for (const auto& product : answer.body.GetArray()) {
        for (const char* member : {"period", "lRate", "mRate", "hRate", "nextDate", "endDate",
                                   "realInvestDays", "hight", "middle", "low", "pid"})
            ASSERT_TRUE(product.HasMember(member) && product[member].IsString()) << member;
        periods.push_back(product["period"].GetString());
        EXPECT_STREQ(product["low"].GetString(), "3");
        EXPECT_STREQ(product["hight"].GetString(), "10");
        // Rates are compared as numbers, since as text "10.0" would sort before "9.0".
        EXPECT_LT(std::stod(product["lRate"].GetString()), std::stod(product["hRate"].GetString()));
        EXPECT_LT(std::string(product["nextDate"].GetString()), std::string(product["endDate"].GetString()));
        EXPECT_FALSE(std::string(product["pid"].GetString()).empty());
    }
    // Pins the order as well as the content; other tests pick a product by its index in this list.
    EXPECT_EQ(periods, (std::vector<std::string>{"30", "90", "180", "360"}));
    const auto left = client().get({{"baseUrl", "/dyh/leftAmt.bl"}, {"pid", "P030"}});
    EXPECT_EQ(left.text("leftAmt"), "5000000");
    // An unknown product is answered with code 102, not with an amount of zero.
    EXPECT_EQ(client().get({{"baseUrl", "/dyh/leftAmt.bl"}, {"pid", "nope"}}).code, 102);
}

TEST_F(MoneyTest, PurchaseLimits) {
    const TestUser user = fundedUser("50000.00");
    // Each case breaks one rule and keeps the others, so the text shows which rule refused. 50001
    // is one yuan above the balance and 999 one below the minimum; 1000 itself is accepted further
    // down.
    const struct {
        const char* name;
        std::string pid, amount, useRed;
        const char* errorMsg;
    } cases[] = {
        {"below minimum", "P090", "999", "N", "您购买的金额需要大于1000元"},
        {"above balance", "P090", "50001", "N", "账户可用余额不足，请先充值"},
        {"experience money on 360 days", "P360", "1000", "Y", "360天产品不可使用体验金"},
        {"unknown product", "P999", "1000", "N", "产品不存在"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(buy(user, c.pid, c.amount, c.useRed).text("errorMsg"), c.errorMsg) << c.name;
    // Purchase amounts are whole yuan. A fraction is answered with code 102, so the code is
    // checked here and not a text.
    EXPECT_EQ(buy(user, "P090", "12.5").code, 102);
    EXPECT_EQ(balanceOf(user), "50000.00") << "nothing was bought";
    // A refused purchase leaves the password check for the next attempt; a successful one uses it up.
    EXPECT_EQ(buy(user, "P090", "1000", "N", false).text("errorMsg"), "");
    // Five password checks were made above, one for each refused purchase, yet only one purchase
    // passes. Checks do not add up.
    EXPECT_EQ(buy(user, "P090", "1000", "N", false).text("errorMsg"), "请先验证交易密码");
    EXPECT_EQ(balanceOf(user), "49000.00");
}

TEST_F(MoneyTest, PurchaseWithExperienceMoneyUsesTheTierOfTheWholeAmount) {
    const TestUser user = fundedUser("30000.00");
    // 29,500 of own money plus 500 of experience money reaches the 30,000 tier.
    const auto bought = buy(user, "P090", "29500", "Y");
    ASSERT_EQ(bought.text("errorMsg"), "") << bought.raw;
    EXPECT_EQ(bought.text("avlAmt"), "500.00");
    const auto info = client().get(sessionParams(user, "/user/accountInfo.bl"));
    EXPECT_EQ(info.text("avlAmt"), "500.00");
    EXPECT_EQ(info.text("investingAmt"), "30000.00");
    EXPECT_EQ(info.text("redAmt"), "0.00");
    // 30,000 at 7.5% for 90 days.
    EXPECT_EQ(info.text("accuAmt"), "554.79");

    auto detail = sessionParams(user, "/user/investing_info.bl");
    detail["period"] = "90";
    const auto holdings = client().get(detail);
    ASSERT_EQ(holdings.body.Size(), 1u);
    EXPECT_STREQ(holdings.body[0]["originAmt"].GetString(), "29500.00");
    EXPECT_STREQ(holdings.body[0]["redAmt"].GetString(), "500.00");
    EXPECT_STREQ(holdings.body[0]["canRedeem"].GetString(), "N");
    // Income starts on the day after the purchase, so 1 + 90 = 91 days remain.
    EXPECT_STREQ(holdings.body[0]["surplusDays"].GetString(), "91");

    const auto trades = page(user, "/user/tradeList.bl");
    ASSERT_EQ(trades.body.Size(), 2u) << "the purchase, then the top-up before it";
    // The movement shows the whole purchase, experience money included, although the balance fell
    // by only 29,500.
    EXPECT_STREQ(trades.body[0]["tradeAmt"].GetString(), "-30000.00");
    EXPECT_STREQ(trades.body[0]["isRed"].GetString(), "Y");
    EXPECT_STREQ(trades.body[1]["tradeType"].GetString(), "充值");
    EXPECT_STREQ(trades.body[1]["tradeAmt"].GetString(), "+30000.00");
    // The filter keeps the purchase and drops the top-up.
    EXPECT_EQ(page(user, "/user/tradeList.bl", {{"operType", "B"}}).body.Size(), 1u);
}

TEST_F(MoneyTest, PurchaseMayNotLeaveLessThanTheMinimumForSale) {
    // The 30-day product has 5,000,000 for sale; one large buyer leaves 1,500 of it.
    TestUser whale = registerUser(client(), freshMobile());
    bindIdentity(client(), whale, "钱多多", idCardNumber("19700101", 91));
    setTradePassword(client(), whale, "111222");
    // Must be set before the first top-up, because a paid card becomes the bound one and other
    // cards are refused from then on.
    whale.cardNo = bankCardNumber("622848", 99);  // a bank with a 200,000 limit per payment
    // 25 payments of 200,000 make the 5,000,000 that the whole product costs. fundedUser cannot be
    // used for this, as its card allows only 50,000 at a time.
    for (int i = 0; i < 25; ++i)
        topUp(client(), server(), whale, "200000.00");
    // 5,000,000 - 4,998,500 = 1,500, which is more than the minimum, so this purchase may leave a
    // rest.
    ASSERT_EQ(buy(whale, "P030", "4998500").text("errorMsg"), "");

    // 3,000 covers every attempt below, even the last one after 1,500 has been spent, so no
    // refusal can come from the balance.
    const TestUser buyer = fundedUser("3000.00");
    EXPECT_EQ(client().get({{"baseUrl", "/dyh/leftAmt.bl"}, {"pid", "P030"}}).text("leftAmt"), "1500");
    // 1,500 - 1,000 would leave 500, less than anyone may buy. The rest can only be bought whole,
    // as the purchase of 1,500 then shows.
    EXPECT_EQ(buy(buyer, "P030", "1000").text("errorMsg"),
              "由于您购买后所剩余额不足1,000元，请购买全部产品。");
    EXPECT_EQ(buy(buyer, "P030", "1501").text("errorMsg"),
              "您购买的金额超过可购买金额，请尝试减少购买金额，重新购买");
    EXPECT_EQ(buy(buyer, "P030", "1500").text("errorMsg"), "");
    const auto list = client().get({{"baseUrl", "/dyh/invest_money.bl"}});
    // A product that is sold out keeps its place in the list but has an empty pid, so the indexes
    // of the others do not shift.
    EXPECT_STREQ(list.body[0]["pid"].GetString(), "") << "sold out";
    EXPECT_EQ(buy(buyer, "P030", "1000").text("errorMsg"),
              "您购买的金额超过可购买金额，请尝试减少购买金额，重新购买");
}

TEST_F(MoneyTest, CardQueryAndRechargeRefusals) {
    TestUser user = registerUser(client(), freshMobile());
    auto query = sessionParams(user, "/money/query_card.bl");
    query["cardNo"] = bankCardNumber("622848", 7);
    const auto card = client().get(query);
    EXPECT_EQ(card.text("bankNm"), "农业银行");
    EXPECT_EQ(card.text("bankCode"), "01030000");
    ASSERT_TRUE(card.body.HasMember("limitAmtDay") && card.body["limitAmtDay"].IsInt());
    // The limit is a JSON number, unlike the amounts elsewhere, hence the test for its type before
    // GetInt.
    EXPECT_EQ(card.body["limitAmtDay"].GetInt(), 20);
    std::string broken = bankCardNumber("622848", 7);
    // Changes the last digit to one that surely differs: 0 becomes 1, anything else becomes 0. One
    // changed digit is enough to break a card number's checksum.
    broken.back() = broken.back() == '0' ? '1' : '0';
    query["cardNo"] = broken;
    EXPECT_EQ(client().get(query).code, 102);

    // Sends the recharge request alone, without a payment at the provider, so nothing is credited
    // and no card gets bound by these calls.
    const auto recharge = [&](const std::string& cardNo, const std::string& amount,
                              const std::string& bankCode) {
        auto params = sessionParams(user, "/money/recharge.bl");
        params["cardNo"] = cardNo;
        params["rechargeAmt"] = amount;
        params["bankCode"] = bankCode;
        return client().get(params);
    };
    const std::string icbc = bankCardNumber("622202", 8);
    // Has to run before bindIdentity. Card, amount and bank are those of a valid request, which
    // leaves the identity as the only thing lacking.
    EXPECT_EQ(recharge(icbc, "100", "01020000").text("errorMsg"), "请先完成身份认证");
    bindIdentity(client(), user, "孙七", idCardNumber("19750505", 61));
    // 50000.01 lies one cent above the limit, and the order of exactly 50000 below is accepted.
    // 01030000 is the code the card query gave for the other bank, so it does not fit this card.
    const struct {
        const char* name;
        std::string amount, bankCode;
    } refused[] = {
        {"zero", "0", "01020000"},         {"three decimals", "1.005", "01020000"},
        {"negative", "-5", "01020000"},    {"over the bank limit", "50000.01", "01020000"},
        {"wrong bank", "100", "01030000"}, {"not a number", "abc", "01020000"},
    };
    for (const auto& c : refused)
        EXPECT_EQ(recharge(icbc, c.amount, c.bankCode).code, 102) << c.name;
    const auto order = recharge(icbc, "50000", "01020000");
    ASSERT_TRUE(order.body.HasMember("llPayPaymentInfo")) << order.raw;
    const auto& info = order.body["llPayPaymentInfo"];
    for (const char* member : {"no_order", "oid_partner", "busi_partner", "sign_type", "notify_url",
                               "acct_name", "name_goods", "card_no", "money_order", "info_order", "risk_item",
                               "sign", "valid_order", "id_type", "user_id", "dt_order", "id_no"})
        EXPECT_TRUE(info.HasMember(member) && info[member].IsString()) << member;
    // The amount is sent as "50000" and comes back with two decimals.
    EXPECT_STREQ(info["money_order"].GetString(), "50000.00");
    EXPECT_STREQ(info["acct_name"].GetString(), "孙七");
    // The path that the payment notice test posts to.
    EXPECT_EQ(std::string(info["notify_url"].GetString()), server().apiBase() + "/payNotice.bl");
}

TEST_F(MoneyTest, ProviderOutcomesAndTheRechargeQuery) {
    TestUser user = registerUser(client(), freshMobile());
    bindIdentity(client(), user, "周八", idCardNumber("19790101", 71));
    // Takes the provider's result, as returned by topUp, and asks the server about the same order.
    // The pair holds the provider's own flag and the server's answer, so that both views can be
    // compared.
    const auto query = [&](const std::string& result) {
        rapidjson::Document paid;
        paid.Parse(result.c_str());
        auto params = sessionParams(user, "/money/query_recharge.bl");
        params["no_order"] = paid["no_order"].GetString();
        params["dt_order"] = paid["dt_order"].GetString();
        return std::make_pair(std::string(paid["ret_flag"].GetString()), client().get(params));
    };

    // The failure comes first on purpose: once a payment has succeeded the card is bound, and the
    // check for an unbound card could no longer hold.
    const auto [failFlag, failed] = query(topUp(client(), server(), user, "100.00", "fail"));
    EXPECT_EQ(failFlag, "N");
    EXPECT_EQ(failed.text("successYn"), "N");
    EXPECT_EQ(balanceOf(user), "0.00");
    auto goRecharge = client().get(sessionParams(user, "/money/go_recharge.bl"));
    EXPECT_EQ(goRecharge.text("bindBankCardYn"), "N") << "an unpaid card is not bound";

    // A payment that is pending at the provider counts as successful in the query and is credited.
    // The balance of 100.50 also shows that the failed 100.00 was not added.
    const auto [pendingFlag, pending] = query(topUp(client(), server(), user, "100.50", "pending"));
    EXPECT_EQ(pendingFlag, "Y");
    EXPECT_EQ(pending.text("successYn"), "Y");
    EXPECT_FALSE(pending.body.HasMember("errorMsg"));
    EXPECT_EQ(balanceOf(user), "100.50");
    goRecharge = client().get(sessionParams(user, "/money/go_recharge.bl"));
    EXPECT_EQ(goRecharge.text("bindBankCardYn"), "Y");
    EXPECT_EQ(goRecharge.text("cardNo"), user.cardNo);
    EXPECT_EQ(goRecharge.text("bankNm"), "工商银行");

    auto unknown = sessionParams(user, "/money/query_recharge.bl");
    unknown["no_order"] = "TV0";
    unknown["dt_order"] = "20200101000000";
    // An order number the server does not know gives an error text, not a plain "not paid".
    EXPECT_FALSE(client().get(unknown).text("errorMsg").empty());

    const auto cards = client().get(sessionParams(user, "/user/bankCardList.bl"));
    ASSERT_EQ(cards.body.Size(), 1u);
    EXPECT_STREQ(cards.body[0]["bankCode"].GetString(), "01020000");
    const std::string logo = cards.body[0]["bankPic"].GetString();
    httplib::Client web(server().webBase());
    // bankPic is a full address, while the client already knows the host, so the web base is cut
    // off the front to leave the path.
    const auto picture = web.Get(logo.substr(server().webBase().size()).c_str());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    const std::string masked = cards.body[0]["bankCardNo"].GetString();
    // The last four digits stay readable for the user, while the eight digits from index 4 on must
    // not appear in a row.
    EXPECT_EQ(masked.substr(masked.size() - 4), user.cardNo.substr(user.cardNo.size() - 4));
    EXPECT_EQ(masked.find(user.cardNo.substr(4, 8)), std::string::npos);

    auto otherCard = sessionParams(user, "/money/recharge.bl");
    otherCard["cardNo"] = bankCardNumber("621700", 9);
    otherCard["rechargeAmt"] = "10";
    otherCard["bankCode"] = "01050000";
    EXPECT_EQ(client().get(otherCard).code, 102) << "only the bound card";
}

TEST_F(MoneyTest, PaymentNoticeMustBeSignedAndCreditsOnce) {
    TestUser user = registerUser(client(), freshMobile());
    bindIdentity(client(), user, "吴九", idCardNumber("19810202", 81));
    const std::string paid = topUp(client(), server(), user, "10.00");
    rapidjson::Document result;
    result.Parse(paid.c_str());
    // Order number, time and amount are copied from a payment that really took place, so that the
    // notice matches an existing order and its signature is what fails.
    const std::string notice = std::string(R"({"oid_partner":"201512300000012345","no_order":")") +
                               result["no_order"].GetString() + R"(","dt_order":")" +
                               result["dt_order"].GetString() +
                               R"(","money_order":"10.00","result_pay":"SUCCESS","sign":"forged"})";
    const auto answer = client().http().Post("/payNotice.bl", notice, "application/json");
    ASSERT_TRUE(answer);
    EXPECT_NE(answer->body.find("9999"), std::string::npos);
    // Text that is not JSON must not be acknowledged either: 0000 may not occur in the reply.
    EXPECT_EQ(client().http().Post("/payNotice.bl", "not json", "application/json")->body.find("0000"),
              std::string::npos);
    EXPECT_EQ(balanceOf(user), "10.00");
}

TEST_F(MoneyTest, TheWithdrawalPlacesAreTheThirtyFourProvincialDivisionsWithTheirCities) {
    // The amount does not matter. A paid top-up is needed because the withdrawal screen refuses a
    // user without a bound card.
    const TestUser user = fundedUser("10.00");
    const auto ready = client().get(sessionParams(user, "/money/go_withdrawals.bl"));
    ASSERT_TRUE(ready.body["allProvince"].IsArray());
    const auto& provinces = ready.body["allProvince"];
    ASSERT_EQ(provinces.Size(), 34u);
    EXPECT_STREQ(provinces[0]["name"].GetString(), "北京市");
    // Collected in a set so that the names below can be looked up whatever their position in the
    // list.
    std::set<std::string> names;
    for (const auto& province : provinces.GetArray()) {
        names.insert(province["name"].GetString());
        auto query = sessionParams(user, "/money/query_city.bl");
        // Every code the server hands out is sent back to it, so a province without cities is
        // found here.
        query["privateCd"] = province["code"].GetString();
        const auto cities = client().get(query);
        ASSERT_TRUE(cities.body["cityList"].IsArray()) << province["name"].GetString();
        EXPECT_GT(cities.body["cityList"].Size(), 0u) << province["name"].GetString();
    }
    for (const char* name : {"内蒙古自治区", "黑龙江省", "广西壮族自治区", "西藏自治区", "宁夏回族自治区",
                             "新疆维吾尔自治区", "台湾省", "香港特别行政区", "澳门特别行政区", "重庆市"})
        EXPECT_TRUE(names.count(name)) << name;

    // Hebei's eleven prefecture-level cities, from its capital on.
    auto hebei = sessionParams(user, "/money/query_city.bl");
    hebei["privateCd"] = "130000";
    const auto cities = client().get(hebei);
    // Stops on another size, because index 10 is read below.
    ASSERT_EQ(cities.body["cityList"].Size(), 11u);
    EXPECT_STREQ(cities.body["cityList"][0]["name"].GetString(), "石家庄市");
    EXPECT_STREQ(cities.body["cityList"][0]["code"].GetString(), "130100");
    EXPECT_STREQ(cities.body["cityList"][10]["name"].GetString(), "衡水市");
}

TEST_F(MoneyTest, WithdrawalChargesTheFeeAndNeedsTheBalance) {
    const TestUser user = fundedUser("100.00");
    const auto ready = client().get(sessionParams(user, "/money/go_withdrawals.bl"));
    EXPECT_EQ(ready.text("errorMsg"), "");
    EXPECT_EQ(ready.text("avlAmt"), "100.00");
    EXPECT_EQ(ready.text("wdCounterFee"), "1.00");
    EXPECT_EQ(ready.text("cardNo"), user.cardNo);
    ASSERT_TRUE(ready.body["allProvince"].IsArray());
    std::set<std::string> provinces;
    for (const auto& province : ready.body["allProvince"].GetArray())
        provinces.insert(province["code"].GetString());
    ASSERT_TRUE(provinces.count("440000"));

    auto cityQuery = sessionParams(user, "/money/query_city.bl");
    cityQuery["privateCd"] = "440000";
    const auto cities = client().get(cityQuery);
    ASSERT_TRUE(cities.body["cityList"].IsArray());
    EXPECT_STREQ(cities.body["cityList"][2]["name"].GetString(), "深圳市");
    cityQuery["privateCd"] = "999999";
    EXPECT_FALSE(client().get(cityQuery).text("errorMsg").empty());

    const auto withdraw = [&](const std::string& amount, const std::string& cityCode, bool check = true,
                              const std::string& branch = "深圳南山支行") {
        if (check) checkTradePassword(client(), user);
        auto params = sessionParams(user, "/money/withdrawals.bl");
        params["cardNo"] = user.cardNo;
        params["openBankNm"] = branch;
        params["moneyOrder"] = amount;
        params["tradePw"] = "";
        params["cityCode"] = cityCode;
        return client().get(params);
    };
    EXPECT_EQ(withdraw("99.01", "440300").text("errorMsg"), "提现金额大于您的账户余额");
    EXPECT_EQ(withdraw("10", "000000").text("errorMsg"), "请选择开户行所在地");
    EXPECT_EQ(withdraw("0.50", "440300").text("errorMsg"), "请输入正确的提现金额");
    for (const std::string& branch : {std::string("深圳\x80支行"), std::string(""), std::string(19, 'a')})
        EXPECT_EQ(withdraw("10", "440300", true, branch).text("errorMsg"), "请输入您的开户行")
            << ::testing::PrintToString(branch);
    const auto first = withdraw("49.00", "440300");
    EXPECT_EQ(first.text("errorMsg"), "");
    EXPECT_EQ(first.text("moneyOrder"), "49.00");
    EXPECT_EQ(first.text("bankNm"), "工商银行");
    EXPECT_EQ(first.text("cardNo"), user.cardNo);
    EXPECT_EQ(withdraw("10", "440300", false).text("errorMsg"), "请先验证交易密码");
    EXPECT_EQ(withdraw("49", "440300").text("errorMsg"), "");
    EXPECT_EQ(balanceOf(user), "0.00");

    const auto movements = page(user, "/user/accountTradeList.bl");
    ASSERT_EQ(movements.body.Size(), 5u);
    EXPECT_STREQ(movements.body[0]["tradeAmt"].GetString(), "-1.00");
    EXPECT_STREQ(movements.body[0]["tradeType"].GetString(), "提现手续费");
    EXPECT_STREQ(movements.body[1]["tradeAmt"].GetString(), "-49.00");
    EXPECT_STREQ(movements.body[1]["tradeStatus"].GetString(), "处理中");
    EXPECT_STREQ(movements.body[4]["tradeAmt"].GetString(), "+100.00");
    EXPECT_EQ(page(user, "/user/accountTradeList.bl", {{"operType", "F"}}).body.Size(), 2u);
    EXPECT_EQ(page(user, "/user/accountTradeList.bl", {{"operType", "C"}, {"recent", "1"}}).body.Size(), 1u);
    EXPECT_EQ(page(user, "/user/accountTradeList.bl", {{"operType", "X"}}).code, 102);

    advanceBusinessClock(client(), 86400 + 1);
    EXPECT_STREQ(page(user, "/user/accountTradeList.bl").body[1]["tradeStatus"].GetString(), "");
    const auto again = client().get(sessionParams(user, "/money/go_withdrawals.bl"));
    EXPECT_EQ(again.text("cityNm"), "深圳市");
    EXPECT_EQ(again.text("cardOpenBandName"), "深圳南山支行");
}

// The service remembers when an account next has something to settle (it learns it anew a day less a
// minute after it last did): a withdrawal read as pending half a minute before its day is up is
// complete when read again half a minute after.
TEST_F(MoneyTest, AWithdrawalReadPendingJustBeforeItsDayIsUpIsCompleteJustAfter) {
    const TestUser user = fundedUser("100.00");
    checkTradePassword(client(), user);
    auto params = sessionParams(user, "/money/withdrawals.bl");
    params["cardNo"] = user.cardNo;
    params["openBankNm"] = "深圳南山支行";
    params["moneyOrder"] = "10.00";
    params["tradePw"] = "";
    params["cityCode"] = "440300";
    ASSERT_EQ(client().get(params).text("errorMsg"), "");
    advanceBusinessClock(client(), 86400 - 30);
    EXPECT_STREQ(page(user, "/user/accountTradeList.bl").body[1]["tradeStatus"].GetString(), "处理中");
    advanceBusinessClock(client(), 60);
    EXPECT_STREQ(page(user, "/user/accountTradeList.bl").body[1]["tradeStatus"].GetString(), "");
}

TEST_F(MoneyTest, WithdrawalNeedsABoundCard) {
    const TestUser user = registerUser(client(), freshMobile());
    // The user has never topped up, so no card has been bound.
    EXPECT_FALSE(client().get(sessionParams(user, "/money/go_withdrawals.bl")).text("errorMsg").empty());
}

TEST_F(MoneyTest, ListsArePagedNewestFirst) {
    const TestUser user = fundedUser("20000.00");
    for (int i = 0; i < 12; ++i)
        ASSERT_EQ(buy(user, "P180", "1000").text("errorMsg"), "");
    // 12 purchases and 1 top-up make 13 rows: ten on the first page and three on the second, the
    // oldest of them at its end.
    const auto first = page(user, "/user/tradeList.bl");
    auto secondParams = sessionParams(user, "/user/tradeList.bl");
    secondParams["pageNo"] = "2";
    secondParams["pageSize"] = "10";
    const auto second = client().get(secondParams);
    EXPECT_EQ(first.body.Size(), 10u);
    ASSERT_EQ(second.body.Size(), 3u) << "two purchases and the top-up";
    EXPECT_STREQ(second.body[2]["tradeType"].GetString(), "充值");
    // All 12 purchases match this filter, but the page size cuts the answer to 10.
    EXPECT_EQ(page(user, "/user/tradeList.bl", {{"prod", "180"}}).body.Size(), 10u);
    EXPECT_EQ(page(user, "/user/tradeList.bl", {{"prod", "90"}}).body.Size(), 0u);
    EXPECT_EQ(page(user, "/user/tradeList.bl", {{"operType", "R"}}).body.Size(), 0u);
    // Pages are numbered from 1.
    secondParams["pageNo"] = "0";
    EXPECT_EQ(client().get(secondParams).code, 102);
    const auto groups = client().get(sessionParams(user, "/user/investing_money.bl"));
    // Purchases of the same product are reported as one group: 12 * 1,000 = 12,000.00.
    ASSERT_EQ(groups.body.Size(), 1u);
    EXPECT_STREQ(groups.body[0]["investAmt"].GetString(), "12000.00");
}

TEST_F(MoneyTest, EarlyRedemptionAfterThirtyDays) {
    const TestUser user = fundedUser("10000.00");
    ASSERT_EQ(buy(user, "P360", "10000").text("errorMsg"), "");
    auto detail = sessionParams(user, "/user/investing_info.bl");
    detail["period"] = "360";
    // Copied into a string at once, because the answer it is read from is gone after this
    // statement.
    const std::string creditId = client().get(detail).body[0]["creditId"].GetString();
    auto redeem = sessionParams(user, "/user/redeem_apply.bl");
    redeem["creditId"] = creditId;
    EXPECT_EQ(client().get(redeem).text("errorMsg"), "购买时间不足30天，无法赎回。");

    // The purchase day itself earns nothing, so 30 days on there are 29 days of income: 10,000 *
    // 0.036 * 29 / 365 = 28.60.
    advanceBusinessClock(client(), 30 * 86400);
    const auto holding = client().get(detail);
    EXPECT_STREQ(holding.body[0]["canRedeem"].GetString(), "Y");
    // 29 days earning at 3.6% on 10,000.
    EXPECT_STREQ(holding.body[0]["minIncomeAmt"].GetString(), "28.60");
    const auto applied = client().get(redeem);
    EXPECT_EQ(applied.text("success"), "true");
    EXPECT_EQ(client().get(detail).body[0]["redeemDes"].GetString(), std::string("STATUS02"));
    // Sending the same request twice does not redeem twice.
    EXPECT_EQ(client().get(redeem).text("errorMsg"), "该笔投资正在赎回中");
    EXPECT_EQ(page(user, "/user/tradeList.bl", {{"operType", "R"}}).body[0]["tradeStatus"].GetString(),
              std::string("处理中"));

    // The payout arrives a day after the request. All 10,000 had been invested, so the balance is
    // exactly principal plus income, and the holding disappears.
    advanceBusinessClock(client(), 86400);
    EXPECT_EQ(balanceOf(user), "10028.60");
    EXPECT_EQ(client().get(detail).body.Size(), 0u);
    const auto profit = client().get(sessionParams(user, "/user/userAccuEarnsInfo.bl"));
    EXPECT_STREQ(profit.body["accu"]["hadAmt"].GetString(), "28.60");
    // Income that was expected has turned into income received, so nothing is left to expect.
    EXPECT_STREQ(profit.body["accu"]["expectAmt"].GetString(), "0.00");
    ASSERT_EQ(profit.body["prodEarns"].Size(), 1u);
    EXPECT_STREQ(profit.body["prodEarns"][0]["accuType"].GetString(), "360");
}

TEST_F(MoneyTest, MaturityPaysPrincipalAndIncome) {
    const TestUser user = fundedUser("1000.00");
    ASSERT_EQ(buy(user, "P090", "1000").text("errorMsg"), "");
    advanceBusinessClock(client(), 2 * 86400);
    // One day of 1,000 at 7.0%.
    EXPECT_EQ(client().get(sessionParams(user, "/user/accountInfo.bl")).text("yestdayIncome"), "0.19");
    advanceBusinessClock(client(), 90 * 86400);
    // The overview is the read that settles the maturity: it shows the account after it, not before.
    const auto overview = client().get(sessionParams(user, "/user/accountInfo.bl"));
    EXPECT_EQ(overview.text("avlAmt"), "1017.26");
    EXPECT_EQ(overview.text("investingAmt"), "0.00");
    // 1,000 at 7.0% for 90 days.
    EXPECT_EQ(balanceOf(user), "1017.26");
    const auto trades = page(user, "/user/tradeList.bl", {{"operType", "R"}});
    ASSERT_EQ(trades.body.Size(), 1u);
    EXPECT_STREQ(trades.body[0]["tradeAmt"].GetString(), "+1017.26");
    EXPECT_EQ(client().get(sessionParams(user, "/user/investing_money.bl")).body.Size(), 0u);
}

TEST_F(MoneyTest, ExperienceMoneyExpires) {
    const TestUser user = registerUser(client(), freshMobile());
    // Moves only the business clock: the session from the registration is still accepted
    // afterwards, so no new login is needed.
    advanceBusinessClock(client(), 91LL * 86400);
    const auto reds = client().get(sessionParams(user, "/user/availableReds.bl"));
    // Expired money stays in the list with a state of its own, different from the "1" that spent
    // money shows, but no longer counts towards redAmt.
    EXPECT_STREQ(reds.body[0]["redState"].GetString(), "4");
    EXPECT_EQ(client().get(sessionParams(user, "/user/accountInfo.bl")).text("redAmt"), "0.00");
}

}  // namespace
}  // namespace tolvar::testing
