/*
 * Checks the free functions that sign and encode a request, format its timestamp and compute an
 * answer's check value. Here rn, ts and the key are passed in as plain arguments, so no clock or
 * random source is involved. Each signature test writes the sorted, joined values out by hand and
 * lets OpenSSL digest them, which keeps the expected order independent of the code under test.
 */
#include "net/RequestSigning.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "OpensslMd5.h"

namespace {

using tolvar::ParamMap;

constexpr const char* kKey = "TestKey0123456789abcdefghijABC";

// Independent recomputation of the signature from the values joined in an order given by the test.
std::string expectedSignature(const std::string& sortedJoined) {
    return opensslMd5Hex(opensslMd5Hex(sortedJoined) + "." + kKey);
}

// "202401011200007" sorts before "42" because '2' < '4', so the joined text is the timestamp
// followed by 42, although rn comes first in the query.
TEST(RequestSigning, OnlyBaseUrlSignsJustRnAndTs) {
    const ParamMap params{{"baseUrl", "/checkVersion.bl"}};
    const auto request = tolvar::buildSignedRequest(params, "42", "202401011200007", kKey);
    EXPECT_EQ(request.path, "/checkVersion.bl");
    EXPECT_EQ(request.query, "?rn=42&ts=202401011200007&cVal=" + expectedSignature("20240101120000742"));
    EXPECT_EQ(tolvar::buildSignedUrl("https://h", params, "42", "202401011200007", kKey),
              "https://h/checkVersion.bl" + request.query);
}

TEST(RequestSigning, QueryHasSortedKeysAndEncodedValuesWhileTheSignatureUsesRawValues) {
    const ParamMap params{{"baseUrl", "/user/login.bl"}, {"userName", "a b"}, {"mobileNo", "138"}};
    const auto request = tolvar::buildSignedRequest(params, "5", "t", kKey);
    EXPECT_EQ(request.query.rfind("?mobileNo=138&userName=a+b&rn=5&ts=t&cVal=", 0), 0u) << request.query;
    // Byte order: "138" < "5" < "a b" < "t".
    EXPECT_EQ(request.cVal, expectedSignature("1385a bt"));
}

// The four values sort to "10", "9", "x", "y" and join to "109xy"; comparing numbers would give
// "910xy".
TEST(RequestSigning, ValuesSortByteWiseSoTenComesBeforeNine) {
    const ParamMap params{{"baseUrl", "/p"}, {"a", "9"}, {"b", "10"}};
    EXPECT_EQ(tolvar::signRequest(params, "x", "y", kKey), expectedSignature("109xy"));
}

// Both "1" values are signed, giving "1123"; collecting values in a set would give "123".
TEST(RequestSigning, DuplicateValuesStayInTheSignature) {
    const ParamMap params{{"baseUrl", "/p"}, {"a", "1"}, {"b", "1"}};
    EXPECT_EQ(tolvar::signRequest(params, "2", "3", kKey), expectedSignature("1123"));
}

TEST(RequestSigning, EncodesParameterBytes) {
    const struct {
        const char* raw;
        const char* encoded;
    } cases[] = {
        {"AZaz09-_.~", "AZaz09-_.~"},
        {"a b", "a+b"},
        {"\xE4\xB8\xAD", "%E4%B8%AD"},  // one Chinese character: three uppercase groups
        {"1+1=2&x/y?", "1%2B1%3D2%26x%2Fy%3F"},
        {"\x01\x7f", "%01%7F"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tolvar::encodeParam(c.raw), c.encoded) << c.raw;
}

TEST(RequestSigning, HexDigitsAreUppercase) {
    const std::string expected = "0123456789ABCDEF";
    for (unsigned char nibble = 0; nibble < 16; ++nibble)
        EXPECT_EQ(tolvar::toHex(nibble), expected[nibble]);
}

// Runs with the zone set to UTC and restores the earlier one afterwards, since the timestamp is
// built from local calendar time.
class TimestampTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (savedTz_) {
            setenv("TZ", savedTz_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

  private:
    // Empty when TZ was not set at all, in which case TearDown removes the variable instead of
    // setting it to an empty text.
    std::optional<std::string> savedTz_;
};

// The remainder is appended as a plain number: 1700000000 % 1000 = 0 adds a single "0" to
// 20231114221320, and 1700000123 adds "123" to 20231114221523.
TEST_F(TimestampTest, AppendsSecondsModuloThousandWithoutLeadingZeros) {
    const struct {
        std::time_t t;
        const char* expected;
    } cases[] = {
        {1700000007, "202311142213277"},
        {1700000000, "202311142213200"},
        {1700000123, "20231114221523123"},
        {1700000999, "20231114222959999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tolvar::formatTimestamp(c.t), c.expected) << c.t;
}

TEST_F(TimestampTest, UsesLocalCalendarTime) {
    // In POSIX notation the sign is reversed, so CST-8 lies eight hours ahead of UTC: 22:13:27
    // becomes 06:13:27 on the next day, while the appended 7 stays the same.
    setenv("TZ", "CST-8", 1);
    tzset();
    EXPECT_EQ(tolvar::formatTimestamp(1700000007), "202311150613277");
}

// An answer is signed as one text, so it takes the place of the joined values in the same double
// digest.
TEST(RequestSigning, AnswerCheckValueIsKeyedDoubleMd5) {
    const std::string text = R"({"statusCode":"login_success","userId":"7"})";
    EXPECT_EQ(tolvar::answerCheckValue(text, kKey), expectedSignature(text));
}

}  // namespace
