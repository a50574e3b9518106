/*
 * Checks the wire protocol from the client's side: signatures, timestamps, replays, parameter
 * names, the answer envelope and the web listener's pages. The tests take their client and server
 * from ServerFixture. A well-formed request goes through client().get, which signs it; a broken or
 * repeated one is built with wire::requestTarget or by hand and sent as it stands by getRaw. A
 * refused signature, timestamp or replay still answers HTTP 200 and carries its code in the
 * envelope, whereas an unknown endpoint answers 404.
 */
#include <openssl/evp.h>

#include <cstdio>
#include <ctime>

#include "ServerFixture.h"
#include "WireSigning.h"

namespace tolvar::testing {
namespace {

using ProtocolTest = ServerFixture;

// baseUrl becomes the path and the other entries the query, as in /checkVersion.bl?platform=2.
const ParamMap kVersionCheck = {{"baseUrl", "/checkVersion.bl"}, {"platform", "2"}};

TEST_F(ProtocolTest, SignedRequestIsAnsweredWithAVerifiableEnvelope) {
    const auto answer = client().get(kVersionCheck);
    ASSERT_EQ(answer.httpStatus, 200);
    EXPECT_EQ(answer.code, 101);
    EXPECT_EQ(answer.text("latestVersion"), "1.2.0");
    EXPECT_EQ(answer.text("downLink"), server().webBase() + "/download/tolvar-1.2.0.apk");
    // Independent check: OpenSSL's MD5 over the check text of the parsed body.
    rapidjson::Document envelope;
    // Parsed again from the raw answer, so the digest is computed here over what arrived rather
    // than taken from the client's own check.
    envelope.Parse(answer.raw.c_str());
    const std::string checkText = wire::checkText(envelope["body"]);
    EXPECT_EQ(answer.cVal, wire::keyedDigest(checkText, server().signingKey()));
    // The service writes the body canonically, so the text on the wire is the check text itself.
    EXPECT_NE(answer.raw.find("\"body\":" + checkText + "}"), std::string::npos);
}

// The version check's address is an installable archive on the web listener, whose size and
// digest the service's log gives.
TEST_F(ProtocolTest, TheDownloadAddressServesThePackageTheLogDescribes) {
    const std::string link = client().get(kVersionCheck).text("downLink");
    // The substr below cuts the base off by its length, which leaves the path only if the link
    // really begins with it.
    ASSERT_EQ(link.rfind(server().webBase(), 0), 0u) << link;
    httplib::Client web(server().webBase());
    const auto package = web.Get(link.substr(server().webBase().size()).c_str());
    ASSERT_TRUE(package);
    EXPECT_EQ(package->status, 200);
    EXPECT_EQ(package->get_header_value("Content-Type"), "application/vnd.android.package-archive");
    EXPECT_EQ(package->body.substr(0, 4), std::string("PK\x03\x04", 4)) << "a zip archive, as an APK is";
    unsigned char digest[32];
    unsigned int length = 0;
    EVP_Digest(package->body.data(), package->body.size(), digest, &length, EVP_sha256(), nullptr);
    char hex[65] = {};
    for (unsigned int i = 0; i < length; ++i)
        std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    // Built from the downloaded body, so size and digest in the log must describe what a client
    // receives, not just the file the service read.
    const std::string described = "app package /download/tolvar-1.2.0.apk " +
                                  std::to_string(package->body.size()) + " bytes sha256 " + hex;
    EXPECT_NE(server().log().find(described), std::string::npos) << server().log();
}

TEST_F(ProtocolTest, AnswersInChineseCarryAMatchingCheckValue) {
    // The message is not ASCII, so the check value matches only if both sides digest these
    // characters in the same form.
    const auto answer = client().get({{"baseUrl", "/user/check_mobile_no.bl"}, {"mobileNo", "13000000000"}});
    EXPECT_EQ(answer.text("statusCode"), "mobileno_unregistered");
    EXPECT_EQ(answer.text("statusMessage"), "该手机号码尚未注册");
    EXPECT_TRUE(answer.checkValueMatches);
}

// Changes the first occurrence only. If `from` is absent the target comes back as it was, still
// correctly signed, and a case that expects 202 would then fail.
std::string tamper(std::string target, const std::string& from, const std::string& to) {
    const auto at = target.find(from);
    return at == std::string::npos ? target : target.replace(at, from.size(), to);
}

TEST_F(ProtocolTest, RefusesRequestsThatAreNotSignedCorrectly) {
    const std::string now = wire::timestamp(std::time(nullptr));
    // Signs whatever it is given, so the cases built with it are refused for their rn or timestamp
    // and not for a bad signature.
    const auto signedTarget = [&](const std::string& rn, const std::string& ts) {
        return wire::requestTarget(kVersionCheck, rn, ts, server().signingKey());
    };
    const std::string good = signedTarget("4711", now);
    const std::string tenMinutesAgo = wire::timestamp(std::time(nullptr) - 600);
    // Keeps the first 14 characters of a current timestamp, so that nothing but the suffix is
    // wrong.
    const std::string wrongSuffix = now.substr(0, 14) + "1000";
    // 201: not a request the app writes; 202: bad signature; 203: timestamp outside the window.
    const struct {
        // The duplicate is appended after signing and still expects 201, not 202: the form of a
        // request outranks its signature. The three cases made from `good` share rn 4711, yet none
        // expects the replay code 204.
        const char* name;
        std::string target;
        int code;
    } cases[] = {
        {"no signature", "/checkVersion.bl?platform=2&rn=1&ts=" + now, 201},
        {"wrong signature", tamper(good, "cVal=", "cVal=0"), 202},
        {"value changed after signing", tamper(good, "platform=2", "platform=3"), 202},
        {"signed with another key",
         wire::requestTarget(kVersionCheck, "9", now, "OtherKey0123456789abcdefghijAB"), 202},
        {"stale timestamp", signedTarget("77", tenMinutesAgo), 203},
        {"timestamp suffix not the seconds", signedTarget("78", wrongSuffix), 203},
        {"timestamp of the future", signedTarget("79", wire::timestamp(std::time(nullptr) + 600)), 203},
        {"duplicated parameter", good + "&platform=2", 201},
        {"letters in rn", signedTarget("12a", now), 201},
    };
    for (const auto& c : cases) {
        const auto answer = client().getRaw(c.target);
        EXPECT_EQ(answer.httpStatus, 200) << c.name;
        EXPECT_EQ(answer.code, c.code) << c.name;
        // Refusals are signed too, so a client can verify them like any other answer.
        EXPECT_TRUE(answer.checkValueMatches) << c.name;
    }
}

TEST_F(ProtocolTest, AcceptsATimestampWithinTheWindow) {
    // 200 seconds old is accepted, while the 600 used above is refused in both directions; the
    // exact edge is not fixed here.
    const auto answer = client().getSigned(kVersionCheck, "31337", wire::timestamp(std::time(nullptr) - 200));
    EXPECT_EQ(answer.code, 101);
}

TEST_F(ProtocolTest, ARequestCanBeUsedOnlyOnce) {
    // Built once and sent twice, so both requests are identical down to rn, timestamp and
    // signature.
    const std::string target = wire::requestTarget(
        kVersionCheck, "123456", wire::timestamp(std::time(nullptr)), server().signingKey());
    EXPECT_EQ(client().getRaw(target).code, 101);
    const auto replay = client().getRaw(target);
    EXPECT_EQ(replay.httpStatus, 200);
    EXPECT_EQ(replay.code, 204);
}

TEST_F(ProtocolTest, UnknownEndpointsAndEndpointsWithoutScreensAre404) {
    // These requests are signed, so the 404 is due to the path alone. /user/LOGIN.bl shows that
    // paths are case-sensitive.
    for (const char* path : {"/nothing.bl", "/dyh/leftMult.bl", "/user/mod_trade_paswd.bl", "/user/LOGIN.bl"})
        EXPECT_EQ(client().get({{"baseUrl", path}}).httpStatus, 404) << path;
}

TEST_F(ProtocolTest, ParameterNamesMustMatchExactly) {
    // Each set is signed as it stands, so the signature holds and the refusal is 102, for the
    // parameters, rather than 201 or 202.
    const struct {
        const char* name;
        ParamMap params;
    } cases[] = {
        {"unknown extra parameter", {{"baseUrl", "/checkVersion.bl"}, {"platform", "2"}, {"debug", "1"}}},
        {"wrong case", {{"baseUrl", "/checkVersion.bl"}, {"Platform", "2"}}},
        {"missing parameter", {{"baseUrl", "/user/check_mobile_no.bl"}}},
    };
    for (const auto& c : cases) {
        const auto answer = client().get(c.params);
        EXPECT_EQ(answer.code, 102) << c.name;
        EXPECT_EQ(answer.text("errorMsg"), "请求参数错误") << c.name;
    }
}

TEST_F(ProtocolTest, LogHasOneLineWithPathAndStatusPerRequest) {
    client().get({{"baseUrl", "/user/check_mobile_no.bl"}, {"mobileNo", "13900000000"}});
    const std::string log = server().log();
    EXPECT_NE(log.find("GET /user/check_mobile_no.bl mobileno_unregistered "), std::string::npos) << log;
    // The log must not give away the key that signs requests and answers.
    EXPECT_EQ(log.find(server().signingKey()), std::string::npos);
}

TEST_F(ProtocolTest, WebListenerServesThePagesAndPictures) {
    httplib::Client web(server().webBase());
    for (const char* page :
         {"regist", "introduction", "bankLimit", "shareCodeInfo", "testMoney", "questions"}) {
        const auto result = web.Get((std::string("/agreement/") + page + ".html").c_str());
        ASSERT_TRUE(result) << page;
        EXPECT_EQ(result->status, 200) << page;
        EXPECT_NE(result->body.find("<html"), std::string::npos) << page;
    }
    const auto picture = web.Get("/img/tolvar.jpg");
    ASSERT_TRUE(picture);
    // These three bytes open a JPEG file.
    EXPECT_EQ(picture->body.substr(0, 3), "\xFF\xD8\xFF");
    const auto logo = web.Get("/img/bank/01020000.png");
    ASSERT_TRUE(logo);
    // A PNG file starts with one non-text byte before these letters, hence the offset of 1.
    EXPECT_EQ(logo->body.substr(1, 3), "PNG");
    const auto share = web.Get("/app.bl?shareCode=123456");
    ASSERT_TRUE(share);
    EXPECT_NE(share->body.find("123456"), std::string::npos);
    // Decodes to <script>. The share code above is echoed into the page, so this one must not turn
    // up there as a tag.
    const auto injected = web.Get("/app.bl?shareCode=%3Cscript%3E");
    ASSERT_TRUE(injected);
    EXPECT_EQ(injected->body.find("<script>"), std::string::npos);
    // The dots lead out of /agreement/ towards a database file name; the answer has to be 404.
    EXPECT_EQ(web.Get("/agreement/../tolvar.db")->status, 404);
}

}  // namespace
}  // namespace tolvar::testing
