/*
 * Fires requests from several threads at one account and checks that money, trade password checks
 * and wrong-password limits come out as if the requests had arrived one by one. Each test prepares
 * a fresh user through the fixture's client, then starts threads that each build their own
 * ServiceClient for the same server and count the answers they get. The counts are read after the
 * threads are joined, and are compared with a fixed limit or with what the server reports
 * afterwards.
 */
#include <atomic>
#include <thread>
#include <vector>

#include "ServerFixture.h"

namespace tolvar::testing {
namespace {

using ConcurrencyTest = ServerFixture;

// Many clients spend from one account at once: every accepted purchase and withdrawal is booked,
// the balance never goes below zero and equals what the movements say.
TEST_F(ConcurrencyTest, ParallelPurchasesAndWithdrawalsLoseNothing) {
    TestUser user = registerUser(client(), freshMobile());
    bindIdentity(client(), user, "并发", idCardNumber("19830303", 5));
    setTradePassword(client(), user, "147147");
    // Less than the threads could spend: 24 purchases at 1,000.00 and 24 withdrawals at 500.00
    // with the fee would need 36,000.00. If enough operations pass, the last ones meet an empty
    // account and have to be refused.
    topUp(client(), server(), user, "30000.00");

    constexpr int kThreads = 8;
    constexpr int kRounds = 6;
    // One slot per thread, so the threads count without a lock; the sums are taken after the join.
    std::vector<int> purchases(kThreads, 0), withdrawals(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ServiceClient own(server());
            for (int round = 0; round < kRounds; ++round) {
                // Every operation needs a check of its own, but the account is shared, so another
                // thread may spend this one first. Refusals are therefore normal here, and a round
                // whose check fails is skipped.
                auto check = sessionParams(user, "/user/check_trade_pw.bl");
                check["tradePw"] = user.tradePassword;
                if (own.get(check).text("statusCode") != "pw_success") continue;
                // Neighbouring threads do opposite things in the same round: thread 0 starts with
                // a purchase, thread 1 with a withdrawal, and both swap in the next round.
                if ((t + round) % 2 == 0) {
                    auto buy = sessionParams(user, "/dyh/invest.bl");
                    buy["pid"] = "P180";
                    buy["originAmt"] = "1000";
                    buy["useRed"] = "N";
                    const auto answer = own.get(buy);
                    // Code 101 alone is not taken as acceptance; errorMsg must be empty as well.
                    if (answer.code == 101 && answer.text("errorMsg").empty()) ++purchases[t];
                } else {
                    auto withdraw = sessionParams(user, "/money/withdrawals.bl");
                    withdraw["cardNo"] = user.cardNo;
                    withdraw["openBankNm"] = "成都支行";
                    withdraw["moneyOrder"] = "499.00";
                    withdraw["tradePw"] = "";
                    withdraw["cityCode"] = "510100";
                    const auto answer = own.get(withdraw);
                    if (answer.code == 101 && answer.text("errorMsg").empty()) ++withdrawals[t];
                }
            }
        });
    }
    for (auto& thread : threads)
        thread.join();

    int bought = 0, withdrawn = 0;
    for (int t = 0; t < kThreads; ++t) {
        bought += purchases[t];
        withdrawn += withdrawals[t];
    }
    // With nothing accepted, the comparisons below would hold without testing anything.
    ASSERT_GT(bought + withdrawn, 0);
    // Each purchase costs 1,000.00; each withdrawal 499.00 plus the 1.00 fee.
    const long long expectedCents = 3000000LL - bought * 100000LL - withdrawn * 50000LL;
    ASSERT_GE(expectedCents, 0);
    const auto balance = client().get(sessionParams(user, "/user/userAccountAvlAmt.bl")).text("avlAmt");
    char expected[32];
    // Ten purchases and ten withdrawals leave 3000000 - 1000000 - 500000 = 1500000 cents, written
    // "15000.00". The format relies on the amount not being negative, which the assertion above
    // ensures.
    std::snprintf(expected, sizeof expected, "%lld.%02lld", expectedCents / 100, expectedCents % 100);
    EXPECT_EQ(balance, expected) << bought << " purchases, " << withdrawn << " withdrawals";

    const auto invested = client().get(sessionParams(user, "/user/investing_money.bl"));
    // All purchases go into one holding of the product; none, no holding.
    ASSERT_EQ(invested.body.Size(), bought > 0 ? 1u : 0u);
    // The first element may be read only when there is a holding; the size was asserted just
    // before.
    const std::string investedAmount = bought > 0 ? invested.body[0]["investAmt"].GetString() : "0.00";
    EXPECT_EQ(investedAmount, std::to_string(bought * 1000) + ".00");
    auto movements = sessionParams(user, "/user/accountTradeList.bl");
    movements["pageNo"] = "1";
    movements["pageSize"] = "50";
    // Type F is expected once per accepted withdrawal. At most 24 withdrawals are tried, so a
    // single page of 50 holds them all.
    movements["operType"] = "F";
    EXPECT_EQ(client().get(movements).body.Size(), static_cast<unsigned>(withdrawn));
}

// A trade password check allows one operation: two requests racing on one check cannot both pass.
TEST_F(ConcurrencyTest, OneTradePasswordCheckPaysForOneOperation) {
    TestUser user = registerUser(client(), freshMobile());
    bindIdentity(client(), user, "单次", idCardNumber("19840404", 6));
    setTradePassword(client(), user, "159159");
    // Covers all six purchases of 1,000.00, so a refusal cannot come from a lack of money.
    topUp(client(), server(), user, "10000.00");
    // The only check in this test; the threads make none themselves and compete for this one.
    checkTradePassword(client(), user);

    std::atomic<int> accepted{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&] {
            ServiceClient own(server());
            auto buy = sessionParams(user, "/dyh/invest.bl");
            buy["pid"] = "P090";
            buy["originAmt"] = "1000";
            buy["useRed"] = "N";
            if (own.get(buy).text("errorMsg").empty()) ++accepted;
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(accepted.load(), 1);
}

// Five wrong login passwords lock the login: guesses sent all at once get no more tries between them
// than guesses sent one after the other (four "wrong password" answers, the fifth locks).
TEST_F(ConcurrencyTest, ParallelWrongPasswordsShareTheFiveTries) {
    const TestUser user = registerUser(client(), freshMobile(), "right-pw");
    std::atomic<int> wrong{0}, locked{0};
    std::vector<std::thread> threads;
    // Twelve guesses are well above the five tries, so the lock must come while others are still
    // being answered or waiting.
    for (int t = 0; t < 12; ++t) {
        threads.emplace_back([&] {
            ServiceClient own(server());
            const auto answer =
                own.get({{"baseUrl", "/user/login.bl"}, {"loginId", user.mobileNo}, {"userPw", "guess-pw"}});
            const std::string message = answer.text("statusMessage");
            if (message == "手机号或登录密码错误") ++wrong;
            if (message == "密码错误次数过多，请15分钟后再试") ++locked;
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_LE(wrong.load(), 4);
    // Each guess must get one of the two messages; any other answer leaves the sum short of 12.
    EXPECT_EQ(wrong.load() + locked.load(), 12);
    // Even the right password is refused now, which shows that the lock really holds and was not
    // just reported.
    const auto afterwards =
        client().get({{"baseUrl", "/user/login.bl"}, {"loginId", user.mobileNo}, {"userPw", "right-pw"}});
    EXPECT_EQ(afterwards.text("statusMessage"), "密码错误次数过多，请15分钟后再试");
}

// A right password never counts as a wrong try: right ones sent together all pass, also with a typo
// among them, and leave the password unlocked.
TEST_F(ConcurrencyTest, RightPasswordsSentTogetherNeverLock) {
    // Each path goes with the name of the parameter that carries its password.
    const struct {
        const char* path;
        const char* member;
    } checks[] = {{"/user/check_trade_pw.bl", "tradePw"}, {"/user/check_user_passwd.bl", "userPw"}};
    for (const auto& check : checks) {
        for (const int typos : {0, 1}) {
            SCOPED_TRACE(std::string(check.path) + " with " + std::to_string(typos) + " typo");
            // A new user for each case, so that a wrong try or a lock from one case cannot affect
            // the next.
            TestUser user = registerUser(client(), freshMobile(), "right-pw");
            setTradePassword(client(), user, "246810");
            const std::string right = std::string(check.member) == "tradePw" ? "246810" : "right-pw";
            constexpr int kTogether = 10;
            std::atomic<int> passed{0}, mistyped{0};
            std::vector<std::thread> threads;
            for (int t = 0; t < kTogether; ++t) {
                threads.emplace_back([&, t] {
                    ServiceClient own(server());
                    auto params = sessionParams(user, check.path);
                    // With one typo only thread 0 sends the wrong password; with none, no thread
                    // does.
                    params[check.member] = t < typos ? "135790" : right;
                    const std::string status = own.get(params).text("statusCode");
                    if (status == "pw_success") ++passed;
                    if (status == "pw_fail") ++mistyped;
                });
            }
            for (auto& thread : threads)
                thread.join();
            // With one typo that is nine pw_success and one pw_fail; a right password refused for
            // any reason lowers the first count.
            EXPECT_EQ(passed.load(), kTogether - typos);
            EXPECT_EQ(mistyped.load(), typos);
            auto again = sessionParams(user, check.path);
            again[check.member] = right;
            EXPECT_EQ(client().get(again).text("statusCode"), "pw_success") << "no lock is left";
        }
    }
}

}  // namespace
}  // namespace tolvar::testing
