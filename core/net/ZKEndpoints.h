/*
 * Gathers the strings that connect requests, answers, web pages and settings. A path constant
 * serves twice, as the baseUrl entry of a request and as the name of the event that brings its
 * answer, so using the same constant on both sides keeps them matched. Page names and share paths
 * are completed with the web base, and setting names are the keys with which the values are looked
 * up. The functions at the end return the configured values as fresh strings.
 */
#pragma once

#include <string>
#include <string_view>

namespace tolvar {

// Endpoint paths: the baseUrl of a request and the event name of its answer.
inline constexpr const char* PATH_SEND_SMS_VERIFY = "/sms/send_sms_verify.bl";
// These constants are plain character pointers, so == between two of them compares addresses.
// Compare through std::string or std::string_view when the text matters.
inline constexpr const char* PATH_SEND_VOICE_VERIFY = "/sms/send_voice_verify.bl";
inline constexpr const char* PATH_CHECK_SMS_CODE = "/sms/check_sms_code.bl";
inline constexpr const char* PATH_CHECK_MOBILE_NO = "/user/check_mobile_no.bl";
inline constexpr const char* PATH_REGIST_USER = "/user/regist_user.bl";
inline constexpr const char* PATH_IDCARD_BINDING = "/user/idcard_binding.bl";
// Upper and lower case are mixed in several paths and are part of the string; keep them exactly as
// written.
inline constexpr const char* PATH_CHECK_USER_IDCARD_NO = "/user/check_user_idCardNo.bl";
inline constexpr const char* PATH_LOGIN = "/user/login.bl";
inline constexpr const char* PATH_RESET_USER_PASSWD = "/user/reset_user_passwd.bl";
inline constexpr const char* PATH_MOD_USER_PASSWD = "/user/mod_user_passwd.bl";
inline constexpr const char* PATH_CHECK_USER_PASSWD = "/user/check_user_passwd.bl";
inline constexpr const char* PATH_CHANGE_BIND_MOBILE = "/user/changeBindMobile.bl";
inline constexpr const char* PATH_BANK_CARD_LIST = "/user/bankCardList.bl";
inline constexpr const char* PATH_ACCOUNT_INFO = "/user/accountInfo.bl";
inline constexpr const char* PATH_USER_ACCU_EARNS_INFO = "/user/userAccuEarnsInfo.bl";
inline constexpr const char* PATH_INVESTING_MONEY = "/user/investing_money.bl";
inline constexpr const char* PATH_INVESTING_INFO = "/user/investing_info.bl";
inline constexpr const char* PATH_BIND_SHARE_USER_INVITE = "/user/bindShareUserInvite.bl";
// This path is spelled paswd, while the reset path below has passwd; the two must not be made
// alike.
inline constexpr const char* PATH_MOD_TRADE_PASWD = "/user/mod_trade_paswd.bl";
inline constexpr const char* PATH_RESET_TRADE_PASSWD = "/user/reset_trade_passwd.bl";
inline constexpr const char* PATH_CHECK_TRADE_PW = "/user/check_trade_pw.bl";
inline constexpr const char* PATH_REDEEM_APPLY = "/user/redeem_apply.bl";
// Differs from tradeList below, which is an endpoint of its own with its own event name.
inline constexpr const char* PATH_ACCOUNT_TRADE_LIST = "/user/accountTradeList.bl";
inline constexpr const char* PATH_USER_ACCOUNT_AVL_AMT = "/user/userAccountAvlAmt.bl";
inline constexpr const char* PATH_TRADE_LIST = "/user/tradeList.bl";
inline constexpr const char* PATH_GET_EMP_INFO = "/user/getEmpInfo.bl";
inline constexpr const char* PATH_BIND_EMP_INVITE = "/user/bindEmpInvite.bl";
inline constexpr const char* PATH_INVEST_MONEY = "/dyh/invest_money.bl";
inline constexpr const char* PATH_LEFT_MULT = "/dyh/leftMult.bl";
inline constexpr const char* PATH_LEFT_AMT = "/dyh/leftAmt.bl";
inline constexpr const char* PATH_INVEST = "/dyh/invest.bl";
// The go_ path and the plain one after it are two separate endpoints, so their answers arrive
// under different event names. The recharge pair below works the same way.
inline constexpr const char* PATH_GO_WITHDRAWALS = "/money/go_withdrawals.bl";
inline constexpr const char* PATH_WITHDRAWALS = "/money/withdrawals.bl";
inline constexpr const char* PATH_GO_RECHARGE = "/money/go_recharge.bl";
inline constexpr const char* PATH_RECHARGE = "/money/recharge.bl";
// Has no group directory in front, as with the version check below.
inline constexpr const char* PATH_PAY_NOTICE = "/payNotice.bl";
inline constexpr const char* PATH_QUERY_RECHARGE = "/money/query_recharge.bl";
inline constexpr const char* PATH_QUERY_CARD = "/money/query_card.bl";
inline constexpr const char* PATH_QUERY_CITY = "/money/query_city.bl";
inline constexpr const char* PATH_CHECK_VERSION = "/checkVersion.bl";
inline constexpr const char* PATH_AVAILABLE_REDS = "/user/availableReds.bl";

// Mobile web pages, relative to the web base (see webPageUrl).
inline constexpr const char* PAGE_REGIST_AGREEMENT = "agreement/regist.html";
inline constexpr const char* PAGE_INTRODUCTION = "agreement/introduction.html";
inline constexpr const char* PAGE_BANK_LIMIT = "agreement/bankLimit.html";
inline constexpr const char* PAGE_SHARE_CODE_INFO = "agreement/shareCodeInfo.html";
inline constexpr const char* PAGE_TEST_MONEY = "agreement/testMoney.html";
inline constexpr const char* PAGE_QUESTIONS = "agreement/questions.html";

// Share link (followed by the share code) and share image, relative to the web base.
inline constexpr const char* SHARE_LINK_PATH = "/app.bl?shareCode=";
// The share paths bring their own leading slash, so they are appended directly to webBase(); going
// through webPageUrl would double it.
inline constexpr const char* SHARE_IMAGE_PATH = "/img/tolvar.jpg";

// Names of the service settings in settings.conf.
inline constexpr const char* SETTING_API_BASE = "api_base";
// A name here must match its key in the settings file letter for letter, or the lookup misses the
// value.
inline constexpr const char* SETTING_WEB_BASE = "web_base";
inline constexpr const char* SETTING_SIGNING_KEY = "signing_key";
inline constexpr const char* SETTING_HOTLINE = "hotline";
// Handed to the curl transport as its CA file.
inline constexpr const char* SETTING_CA_FILE = "ca_file";
// The value is a comma-separated list; makeServiceTransport trims blanks around each key and skips
// blank entries.
inline constexpr const char* SETTING_PINNED_KEYS = "pinned_keys";
inline constexpr const char* SETTING_SHARE_APP_KEY = "share_app_key";
inline constexpr const char* SETTING_WECHAT_APP_ID = "wechat_app_id";
inline constexpr const char* SETTING_WECHAT_APP_SECRET = "wechat_app_secret";
inline constexpr const char* SETTING_WECHAT_REDIRECT_URI = "wechat_redirect_uri";

// The settings above as the app's manager holds them.
std::string apiBase();
// Returned as configured, without adding or removing a slash at the end.
std::string webBase();
std::string serviceHotline();
// Web base + "/" + page.
std::string webPageUrl(std::string_view page);

}  // namespace tolvar
