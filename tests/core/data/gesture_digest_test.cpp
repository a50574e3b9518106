/*
 * Checks the text form in which a gesture pattern is stored and the functions that make and verify
 * it. A digest has four parts joined by dollar signs: scheme, iteration count, salt and hash.
 * Verifying reads the count and the salt from the digest itself, so digests made with different
 * counts can be checked by the same call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/GestureDigest.h"

namespace tolvar {
namespace {

// Few iterations keep the cases quick; the stored digests use the default count.
constexpr int kQuick = 1000;

TEST(GestureDigestTest, DigestNamesItsSchemeAndIterationsAndHidesThePattern) {
    const std::string digest = makeGestureDigest("01258", kQuick);
    // rfind with position 0 can match at the very start alone, so this is a test for a prefix.
    EXPECT_EQ(digest.rfind("pbkdf2-sha256$1000$", 0), 0u) << digest;
    EXPECT_EQ(digest.find("01258"), std::string::npos);
    EXPECT_EQ(makeGestureDigest("01258").rfind(
                  "pbkdf2-sha256$" + std::to_string(kGestureDigestIterations) + "$", 0),
              0u);
}

TEST(GestureDigestTest, TwoDigestsOfOnePatternDifferAndBothVerify) {
    const std::string first = makeGestureDigest("036", kQuick);
    const std::string second = makeGestureDigest("036", kQuick);
    // Each digest gets its own salt, so equal patterns cannot be recognised by comparing stored
    // texts.
    EXPECT_NE(first, second);
    EXPECT_TRUE(verifyGestureDigest("036", first));
    EXPECT_TRUE(verifyGestureDigest("036", second));
    // Wrong patterns include one with a digit too many and one with the same digits in another
    // order.
    EXPECT_FALSE(verifyGestureDigest("0361", first));
    EXPECT_FALSE(verifyGestureDigest("063", first));
    EXPECT_FALSE(verifyGestureDigest("", first));
}

// PBKDF2-HMAC-SHA256("password", "salt", 1 iteration, 32 bytes), the published test vector.
TEST(GestureDigestTest, VerifiesAStandardPbkdf2Vector) {
    // The salt part is hexadecimal: 73616c74 spells "salt".
    const std::string digest =
        "pbkdf2-sha256$1$73616c74$120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b";
    EXPECT_TRUE(verifyGestureDigest("password", digest));
    EXPECT_FALSE(verifyGestureDigest("passwore", digest));
}

TEST(GestureDigestTest, MalformedDigestsNeverVerify) {
    const std::string good = makeGestureDigest("147", kQuick);
    // The scheme and its dollar sign take 14 characters, so the searches from position 14 below
    // find the second dollar sign, the one after the count.
    const std::size_t lastDollar = good.rfind('$');
    const std::vector<std::string> broken = {
        "",
        "147",
        "pbkdf2-sha256$1000$abcd",
        "pbkdf2-sha1" + good.substr(good.find('$')),
        "pbkdf2-sha256$0" + good.substr(good.find('$', 14)),
        "pbkdf2-sha256$-5" + good.substr(good.find('$', 14)),
        "pbkdf2-sha256$99999999999" + good.substr(good.find('$', 14)),
        "pbkdf2-sha256$1000x" + good.substr(good.find('$', 14)),
        good + "$extra",
        good.substr(0, lastDollar + 1),
        good.substr(0, good.size() - 1),
        good.substr(0, lastDollar + 1) + "ZZ" + good.substr(lastDollar + 3),
    };
    for (const auto& digest : broken)
        EXPECT_FALSE(verifyGestureDigest("147", digest)) << digest;
    // The unchanged digest verifies with the same pattern, so each refusal above is due to the
    // damage alone.
    EXPECT_TRUE(verifyGestureDigest("147", good));
}

TEST(GestureDigestTest, ConstantTimeEqualityComparesLengthAndEveryByte) {
    struct Case {
        std::string a, b;
        bool equal;
    };
    // The last pair is built with an explicit length of 3, because otherwise the string would end
    // at the zero byte. It differs after that byte, so a comparison that stopped there would
    // wrongly find the two equal.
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
