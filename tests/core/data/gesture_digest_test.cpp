/*
 * Checks the text record that stands for a gesture pattern: makeGestureDigest writes it,
 * verifyGestureDigest compares a pattern with it, and constantTimeEquals compares two byte
 * strings. A record has four fields split by '$': scheme, iteration count, salt in hex and key in
 * hex. The tests go from records made on the spot, through fixed ones with known keys, to records
 * damaged in one place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/GestureDigest.h"

namespace tolvar {
namespace {

TEST(GestureDigestTest, DigestNamesItsSchemeAndIterationsAndHidesThePattern) {
    const std::string digest = makeGestureDigest("01258");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(digest.rfind("pbkdf2-sha256$100000$", 0), 0u) << digest;
    EXPECT_EQ(digest.find("01258"), std::string::npos);
}

// One pattern gives two different records, so records cannot be compared with each other to find
// equal patterns; verification has to go through the salt kept in each. The wrong patterns include
// a longer one and the same points in another order.
TEST(GestureDigestTest, TwoDigestsOfOnePatternDifferAndBothVerify) {
    const std::string first = makeGestureDigest("036");
    const std::string second = makeGestureDigest("036");
    EXPECT_NE(first, second);
    EXPECT_TRUE(verifyGestureDigest("036", first));
    EXPECT_TRUE(verifyGestureDigest("036", second));
    EXPECT_FALSE(verifyGestureDigest("0361", first));
    EXPECT_FALSE(verifyGestureDigest("063", first));
    EXPECT_FALSE(verifyGestureDigest("", first));
}

// PBKDF2-HMAC-SHA256("password", "salt", 100,000 iterations, 32 bytes).
TEST(GestureDigestTest, VerifiesAStandardPbkdf2Vector) {
    const std::string digest =
        "pbkdf2-sha256$100000$73616c74$0394a2ede332c9a13eb82e9b24631604c31df978b4e2f0fbd2c549944f9d79a5";
    EXPECT_TRUE(verifyGestureDigest("password", digest));
    EXPECT_FALSE(verifyGestureDigest("passwore", digest));
}

// Right keys of "01258" with the salt 00 01 .. 0f, at counts the app never writes: fewer make
// guessing cheap, more keep the check busy (ten million rounds take seconds).
TEST(GestureDigestTest, AnyIterationCountButTheAppsOwnIsABrokenRecord) {
    const std::string salt = "000102030405060708090a0b0c0d0e0f";
    struct Case {
        const char* iterations;
        const char* key;
    };
    const std::vector<Case> broken = {
        {"1", "3d258f57445e896daf13c2414d9b6167721906afcbae759fa885e81e62638f99"},
        {"99999", "15a1f37b0f3aa48ab24af91742610fadeb3ec726fc3dc1537c6177bcf77a33ca"},
        {"100001", "77dd05f61fbb495d5f2afee95738396f95e44d445d1a8fd440b2878217533612"},
        {"10000000", "19283626b4be3d75e831fad07e645893b8cc2dd78c1b454d1f430d21c77d0e00"},
    };
    // Each key is right for its own count, so only the count can be the reason for refusal. The
    // final check uses the same salt and layout with 100000 and passes, which rules those out as
    // the cause.
    for (const Case& c : broken) {
        const std::string digest = std::string("pbkdf2-sha256$") + c.iterations + "$" + salt + "$" + c.key;
        EXPECT_FALSE(verifyGestureDigest("01258", digest)) << digest;
    }
    EXPECT_TRUE(verifyGestureDigest("01258",
                                    "pbkdf2-sha256$100000$" + salt +
                                        "$236ca2b6cc4fa09e990963fe1d14bd1639acee125e9ba54fd9ec2db77dd399e9"));
}

TEST(GestureDigestTest, MalformedDigestsNeverVerify) {
    const std::string good = makeGestureDigest("147");
    const std::size_t lastDollar = good.rfind('$');
    // "pbkdf2-sha256$" is 14 characters long, so find('$', 14) lands on the '$' after the count
    // and the tail keeps salt and key intact. The last three cases damage the key alone: none at
    // all, one hex digit short, and two digits replaced by "ZZ" with the length unchanged.
    const std::vector<std::string> broken = {
        "",
        "147",
        "pbkdf2-sha256$100000$abcd",
        "pbkdf2-sha1" + good.substr(good.find('$')),
        "pbkdf2-sha256$0" + good.substr(good.find('$', 14)),
        "pbkdf2-sha256$-5" + good.substr(good.find('$', 14)),
        "pbkdf2-sha256$99999999999" + good.substr(good.find('$', 14)),
        "pbkdf2-sha256$100000x" + good.substr(good.find('$', 14)),
        good + "$extra",
        good.substr(0, lastDollar + 1),
        good.substr(0, good.size() - 1),
        good.substr(0, lastDollar + 1) + "ZZ" + good.substr(lastDollar + 3),
    };
    for (const auto& digest : broken)
        EXPECT_FALSE(verifyGestureDigest("147", digest)) << digest;
    // The record all the damaged ones were cut from does verify, so each refusal comes from the
    // damage.
    EXPECT_TRUE(verifyGestureDigest("147", good));
}

TEST(GestureDigestTest, ConstantTimeEqualityComparesLengthAndEveryByte) {
    struct Case {
        std::string a, b;
        bool equal;
    };
    // The last case gives explicit lengths to keep the zero byte inside the strings. A comparison
    // that stopped there would see "a" twice and call them equal.
    const std::vector<Case> cases = {
        {"", "", true},
        {"abc", "abc", true},
        {"abc", "abd", false},
        {"abc", "xbc", false},
        {"abc", "abcd", false},
        {"abc", "", false},
        {std::string("a\0b", 3), std::string("a\0c", 3), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(constantTimeEquals(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

}  // namespace
}  // namespace tolvar
