/*
 * Checks how the manager turns a parameter map into a signed URL and into separate rn, ts and cVal
 * fields. The fixture pins the time zone, the request clock and the shared random generator, so ts
 * is known in advance and rn can be repeated by seeding again. Tests build a URL, parse it back,
 * and compare cVal with a signature recomputed through OpenSSL from the sorted raw values. The
 * remaining tests cover percent encoding, hex digits and the check value computed over an answer's
 * text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "core/net/RequestClock.h"
#include "engine/base/Random.h"
#include "host/driver/SentRequest.h"
#include "tests/core/net/proto_fixture.h"
#include "tests/core/protocol/OpensslMd5.h"

namespace tolvar::proto_testing {
namespace {

// 2023-11-14 22:13:27 UTC; the epoch seconds end in 007.
constexpr std::time_t kFixedTime = 1700000007;
// The calendar time 20231114221327 followed by 1700000007 % 1000 = 7, written as one digit rather
// than 007.
constexpr const char* kFixedTs = "202311142213277";

// The signature as the service computes it, with OpenSSL's MD5 instead of ours.
std::string independentSignature(std::vector<std::string> values) {
    // Sorting makes the result independent of the order in which a test lists the values. Values
    // join with no separator, so {"7", "7"} adds "77" and a repeated value still changes the
    // digest.
    std::sort(values.begin(), values.end());
    std::string joined;
    for (const auto& value : values)
        joined += value;
    // The inner digest enters the outer one as lowercase hex text, not as 16 raw bytes, followed
    // by a dot and the key.
    return opensslMd5Hex(opensslMd5Hex(joined) + "." + kTestSigningKey);
}

class RequestUrlTest : public ProtoTest {
  protected:
    void SetUp() override {
        ProtoTest::SetUp();
        // The zone is copied into a string before setenv, because the pointer from getenv may not
        // survive the change. hadTz_ tells an unset variable from an empty one, which previousTz_
        // alone cannot.
        previousTz_ = std::getenv("TZ") ? std::getenv("TZ") : "";
        hadTz_ = std::getenv("TZ") != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
        // With the clock and the seed fixed, ts can be written as a constant. Tests still read rn
        // back from the URL or repeat the seed.
        setRequestClock([] { return kFixedTime; });
        engine::seedSharedRandom(20240101);
        zk = manager();
    }
    void TearDown() override {
        if (hadTz_) {
            setenv("TZ", previousTz_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // The C library picks up the restored zone only through tzset; without it, later tests in
        // this process could go on formatting in UTC.
        tzset();
        ProtoTest::TearDown();
    }

    // Keeps the raw URL in the url member for checks on exact text and order, and returns the
    // parsed form for lookups by parameter name.
    testing_support::SentRequest build(const ParamMap& params) {
        url = zk->__buildUrlWithParams(params);
        return testing_support::parseSentRequest(url, "");
    }

    ZKManager* zk = nullptr;
    std::string url;

  private:
    std::string previousTz_;
    bool hadTz_ = false;
};

TEST_F(RequestUrlTest, OnlyTheEndpointSignsRandomNumberAndTimestamp) {
    const auto sent = build({{"baseUrl", "/checkVersion.bl"}});
    const std::string rn = sent.parameter("rn");
    ASSERT_FALSE(rn.empty());
    // The path given as baseUrl appears in the URL but not among the signed values, and cVal comes
    // last because it covers the others.
    EXPECT_EQ(url, std::string(kTestApiBase) + "/checkVersion.bl?rn=" + rn + "&ts=" + kFixedTs +
                       "&cVal=" + independentSignature({rn, kFixedTs}));
}

TEST_F(RequestUrlTest, QueryCarriesEncodedValuesInKeyOrderWhileTheSignatureUsesRawValues) {
    const auto sent = build({{"baseUrl", "/user/login.bl"}, {"userName", "a b"}, {"mobileNo", "138"}});
    const std::string prefix = std::string(kTestApiBase) + "/user/login.bl?mobileNo=138&userName=a+b&rn=";
    EXPECT_EQ(url.substr(0, prefix.size()), prefix);
    EXPECT_EQ(sent.parameter("cVal"), independentSignature({"138", "a b", sent.parameter("rn"), kFixedTs}));
    // Signing the encoded form "a+b" must give a different value, which shows that the check above
    // can tell raw from encoded text.
    EXPECT_NE(sent.parameter("cVal"), independentSignature({"138", "a+b", sent.parameter("rn"), kFixedTs}));
}

TEST_F(RequestUrlTest, ValuesAreSortedAsStringsNotAsNumbers) {
    const auto sent = build({{"baseUrl", "/user/tradeList.bl"}, {"pageNo", "9"}, {"pageSize", "10"}});
    const std::string rn = sent.parameter("rn");
    std::vector<std::string> ordered = {"10", "9", rn, kFixedTs};
    std::sort(ordered.begin(), ordered.end());
    // Guards the test data itself: as text "10" sorts before "9" because '1' < '9', while a
    // numeric sort would reverse them.
    ASSERT_LT(std::find(ordered.begin(), ordered.end(), "10"),
              std::find(ordered.begin(), ordered.end(), "9"));
    std::string joined;
    for (const auto& value : ordered)
        joined += value;
    EXPECT_EQ(sent.parameter("cVal"), opensslMd5Hex(opensslMd5Hex(joined) + "." + kTestSigningKey));
}

TEST_F(RequestUrlTest, DuplicateValuesStayInTheSignedList) {
    const auto sent = build({{"baseUrl", "/user/login.bl"}, {"a", "7"}, {"b", "7"}});
    EXPECT_EQ(sent.parameter("cVal"), independentSignature({"7", "7", sent.parameter("rn"), kFixedTs}));
}

TEST_F(RequestUrlTest, ChineseTextIsSentAsUppercasePercentGroups) {
    build({{"baseUrl", "/user/idcard_binding.bl"}, {"realName", "中"}});
    EXPECT_NE(url.find("?realName=%E4%B8%AD&rn="), std::string::npos) << url;
}

TEST_F(RequestUrlTest, TimestampCarriesTheSecondsModuloOneThousandWithoutLeadingZeros) {
    const auto sent = build({{"baseUrl", "/checkVersion.bl"}});
    EXPECT_EQ(sent.parameter("ts"), kFixedTs);
    EXPECT_EQ(sent.parameter("ts").size(), 15u);
    // 999 - 0 seconds past 1700000000 (22:13:20) is 22:29:59, and three remainder digits make ts
    // 17 characters long instead of 15.
    setRequestClock([] { return std::time_t{1700000999}; });
    EXPECT_EQ(build({{"baseUrl", "/checkVersion.bl"}}).parameter("ts"), "20231114222959999");
}

TEST_F(RequestUrlTest, SeededRandomGivesRepeatableUrlsAndAuthDataMatchesThem) {
    engine::seedSharedRandom(7);
    const std::string first = zk->__buildUrlWithParams({{"baseUrl", "/user/login.bl"}, {"mobileNo", "138"}});
    engine::seedSharedRandom(7);
    EXPECT_EQ(zk->__buildUrlWithParams({{"baseUrl", "/user/login.bl"}, {"mobileNo", "138"}}), first);

    // A build draws from the shared generator, so the seed is set again before each one; otherwise
    // rn, and with it cVal, would differ from the first URL.
    engine::seedSharedRandom(7);
    st_AuthData auth;
    zk->__buildAuthData(&auth, {{"baseUrl", "/user/login.bl"}, {"mobileNo", "138"}});
    const auto sent = testing_support::parseSentRequest(first, "");
    EXPECT_EQ(auth.rn, sent.parameter("rn"));
    EXPECT_EQ(auth.ts, kFixedTs);
    EXPECT_EQ(auth.cVal, sent.parameter("cVal"));
    EXPECT_EQ(auth.cVal, independentSignature({"138", auth.rn, kFixedTs}));
}

// Looks for a seed whose first draw is at least 2^31 and whose second is below it. The rn must
// then equal the second draw, which shows that the large one was discarded rather than masked or
// reduced.
TEST_F(RequestUrlTest, RandomNumberSkipsDrawsAboveThirtyOneBits) {
    std::uint32_t seed = 1;
    for (;; ++seed) {
        std::mt19937 probe(seed);
        const auto first = probe();
        const auto second = probe();
        if (first >= 2147483648u && second < 2147483648u) break;
    }
    // A fresh engine with the found seed replays the sequence: the first draw is thrown away and
    // the second becomes the expected text.
    std::mt19937 probe(seed);
    probe();
    const std::string expected = std::to_string(probe());
    engine::seedSharedRandom(seed);
    st_AuthData auth;
    zk->__buildAuthData(&auth, {{"baseUrl", "/checkVersion.bl"}});
    EXPECT_EQ(auth.rn, expected);
}

TEST_F(RequestUrlTest, EncodingKeepsUnreservedCharactersAndEscapesEverythingElse) {
    struct Case {
        std::string raw;
        std::string encoded;
    };
    // Since a space becomes "+", a literal plus has to become %2B, or the two could not be told
    // apart after decoding.
    const std::vector<Case> cases = {
        {"AZaz09-_.~", "AZaz09-_.~"},
        {"a b", "a+b"},
        {"1+1=2", "1%2B1%3D2"},
        {"a&b", "a%26b"},
        {"/?#", "%2F%3F%23"},
        {"中文", "%E4%B8%AD%E6%96%87"},
        {"", ""},
        {"\n", "%0A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zk->__encodeParam(c.raw), c.encoded) << c.raw;
    const std::string digits = "0123456789ABCDEF";
    for (unsigned char nibble = 0; nibble < 16; ++nibble)
        EXPECT_EQ(zk->__toHex(nibble), digits[nibble]);
}

TEST_F(RequestUrlTest, AnswerCheckValueIsKeyedDoubleMd5AndLeavesTheOtherFieldsEmpty) {
    st_AuthData auth;
    zk->__buildRetAuthData(&auth, R"({"statusCode":"ok","n":2.5})");
    EXPECT_EQ(auth.cVal,
              opensslMd5Hex(opensslMd5Hex(R"({"statusCode":"ok","n":2.5})") + "." + kTestSigningKey));
    EXPECT_TRUE(auth.rn.empty());
    EXPECT_TRUE(auth.ts.empty());
}

}  // namespace
}  // namespace tolvar::proto_testing
