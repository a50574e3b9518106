/*
 * Checks the MD5 implementation against published digests and against OpenSSL on pseudo-random
 * bytes. The one-call function and the incremental object are both covered, including reuse of the
 * object after it has finished a message. Generators have fixed seeds, so a failing input can be
 * reproduced.
 */
#include "net/Md5.h"

#include <gtest/gtest.h>

#include <random>

#include "OpensslMd5.h"

namespace {

// Takes the generator by reference, so successive calls continue its sequence. The distribution
// uses int because the standard does not allow character types there.
std::string randomBytes(std::mt19937& generator, std::size_t length) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(length, '\0');
    for (auto& ch : bytes)
        ch = static_cast<char>(byte(generator));
    return bytes;
}

struct KnownDigest {
    const char* message;
    const char* digest;
};

TEST(Md5, MatchesTheRfc1321TestSuite) {
    const KnownDigest suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& known : suite)
        EXPECT_EQ(tolvar::md5hex(known.message), known.digest) << known.message;
}

// Lengths 0 to 200 cross the padding edges: 55 bytes plus the 0x80 byte and the 8-byte length fill
// one 64-byte block, while 56 bytes need a second.
TEST(Md5, AgreesWithOpensslForEveryShortLength) {
    std::mt19937 generator(20240601);
    for (std::size_t length = 0; length <= 200; ++length) {
        const std::string input = randomBytes(generator, length);
        EXPECT_EQ(tolvar::md5hex(input), opensslMd5Hex(input)) << "length " << length;
    }
}

TEST(Md5, AgreesWithOpensslOnOneMebibyte) {
    std::mt19937 generator(7);
    const std::string input = randomBytes(generator, 1 << 20);
    EXPECT_EQ(tolvar::md5hex(input), opensslMd5Hex(input));
}

TEST(Md5, PieceWiseUpdatesGiveTheSameDigestAsOneUpdate) {
    std::mt19937 generator(99);
    const std::string input = randomBytes(generator, 1000);
    const std::string expected = opensslMd5Hex(input);
    // The sizes lie around the 64-byte block and the 56-byte padding limit. The last piece may be
    // shorter, as with 999 + 1, because substr stops at the end.
    for (std::size_t piece : {1u, 3u, 55u, 56u, 63u, 64u, 65u, 127u, 999u}) {
        tolvar::Md5 md5;
        for (std::size_t at = 0; at < input.size(); at += piece)
            md5.update(std::string_view(input).substr(at, piece));
        EXPECT_EQ(tolvar::toLowerHex(md5.final()), expected) << "piece " << piece;
    }
}

TEST(Md5, FinalLeavesTheObjectReadyForTheNextMessage) {
    tolvar::Md5 md5;
    md5.update("something else");
    // The digest is ignored; the call matters for its reset, without which "abc" would be appended
    // to the earlier text.
    md5.final();
    md5.update("abc");
    EXPECT_EQ(tolvar::toLowerHex(md5.final()), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
