/*
 * Drives a running server's account endpoints from the outside, from SMS codes, registration and
 * login to identity binding, invitation codes and a change of the bound number. A request is a
 * parameter map whose baseUrl names the endpoint; small builders make the recurring ones, and the
 * tests compare the answer's numeric code, statusCode or texts. Order matters throughout: a code
 * has to be sent before latestSmsCode can read it, and checked before the steps that need a
 * verified number. Time limits are crossed by moving the business clock, not by sleeping.
 */
#include "ServerFixture.h"

namespace tolvar::testing {
namespace {

using AccountTest = ServerFixture;

// Keeps only the status word. Where a request is refused as a whole, the tests compare the numeric
// code instead: 101 for accepted, 102 for refused.
std::string statusOf(ServiceClient& client, const ParamMap& params) {
    return client.get(params).text("statusCode");
}

// The type has to suit the number: "reg" is for one without an account, "mod" for one that has an
// account. The voice endpoint takes the same parameters, so it is reached by passing another path.
ParamMap sendCode(const std::string& mobileNo, const std::string& busiType,
                  const std::string& path = "/sms/send_sms_verify.bl") {
    return {{"baseUrl", path}, {"mobileNo", mobileNo}, {"busiType", busiType}};
}

// Carries no busiType, so one request serves codes of both types. A successful check also marks
// the number as verified, which the password reset, the trade password replacement and the number
// change depend on.
ParamMap checkCode(const std::string& mobileNo, const std::string& code) {
    return {{"baseUrl", "/sms/check_sms_code.bl"}, {"mobileNo", mobileNo}, {"smsCode", code}};
}

// Gives six digits that are sure to differ from the code: "000000" becomes "111111", everything
// else becomes "000000". The refusal is then about the value, not the form.
std::string wrongCode(const std::string& code) {
    return code == "000000" ? "111111" : "000000";
}

TEST_F(AccountTest, CodesAreSixDigitsOnePerNumberAndTypeAndSentAtMostOncePerMinute) {
    const std::string mobile = freshMobile();
    EXPECT_EQ(statusOf(client(), sendCode(mobile, "reg")), "send_sms_success");
    const std::string first = latestSmsCode(client(), mobile, "reg");
    // Stops the test if no proper code came, because the comparisons below build on this one.
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(first.find_first_not_of("0123456789"), std::string::npos);
    // Asked again within the minute while the code is usable: answered as sent, the earlier code counts.
    EXPECT_EQ(statusOf(client(), sendCode(mobile, "reg", "/sms/send_voice_verify.bl")), "send_sms_success");
    EXPECT_EQ(latestSmsCode(client(), mobile, "reg"), first);
    // Both sends give the same status word, so only the unchanged code and this log line show that
    // the second one sent nothing.
    EXPECT_NE(server().log().find("still valid; nothing sent"), std::string::npos);

    // One second past the minute, yet well inside the five minutes a code lives: the first code is
    // replaced here, not expired.
    advanceBusinessClock(client(), 61);
    EXPECT_EQ(statusOf(client(), sendCode(mobile, "reg", "/sms/send_voice_verify.bl")), "send_sms_success");
    const std::string second = latestSmsCode(client(), mobile, "reg");
    // The first code is no longer good (should the new one repeat it by chance, any other code stands in).
    const std::string stale = second != first ? first : wrongCode(second);
    // The wrong try goes first to show that a single miss leaves the newer code usable.
    EXPECT_EQ(statusOf(client(), checkCode(mobile, stale)), "check_smscode_wrong");
    EXPECT_EQ(statusOf(client(), checkCode(mobile, second)), "check_smscode_success");
    EXPECT_EQ(server().log().find(second), std::string::npos) << "codes never reach the log";
}

TEST_F(AccountTest, ARepeatWithinAMinuteOfAVoidedCodeIsRefused) {
    const std::string mobile = freshMobile();
    ASSERT_EQ(statusOf(client(), sendCode(mobile, "reg")), "send_sms_success");
    const std::string code = latestSmsCode(client(), mobile, "reg");
    // Five wrong tries void the code while its minute is still running. The server then has no
    // usable code to fall back on, so the next send cannot be answered as already sent and is
    // refused.
    for (int i = 0; i < 5; ++i)
        client().get(checkCode(mobile, wrongCode(code)));
    EXPECT_EQ(statusOf(client(), sendCode(mobile, "reg")), "send_sms_frequent");
    advanceBusinessClock(client(), 61);
    EXPECT_EQ(statusOf(client(), sendCode(mobile, "reg")), "send_sms_success");
}

TEST_F(AccountTest, CodesExpireAfterFiveMinutesAndAfterFiveWrongTries) {
    const std::string late = freshMobile();
    client().get(sendCode(late, "reg"));
    const std::string lateCode = latestSmsCode(client(), late, "reg");
    // 301 seconds is one second more than the five minutes a code is good for.
    advanceBusinessClock(client(), 301);
    EXPECT_EQ(statusOf(client(), checkCode(late, lateCode)), "check_smscode_expire");

    const std::string guessed = freshMobile();
    client().get(sendCode(guessed, "reg"));
    const std::string code = latestSmsCode(client(), guessed, "reg");
    // All five misses are answered as wrong; the limit shows only on the sixth try, where even the
    // right code counts as expired.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(statusOf(client(), checkCode(guessed, wrongCode(code))), "check_smscode_wrong");
    EXPECT_EQ(statusOf(client(), checkCode(guessed, code)), "check_smscode_expire");
}

TEST_F(AccountTest, SendingACodeDependsOnWhetherTheNumberIsRegistered) {
    const TestUser user = registerUser(client(), freshMobile());
    const std::string unknown = freshMobile();
    // The registered number refuses "reg" and accepts "mod", and the unknown number refuses "mod".
    // "2345678901" has ten digits and starts with 2, unlike a number such as "13700000001", and
    // fails with a word of its own.
    const struct {
        ParamMap params;
        const char* status;
    } cases[] = {
        {sendCode(user.mobileNo, "reg"), "mobile_exists"},
        {sendCode(unknown, "mod"), "mobile_not_exists"},
        {sendCode("2345678901", "reg"), "send_sms_fail"},
        {sendCode(user.mobileNo, "mod"), "send_sms_success"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(statusOf(client(), c.params), c.status) << c.params.at("mobileNo");
    // A type the service does not know is a bad request with code 102, not a status word.
    EXPECT_EQ(client().get(sendCode(unknown, "other")).code, 102);
}

TEST_F(AccountTest, RegistrationGivesAUserNameAShareCodeAndTheBonus) {
    const TestUser user = registerUser(client(), freshMobile());
    EXPECT_EQ(user.shareCode.size(), 6u);
    EXPECT_FALSE(user.userName.empty());
    // Drops the first three digits and searches for the rest: for 13700000001 the name must not
    // contain "00000001".
    EXPECT_EQ(user.userName.find(user.mobileNo.substr(3)), std::string::npos)
        << "not derived from the number";
    EXPECT_EQ(statusOf(client(), {{"baseUrl", "/user/check_mobile_no.bl"}, {"mobileNo", user.mobileNo}}),
              "mobileno_registered");
    const auto reds = client().get(sessionParams(user, "/user/availableReds.bl"));
    // These two assertions guard the indexing below, which is valid only on an array with at least
    // one element. The size also shows that registration grants a single bonus.
    ASSERT_TRUE(reds.body.IsArray());
    ASSERT_EQ(reds.body.Size(), 1u);
    EXPECT_STREQ(reds.body[0]["redName"].GetString(), "注册体验金");
    // Amounts travel as text with two decimals, so they are compared as strings.
    EXPECT_STREQ(reds.body[0]["redAmt"].GetString(), "500.00");
    EXPECT_STREQ(reds.body[0]["redState"].GetString(), "0");
}

TEST_F(AccountTest, RegistrationRefusals) {
    const TestUser existing = registerUser(client(), freshMobile());
    const std::string mobile = freshMobile();
    // One code, sent to one number, serves all the attempts below, so each refusal has to leave it
    // usable for the success near the end.
    client().get(sendCode(mobile, "reg"));
    const std::string code = latestSmsCode(client(), mobile, "reg");
    const auto regist = [&](const std::string& number, const std::string& smsCode) {
        return ParamMap{{"baseUrl", "/user/regist_user.bl"},
                        {"mobileNo", number},
                        {"smsCode", smsCode},
                        {"userPw", "abc123"},
                        {"clientSide", "android"}};
    };
    // The code belongs to another number, yet the answer is about the registration: an existing
    // account is reported ahead of a code problem.
    EXPECT_EQ(statusOf(client(), regist(existing.mobileNo, code)), "regist_mobileno_registered");
    EXPECT_EQ(statusOf(client(), regist(mobile, wrongCode(code))), "regist_smscode_wrong");
    // No code was ever sent to this number, and that is answered as expired rather than wrong.
    EXPECT_EQ(statusOf(client(), regist(freshMobile(), code)), "regist_smscode_expire");
    // Five characters, one fewer than the accepted "abc123". The code is right, so only the
    // password can cause the refusal, which comes as 102 without reaching the status words.
    auto shortPassword = regist(mobile, code);
    shortPassword["userPw"] = "abc12";
    EXPECT_EQ(client().get(shortPassword).code, 102);
    // Succeeds with the code used above, which shows that neither the wrong try nor the short
    // password spent it.
    EXPECT_EQ(statusOf(client(), regist(mobile, code)), "regist_success");
    EXPECT_EQ(statusOf(client(), regist(mobile, code)), "regist_mobileno_registered");
}

TEST_F(AccountTest, LoginReturnsTheUserRecordAndLocksAfterFiveWrongPasswords) {
    // The password is a distinctive text so that the search of the log at the end means something.
    const TestUser user = registerUser(client(), freshMobile(), "right-pw");
    const auto login = [&](const std::string& password) {
        return client().get(
            {{"baseUrl", "/user/login.bl"}, {"loginId", user.mobileNo}, {"userPw", password}});
    };
    const auto ok = login("right-pw");
    EXPECT_EQ(ok.text("statusCode"), "login_success");
    // Checks presence only; the values that matter are compared further down.
    for (const char* member : {"mobileNo", "userNm", "userIdcardNo", "inviteCode", "shareCode", "hasTradePw",
                               "bindBankCardYn", "userRealName"})
        EXPECT_TRUE(ok.body.HasMember(member)) << member;
    // Each login hands out a new session name; the one before stops working.
    const std::string fresh = ok.text("userNm");
    EXPECT_NE(fresh, user.userName);
    EXPECT_EQ(fresh.size(), user.userName.size());
    // The copy takes the new session name while user keeps the old one, so both can be tried
    // against the same account.
    TestUser loggedIn = user;
    loggedIn.userName = fresh;
    EXPECT_EQ(client().get(sessionParams(loggedIn, "/user/accountInfo.bl")).code, 101);
    const auto stale = client().get(sessionParams(user, "/user/accountInfo.bl"));
    EXPECT_EQ(stale.code, 102);
    EXPECT_EQ(stale.text("errorMsg"), "登录状态已失效，请重新登录");
    EXPECT_EQ(ok.text("hasTradePw"), "N");
    EXPECT_EQ(ok.text("bindBankCardYn"), "N");

    // The five misses and the locked answer share one status word. Only the message tells the lock
    // from a plain wrong password, so the right password is sent next and its message is searched
    // for the 15 minutes.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(login("wrong-pw").text("statusCode"), "login_fail");
    const auto locked = login("right-pw");
    EXPECT_EQ(locked.text("statusCode"), "login_fail");
    EXPECT_NE(locked.text("statusMessage").find("15分钟"), std::string::npos);
    // 901 seconds, one second past the lock.
    advanceBusinessClock(client(), 15 * 60 + 1);
    EXPECT_EQ(login("right-pw").text("statusCode"), "login_success");
    EXPECT_EQ(server().log().find("right-pw"), std::string::npos);
}

TEST_F(AccountTest, SessionRequestsNeedTheUserNameTheLoginGave) {
    const TestUser user = registerUser(client(), freshMobile());
    TestUser impostor = user;
    // The number is right and only the session name is made up, so the refusal shows that the
    // number alone does not open a session. The real name must still work afterwards.
    impostor.userName = "TVAAAAAAAAAA";
    const auto refused = client().get(sessionParams(impostor, "/user/accountInfo.bl"));
    EXPECT_EQ(refused.code, 102);
    EXPECT_EQ(refused.text("errorMsg"), "登录状态已失效，请重新登录");
    EXPECT_EQ(client().get(sessionParams(user, "/user/accountInfo.bl")).code, 101);
}

TEST_F(AccountTest, PasswordResetNeedsAVerifiedCodeOfTheNumberAndEndsEverySession) {
    const TestUser user = registerUser(client(), freshMobile());
    // Proves that the session works beforehand; otherwise the 102 after the reset could have
    // another cause.
    ASSERT_EQ(client().get(sessionParams(user, "/user/accountInfo.bl")).code, 101);
    // The same map is sent three times, so only the state of the verification can change the
    // answer: refused before the check, accepted after it, refused again once it is spent.
    const ParamMap reset = {
        {"baseUrl", "/user/reset_user_passwd.bl"}, {"mobileNo", user.mobileNo}, {"userPw", "newpass1"}};
    EXPECT_EQ(statusOf(client(), reset), "reset_passwd_fail");
    client().get(sendCode(user.mobileNo, "mod"));
    EXPECT_EQ(statusOf(client(), checkCode(user.mobileNo, latestSmsCode(client(), user.mobileNo, "mod"))),
              "check_smscode_success");
    EXPECT_EQ(statusOf(client(), reset), "reset_passwd_success");
    EXPECT_EQ(statusOf(client(), reset), "reset_passwd_fail") << "the verified code is used up";
    const auto before = client().get(sessionParams(user, "/user/accountInfo.bl"));
    EXPECT_EQ(before.code, 102) << "the session from before the reset has ended";
    EXPECT_EQ(before.text("errorMsg"), "登录状态已失效，请重新登录");
    // Shows that the reset really stored the new password and did not merely answer success.
    EXPECT_EQ(statusOf(client(),
                       {{"baseUrl", "/user/login.bl"}, {"loginId", user.mobileNo}, {"userPw", "newpass1"}}),
              "login_success");
}

TEST_F(AccountTest, PasswordChangeAndCheck) {
    const TestUser user = registerUser(client(), freshMobile(), "first-pw");
    const auto change = [&](const std::string& oldPw, const std::string& newPw) {
        return statusOf(client(), {{"baseUrl", "/user/mod_user_passwd.bl"},
                                   {"mobileNo", user.mobileNo},
                                   {"oldPw", oldPw},
                                   {"newPw", newPw}});
    };
    // Goes through the session made at registration. It still answers after the change below, so
    // changing the password, unlike resetting it, does not end the session.
    const auto check = [&](const std::string& password) {
        auto params = sessionParams(user, "/user/check_user_passwd.bl");
        params["userPw"] = password;
        return statusOf(client(), params);
    };
    EXPECT_EQ(change("not-it", "second-pw"), "pw_fail");
    // The old password is right here, so the five characters of the new one cause the refusal. The
    // next line still succeeds with "first-pw", so nothing was changed.
    EXPECT_EQ(change("first-pw", "short"), "pw_fail");
    EXPECT_EQ(change("first-pw", "second-pw"), "mod_success");
    EXPECT_EQ(check("first-pw"), "pw_fail");
    EXPECT_EQ(check("second-pw"), "pw_success");
}

TEST_F(AccountTest, IdentityBindingRules) {
    TestUser user = registerUser(client(), freshMobile());
    // Bound to another account first, so that the last row of the table meets a number that is
    // valid but already in use.
    const std::string taken = idCardNumber("19850612", 301);
    TestUser holder = registerUser(client(), freshMobile());
    bindIdentity(client(), holder, "王小明", taken);

    // The last character is the check digit. It becomes '1', or '2' if it was '1' already, so it
    // always differs from the correct one.
    std::string badCheckDigit = idCardNumber("19900307", 12);
    badCheckDigit.back() = badCheckDigit.back() == '1' ? '2' : '1';
    // Each row breaks one rule and keeps the other field valid, so the status word can be traced
    // to that rule. The impossible birthday is 30 February. An unknown region is answered as a
    // failed binding, not as a malformed number.
    const struct {
        const char* name;
        std::string realName;
        std::string idCardNo;
        const char* status;
    } cases[] = {
        {"ascii name", "Bob", idCardNumber("19900307", 11), "relnm_is_error"},
        {"one character", "李", idCardNumber("19900307", 11), "relnm_is_error"},
        {"check digit", "李雷", badCheckDigit, "idcard_is_error"},
        {"impossible birthday", "李雷", idCardNumber("19900230", 13), "idcard_is_error"},
        {"unknown region", "李雷", idCardNumber("19900307", 14, "990101"), "idcard_bind_fail"},
        {"minor", "李雷", idCardNumber("20150101", 15), "idcard_is_minor"},
        {"bound elsewhere", "李雷", taken, "idcard_is_bind"},
    };
    for (const auto& c : cases) {
        // A new account for each row, because an account is allowed five failures a day: with a
        // shared one, the sixth row would meet that limit instead of its own rule.
        const TestUser other = registerUser(client(), freshMobile());
        const auto answer = client().get({{"baseUrl", "/user/idcard_binding.bl"},
                                          {"mobileNo", other.mobileNo},
                                          {"relNm", c.realName},
                                          {"idCardNo", c.idCardNo}});
        EXPECT_EQ(answer.text("statusCode"), c.status) << c.name;
    }

    bindIdentity(client(), user, "韩梅梅", idCardNumber("19920101", 16));
    // Number 17 is valid and bound to no one, so the refusal comes from the account having an
    // identity already.
    EXPECT_EQ(statusOf(client(), {{"baseUrl", "/user/idcard_binding.bl"},
                                  {"mobileNo", user.mobileNo},
                                  {"relNm", "韩梅梅"},
                                  {"idCardNo", idCardNumber("19920101", 17)}}),
              "idcard_user_is_bind");
    // Reads the binding back through a login, whose answer carries the stored name and number.
    const auto login =
        client().get({{"baseUrl", "/user/login.bl"}, {"loginId", user.mobileNo}, {"userPw", user.password}});
    EXPECT_EQ(login.text("userRealName"), "韩梅梅");
    EXPECT_EQ(login.text("userIdcardNo"), user.idCardNo);
}

// What the service keeps is what its answers carry: a text that is not UTF-8, or too long, is refused
// where it enters and never reaches an answer.
TEST_F(AccountTest, TextsThatAreNotUtf8OrTooLongAreNotStored) {
    // Four continuation bytes without a lead byte, a stray 0xff between two good characters, and a
    // valid text of eleven characters that is simply too long.
    for (const std::string& name :
         {std::string("\x80\x80\x80\x80"), std::string("李\xff雷"), std::string("一二三四五六七八九十一")}) {
        TestUser user = registerUser(client(), freshMobile());
        const auto answer = client().get({{"baseUrl", "/user/idcard_binding.bl"},
                                          {"mobileNo", user.mobileNo},
                                          {"relNm", name},
                                          {"idCardNo", idCardNumber("19900307", 31)}});
        EXPECT_EQ(answer.text("statusCode"), "relnm_is_error") << ::testing::PrintToString(name);
        // The login answer is where a stored name would come back, so it must still match its
        // check value and show an empty name.
        const auto login = client().get(
            {{"baseUrl", "/user/login.bl"}, {"loginId", user.mobileNo}, {"userPw", user.password}});
        EXPECT_TRUE(login.checkValueMatches) << ::testing::PrintToString(name);
        EXPECT_EQ(login.text("userRealName"), "");
    }

    // One text is broken by a single bad byte, the other is plain ASCII but 17 characters long.
    // Each gets a fresh number with a valid code, so only clientSide can be the reason for the
    // refusal.
    for (const std::string& clientSide : {std::string("andr\x80id"), std::string(17, 'a')}) {
        const std::string mobile = freshMobile();
        client().get(sendCode(mobile, "reg"));
        const auto refused = client().get({{"baseUrl", "/user/regist_user.bl"},
                                           {"mobileNo", mobile},
                                           {"smsCode", latestSmsCode(client(), mobile, "reg")},
                                           {"userPw", "abc123"},
                                           {"clientSide", clientSide}});
        EXPECT_EQ(refused.code, 102) << ::testing::PrintToString(clientSide);
        EXPECT_EQ(refused.text("errorMsg"), "请求参数错误");
    }
}

TEST_F(AccountTest, IdentityBindingAllowsFiveFailuresADay) {
    const TestUser user = registerUser(client(), freshMobile());
    // The card number is valid and only the name is wrong, so mending the name later leaves
    // nothing to object to but the count of failures.
    ParamMap params = {{"baseUrl", "/user/idcard_binding.bl"},
                       {"mobileNo", user.mobileNo},
                       {"relNm", "Bob"},
                       {"idCardNo", idCardNumber("19900307", 21)}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(statusOf(client(), params), "relnm_is_error");
    // The request is now acceptable, yet the sixth attempt is refused: the daily limit is applied
    // before the name is judged.
    params["relNm"] = "张三";
    EXPECT_EQ(statusOf(client(), params), "idcard_more_limit");
}

TEST_F(AccountTest, TradePasswordSetCheckAndReplace) {
    TestUser user = registerUser(client(), freshMobile());
    auto check = sessionParams(user, "/user/check_trade_pw.bl");
    check["tradePw"] = "246810";
    EXPECT_EQ(statusOf(client(), check), "pw_unset") << "none set yet";
    // Five digits where a trade password such as "246810" has six, so this fails on its form. The
    // later refusal of "135790" has a proper form and fails for want of a verified number.
    const ParamMap reset = {
        {"baseUrl", "/user/reset_trade_passwd.bl"}, {"mobileNo", user.mobileNo}, {"tradePw", "12345"}};
    EXPECT_EQ(statusOf(client(), reset), "reset_passwd_fail");
    setTradePassword(client(), user, "246810");
    EXPECT_EQ(statusOf(client(), check), "pw_success");
    check["tradePw"] = "000000";
    EXPECT_EQ(statusOf(client(), check), "pw_fail");

    ParamMap replace = {
        {"baseUrl", "/user/reset_trade_passwd.bl"}, {"mobileNo", user.mobileNo}, {"tradePw", "135790"}};
    EXPECT_EQ(statusOf(client(), replace), "reset_passwd_fail") << "replacing needs the SMS check";
    // Verifies the number; the unchanged request that was just refused then succeeds.
    client().get(sendCode(user.mobileNo, "mod"));
    client().get(checkCode(user.mobileNo, latestSmsCode(client(), user.mobileNo, "mod")));
    EXPECT_EQ(statusOf(client(), replace), "reset_passwd_success");
    check["tradePw"] = "135790";
    EXPECT_EQ(statusOf(client(), check), "pw_success");
}

// The trade-password popup takes every word but "pw_success" as a refusal, so the trade check names
// the lock by a word of its own; the gesture change's box knows "pw_fail" alone, so the login check
// answers every refusal with it and carries the lock as a member beside it.
TEST_F(AccountTest, PasswordChecksNameTheLockAsTheirAppsUnderstandIt) {
    struct Case {
        const char* path;
        const char* member;
        // The status word of the fifth wrong try and of the tries after it.
        const char* lockWord;
        const char* lockText;
        const char* lockMinutes;  // "" where the word alone says it
    };
    const Case cases[] = {
        {"/user/check_trade_pw.bl", "tradePw", "pw_locked", "交易密码错误次数过多，请15分钟后再试", ""},
        {"/user/check_user_passwd.bl", "userPw", "pw_fail", "密码错误次数过多，请15分钟后再试", "15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Each case starts with a new account, so a lock from one check cannot colour the other.
        TestUser user = registerUser(client(), freshMobile(), "right-pw");
        setTradePassword(client(), user, "246810");
        // The member is turned into a std::string so that the contents are compared, not the
        // pointers.
        const std::string right = std::string(c.member) == "tradePw" ? "246810" : "right-pw";
        auto check = sessionParams(user, c.path);
        // Matches neither the trade password nor the login password, and has the six digits of a
        // trade password, so it counts as a wrong try in both cases.
        check[c.member] = "135790";
        // Runs for tries 1 to 4, which must look like ordinary misses. The fifth is sent
        // separately below, because it already announces the lock.
        for (int i = 1; i < 5; ++i) {
            const auto wrong = client().get(check);
            EXPECT_EQ(wrong.text("statusCode"), "pw_fail") << "try " << i;
            EXPECT_EQ(wrong.text("lockMinutes"), "") << "try " << i;
        }
        const auto locking = client().get(check);
        EXPECT_EQ(locking.text("statusCode"), c.lockWord) << "the fifth wrong try locks";
        EXPECT_EQ(locking.text("statusMessage"), c.lockText);
        EXPECT_EQ(locking.text("lockMinutes"), c.lockMinutes);
        check[c.member] = right;
        const auto locked = client().get(check);
        EXPECT_EQ(locked.text("statusCode"), c.lockWord) << "the right password is locked out too";
        EXPECT_EQ(locked.text("lockMinutes"), c.lockMinutes);
    }
}

TEST_F(AccountTest, TheLoginCheckSaysHowManyMinutesOfItsLockAreLeft) {
    TestUser user = registerUser(client(), freshMobile(), "right-pw");
    auto check = sessionParams(user, "/user/check_user_passwd.bl");
    check["userPw"] = "135790";
    // Five misses set the lock; their answers are covered by the test before.
    for (int i = 0; i < 5; ++i)
        client().get(check);
    // 630 of the lock's 900 seconds pass, leaving 270. The minutes are rounded up, so the member
    // and the message both say 5.
    advanceBusinessClock(client(), 10 * 60 + 30);
    const auto locked = client().get(check);
    EXPECT_EQ(locked.text("statusCode"), "pw_fail");
    EXPECT_EQ(locked.text("lockMinutes"), "5") << "four and a half minutes, rounded up";
    EXPECT_EQ(locked.text("statusMessage"), "密码错误次数过多，请5分钟后再试");
}

TEST_F(AccountTest, IdCardCheckOfTheTradePasswordReset) {
    TestUser user = registerUser(client(), freshMobile());
    bindIdentity(client(), user, "赵六", idCardNumber("19800808", 41));
    auto params = sessionParams(user, "/user/check_user_idCardNo.bl");
    // Same birthday and well formed, but made with another sequence number: only the very number
    // that was bound passes.
    params["idCardNo"] = idCardNumber("19800808", 42);
    EXPECT_EQ(statusOf(client(), params), "id_fail");
    params["idCardNo"] = user.idCardNo;
    EXPECT_EQ(statusOf(client(), params), "id_success");
}

TEST_F(AccountTest, AdviserServiceCode) {
    const TestUser user = registerUser(client(), freshMobile());
    const auto bind = [&](const std::string& code) {
        return client().get(
            {{"baseUrl", "/user/bindEmpInvite.bl"}, {"mobileNo", user.mobileNo}, {"inviteCode", code}});
    };
    // Only the presence of an error text is checked here; an accepted code, as below, leaves
    // errorMsg empty.
    EXPECT_FALSE(bind("0000").text("errorMsg").empty());
    const auto bound = bind("8801");
    EXPECT_EQ(bound.text("errorMsg"), "");
    EXPECT_EQ(bound.text("empNm"), "李明");
    EXPECT_EQ(bound.text("empPhone"), "13900008801");
    const auto info = client().get(sessionParams(user, "/user/getEmpInfo.bl"));
    EXPECT_EQ(info.text("empNm"), "李明");
    // After the binding, the login answer's inviteCode holds the adviser's code, so the binding
    // outlasts the request that made it.
    const auto login =
        client().get({{"baseUrl", "/user/login.bl"}, {"loginId", user.mobileNo}, {"userPw", user.password}});
    EXPECT_EQ(login.text("inviteCode"), "8801");
}

TEST_F(AccountTest, ShareCodeGivesBothSides200Once) {
    const TestUser friendUser = registerUser(client(), freshMobile());
    const TestUser newcomer = registerUser(client(), freshMobile());
    const auto share = [&](const TestUser& who, const std::string& code) {
        return client().get(
            {{"baseUrl", "/user/bindShareUserInvite.bl"}, {"mobileNo", who.mobileNo}, {"inviteCode", code}});
    };
    // A user's own code is refused. The failed tries here do not use up the one allowed success
    // that follows.
    EXPECT_EQ(share(newcomer, newcomer.shareCode).code, 102);
    // Chooses a code that is certainly not the friend's: "999999", or "999998" if the friend
    // happens to have that one.
    EXPECT_EQ(share(newcomer, "999999" == friendUser.shareCode ? "999998" : "999999").code, 102);
    EXPECT_EQ(share(newcomer, friendUser.shareCode).code, 101);
    EXPECT_EQ(share(newcomer, friendUser.shareCode).code, 102) << "only once";
    for (const TestUser* who : {&friendUser, &newcomer}) {
        const auto info = client().get(sessionParams(*who, "/user/accountInfo.bl"));
        // The 500.00 from registration plus 200.00 for the share. A repeat that was paid as well
        // would show as 900.00.
        EXPECT_EQ(info.text("redAmt"), "700.00") << who->mobileNo;
    }
}

// A free function that takes its client, because the settings test below talks to a server of its
// own and has no fixture.
ServiceClient::Answer shareCode(ServiceClient& client, const TestUser& who, const std::string& code) {
    return client.get(
        {{"baseUrl", "/user/bindShareUserInvite.bl"}, {"mobileNo", who.mobileNo}, {"inviteCode", code}});
}

// The code is typed on the registration's last screen; an older account's number is no licence to
// collect share money on it.
TEST_F(AccountTest, AShareCodeIsTakenOnlyInTheHalfHourAfterTheRegistration) {
    // All three accounts are made before the clock moves, so one advance brings both newcomers to
    // the edge of their window.
    const TestUser friendUser = registerUser(client(), freshMobile());
    const TestUser punctual = registerUser(client(), freshMobile());
    const TestUser late = registerUser(client(), freshMobile());
    // 1795 seconds, just inside the half hour; the six added below make 1801, just outside it.
    advanceBusinessClock(client(), 30 * 60 - 5);
    EXPECT_EQ(shareCode(client(), punctual, friendUser.shareCode).code, 101);
    advanceBusinessClock(client(), 6);
    const auto refused = shareCode(client(), late, friendUser.shareCode);
    EXPECT_EQ(refused.code, 102);
    EXPECT_EQ(refused.text("errorMsg"), "分享码须在注册后30分钟内填写");
    // The refused code pays neither side: the late account keeps its 500.00, and the friend has
    // 200.00 from the punctual one alone.
    EXPECT_EQ(client().get(sessionParams(late, "/user/accountInfo.bl")).text("redAmt"), "500.00");
    EXPECT_EQ(client().get(sessionParams(friendUser, "/user/accountInfo.bl")).text("redAmt"), "700.00");
}

// Starts its own server, because the window is given in the settings the process starts with. That
// also lets the test use fixed numbers without meeting other tests' accounts.
TEST(ShareCodeWindowTest, IsASetting) {
    ServerProcess::Options options;
    options.extraSettings = "share_code_window_minutes = 1\n";
    const auto server = ServerProcess::start(options);
    ServiceClient client(*server);
    const TestUser friendUser = registerUser(client, "13700000001");
    const TestUser newcomer = registerUser(client, "13700000002");
    // One second past the configured minute. The default half hour would still accept the code,
    // and the message must name the configured length.
    advanceBusinessClock(client, 61);
    EXPECT_EQ(shareCode(client, newcomer, friendUser.shareCode).text("errorMsg"),
              "分享码须在注册后1分钟内填写");
}

TEST_F(AccountTest, ChangingTheBoundNumberNeedsBothNumbersVerified) {
    const TestUser user = registerUser(client(), freshMobile());
    const std::string newMobile = freshMobile();
    // Sent three times unchanged: with no number verified, with only the old one, and with both.
    const ParamMap change = {{"baseUrl", "/user/changeBindMobile.bl"},
                             {"oldMobileNo", user.mobileNo},
                             {"userName", user.userName},
                             {"newMobileNo", newMobile}};
    EXPECT_EQ(client().get(change).code, 102);
    // The old number has an account and needs a "mod" code; the new one has none and needs "reg".
    client().get(sendCode(user.mobileNo, "mod"));
    client().get(checkCode(user.mobileNo, latestSmsCode(client(), user.mobileNo, "mod")));
    EXPECT_EQ(client().get(change).code, 102) << "new number not verified yet";
    client().get(sendCode(newMobile, "reg"));
    client().get(checkCode(newMobile, latestSmsCode(client(), newMobile, "reg")));
    const auto changed = client().get(change);
    EXPECT_EQ(changed.text("newMobileNo"), newMobile);
    // The account moves as a whole: the old password opens it under the new number, and the old
    // number becomes free.
    EXPECT_EQ(statusOf(client(),
                       {{"baseUrl", "/user/login.bl"}, {"loginId", newMobile}, {"userPw", user.password}}),
              "login_success");
    EXPECT_EQ(statusOf(client(), {{"baseUrl", "/user/check_mobile_no.bl"}, {"mobileNo", user.mobileNo}}),
              "mobileno_unregistered");
}

}  // namespace
}  // namespace tolvar::testing
