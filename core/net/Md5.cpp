/*
 * Computes MD5 over input that arrives in pieces of any size. update counts the bytes, completes a
 * block left over from the last call, compresses whole blocks straight from the caller's memory
 * and keeps the remainder in pending_. final sends the padding and the message length through
 * update as well, then writes out the four state words and resets the object. Between calls
 * pendingBytes_ stays below 64, and both update and final rely on that.
 */
#include "Md5.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tolvar {
namespace {

// memcpy allows any alignment, which matters because update passes the caller's pointer on
// unchanged. The bytes 01 00 00 00 read as 1 on either kind of machine.
inline std::uint32_t loadLittleEndian(const std::uint8_t* p) {
    std::uint32_t value;
    std::memcpy(&value, p, sizeof value);
    if constexpr (std::endian::native == std::endian::big) value = __builtin_bswap32(value);
    return value;
}

inline void storeLittleEndian(std::uint8_t* p, std::uint32_t value) {
    if constexpr (std::endian::native == std::endian::big) value = __builtin_bswap32(value);
    std::memcpy(p, &value, sizeof value);
}

// The four round functions, written in the forms that need the fewest operations.
#define MD5_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
// Each macro argument is in parentheses, so an expression can be passed without changing the
// grouping.
#define MD5_H(x, y, z) ((x) ^ (y) ^ (z))
#define MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))

// The message word and the constant are added first: they do not wait for the previous step.
#define MD5_STEP(f, a, b, c, d, word, constant, shift)    \
    do {                                                  \
        (a) += (word) + (constant);                       \
        (a) += f((b), (c), (d));                          \
        (a) = ((a) << (shift)) | ((a) >> (32 - (shift))); \
        (a) += (b);                                       \
    } while (0)

// G's two terms share no bits, so they are added separately; the one without b starts early.
#define MD5_STEP_G(a, b, c, d, word, constant, shift)     \
    do {                                                  \
        (a) += (word) + (constant);                       \
        (a) += (c) & ~(d);                                \
        (a) += (b) & (d);                                 \
        (a) = ((a) << (shift)) | ((a) >> (32 - (shift))); \
        (a) += (b);                                       \
    } while (0)

}  // namespace

// Sets the standard start values and drops buffered input. The bytes in pending_ need no clearing,
// since pendingBytes_ says how many of them count.
void Md5::init() {
    state_[0] = 0x67452301u;
    state_[1] = 0xefcdab89u;
    state_[2] = 0x98badcfeu;
    state_[3] = 0x10325476u;
    totalBytes_ = 0;
    pendingBytes_ = 0;
}

// Reads blockCount * 64 bytes from blocks. The state stays in locals across all blocks and is
// stored once at the end.
void Md5::compress(const std::uint8_t* blocks, std::size_t blockCount) {
    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (; blockCount > 0; --blockCount, blocks += 64) {
        std::uint32_t w[16];
        for (int i = 0; i < 16; ++i)
            w[i] = loadLittleEndian(blocks + 4 * i);
        // The values before this block are added back after the 64 steps, which chains each block
        // to the ones before it.
        const std::uint32_t a0 = a, b0 = b, c0 = c, d0 = d;

        // Each step changes its first argument only, so the names rotate from call to call (a, d,
        // c, b) instead of the values being moved. Every step needs the result of the one before
        // it, so the order is fixed.
        MD5_STEP(MD5_F, a, b, c, d, w[0], 0xd76aa478u, 7);
        MD5_STEP(MD5_F, d, a, b, c, w[1], 0xe8c7b756u, 12);
        MD5_STEP(MD5_F, c, d, a, b, w[2], 0x242070dbu, 17);
        MD5_STEP(MD5_F, b, c, d, a, w[3], 0xc1bdceeeu, 22);
        MD5_STEP(MD5_F, a, b, c, d, w[4], 0xf57c0fafu, 7);
        MD5_STEP(MD5_F, d, a, b, c, w[5], 0x4787c62au, 12);
        MD5_STEP(MD5_F, c, d, a, b, w[6], 0xa8304613u, 17);
        MD5_STEP(MD5_F, b, c, d, a, w[7], 0xfd469501u, 22);
        MD5_STEP(MD5_F, a, b, c, d, w[8], 0x698098d8u, 7);
        MD5_STEP(MD5_F, d, a, b, c, w[9], 0x8b44f7afu, 12);
        MD5_STEP(MD5_F, c, d, a, b, w[10], 0xffff5bb1u, 17);
        MD5_STEP(MD5_F, b, c, d, a, w[11], 0x895cd7beu, 22);
        MD5_STEP(MD5_F, a, b, c, d, w[12], 0x6b901122u, 7);
        MD5_STEP(MD5_F, d, a, b, c, w[13], 0xfd987193u, 12);
        MD5_STEP(MD5_F, c, d, a, b, w[14], 0xa679438eu, 17);
        MD5_STEP(MD5_F, b, c, d, a, w[15], 0x49b40821u, 22);

        // From here the message words are taken in strides of 5, modulo 16: 1, 6, 11, 0 and so on.
        MD5_STEP_G(a, b, c, d, w[1], 0xf61e2562u, 5);
        MD5_STEP_G(d, a, b, c, w[6], 0xc040b340u, 9);
        MD5_STEP_G(c, d, a, b, w[11], 0x265e5a51u, 14);
        MD5_STEP_G(b, c, d, a, w[0], 0xe9b6c7aau, 20);
        MD5_STEP_G(a, b, c, d, w[5], 0xd62f105du, 5);
        MD5_STEP_G(d, a, b, c, w[10], 0x02441453u, 9);
        MD5_STEP_G(c, d, a, b, w[15], 0xd8a1e681u, 14);
        MD5_STEP_G(b, c, d, a, w[4], 0xe7d3fbc8u, 20);
        MD5_STEP_G(a, b, c, d, w[9], 0x21e1cde6u, 5);
        MD5_STEP_G(d, a, b, c, w[14], 0xc33707d6u, 9);
        MD5_STEP_G(c, d, a, b, w[3], 0xf4d50d87u, 14);
        MD5_STEP_G(b, c, d, a, w[8], 0x455a14edu, 20);
        MD5_STEP_G(a, b, c, d, w[13], 0xa9e3e905u, 5);
        MD5_STEP_G(d, a, b, c, w[2], 0xfcefa3f8u, 9);
        MD5_STEP_G(c, d, a, b, w[7], 0x676f02d9u, 14);
        MD5_STEP_G(b, c, d, a, w[12], 0x8d2a4c8au, 20);

        // The stride is now 3, starting at word 5: 5, 8, 11, 14, 1.
        MD5_STEP(MD5_H, a, b, c, d, w[5], 0xfffa3942u, 4);
        MD5_STEP(MD5_H, d, a, b, c, w[8], 0x8771f681u, 11);
        MD5_STEP(MD5_H, c, d, a, b, w[11], 0x6d9d6122u, 16);
        MD5_STEP(MD5_H, b, c, d, a, w[14], 0xfde5380cu, 23);
        MD5_STEP(MD5_H, a, b, c, d, w[1], 0xa4beea44u, 4);
        MD5_STEP(MD5_H, d, a, b, c, w[4], 0x4bdecfa9u, 11);
        MD5_STEP(MD5_H, c, d, a, b, w[7], 0xf6bb4b60u, 16);
        MD5_STEP(MD5_H, b, c, d, a, w[10], 0xbebfbc70u, 23);
        MD5_STEP(MD5_H, a, b, c, d, w[13], 0x289b7ec6u, 4);
        MD5_STEP(MD5_H, d, a, b, c, w[0], 0xeaa127fau, 11);
        MD5_STEP(MD5_H, c, d, a, b, w[3], 0xd4ef3085u, 16);
        MD5_STEP(MD5_H, b, c, d, a, w[6], 0x04881d05u, 23);
        MD5_STEP(MD5_H, a, b, c, d, w[9], 0xd9d4d039u, 4);
        MD5_STEP(MD5_H, d, a, b, c, w[12], 0xe6db99e5u, 11);
        MD5_STEP(MD5_H, c, d, a, b, w[15], 0x1fa27cf8u, 16);
        MD5_STEP(MD5_H, b, c, d, a, w[2], 0xc4ac5665u, 23);

        // The stride is now 7, starting at word 0: 0, 7, 14, 5.
        MD5_STEP(MD5_I, a, b, c, d, w[0], 0xf4292244u, 6);
        MD5_STEP(MD5_I, d, a, b, c, w[7], 0x432aff97u, 10);
        MD5_STEP(MD5_I, c, d, a, b, w[14], 0xab9423a7u, 15);
        MD5_STEP(MD5_I, b, c, d, a, w[5], 0xfc93a039u, 21);
        MD5_STEP(MD5_I, a, b, c, d, w[12], 0x655b59c3u, 6);
        MD5_STEP(MD5_I, d, a, b, c, w[3], 0x8f0ccc92u, 10);
        MD5_STEP(MD5_I, c, d, a, b, w[10], 0xffeff47du, 15);
        MD5_STEP(MD5_I, b, c, d, a, w[1], 0x85845dd1u, 21);
        MD5_STEP(MD5_I, a, b, c, d, w[8], 0x6fa87e4fu, 6);
        MD5_STEP(MD5_I, d, a, b, c, w[15], 0xfe2ce6e0u, 10);
        MD5_STEP(MD5_I, c, d, a, b, w[6], 0xa3014314u, 15);
        MD5_STEP(MD5_I, b, c, d, a, w[13], 0x4e0811a1u, 21);
        MD5_STEP(MD5_I, a, b, c, d, w[4], 0xf7537e82u, 6);
        MD5_STEP(MD5_I, d, a, b, c, w[11], 0xbd3af235u, 10);
        MD5_STEP(MD5_I, c, d, a, b, w[2], 0x2ad7d2bbu, 15);
        MD5_STEP(MD5_I, b, c, d, a, w[9], 0xeb86d391u, 21);

        a += a0;
        b += b0;
        c += c0;
        d += d0;
    }
    state_[0] = a;
    state_[1] = b;
    state_[2] = c;
    state_[3] = d;
}

// With 10 bytes pending and 150 new ones, 54 fill the pending block, one whole block is compressed
// in place, and the last 32 are kept.
void Md5::update(const void* data, std::size_t length) {
    auto bytes = static_cast<const std::uint8_t*>(data);
    totalBytes_ += length;
    if (pendingBytes_ > 0) {
        const std::size_t take = std::min(length, sizeof pending_ - pendingBytes_);
        std::memcpy(pending_ + pendingBytes_, bytes, take);
        pendingBytes_ += take;
        bytes += take;
        length -= take;
        // The block is still short, so the input is used up and there is nothing to compress yet.
        if (pendingBytes_ < sizeof pending_) return;
        compress(pending_, 1);
        pendingBytes_ = 0;
    }
    const std::size_t wholeBlocks = length / 64;
    if (wholeBlocks > 0) {
        compress(bytes, wholeBlocks);
        bytes += wholeBlocks * 64;
        length -= wholeBlocks * 64;
    }
    // pending_ is empty at this point, so the rest, at most 63 bytes, goes to its start.
    if (length > 0) {
        std::memcpy(pending_, bytes, length);
        pendingBytes_ = length;
    }
}

Md5Digest Md5::final() {
    // Taken before the padding goes through update, which would add the padding to totalBytes_.
    const std::uint64_t bitLength = totalBytes_ * 8;
    std::uint8_t tail[128] = {0x80};
    // Pads to 56 bytes within a block, leaving 8 for the length. With 3 bytes pending that is 53;
    // with 60 pending the length no longer fits, so 60 bytes of padding run into a second block.
    // At least one byte is added, which the 0x80 marker needs, and at most 64, so tail is large
    // enough.
    const std::size_t padBytes = (pendingBytes_ < 56 ? 56 : 120) - pendingBytes_;
    storeLittleEndian(tail + padBytes, static_cast<std::uint32_t>(bitLength));
    storeLittleEndian(tail + padBytes + 4, static_cast<std::uint32_t>(bitLength >> 32));
    // Ends exactly on a block boundary, so the last compression has run and state_ holds the
    // result.
    update(tail, padBytes + 8);

    Md5Digest digest;
    for (int i = 0; i < 4; ++i)
        storeLittleEndian(digest.data() + 4 * i, state_[i]);
    init();
    return digest;
}

// Every byte gives two digits, so 0x0a becomes 0a and an MD5 digest is 32 characters long.
std::string toLowerHex(const Md5Digest& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(digest.size() * 2, '0');
    for (std::size_t i = 0; i < digest.size(); ++i) {
        text[2 * i] = kDigits[digest[i] >> 4];
        text[2 * i + 1] = kDigits[digest[i] & 0x0f];
    }
    return text;
}

std::string md5hex(std::string_view text) {
    Md5 md5;
    md5.update(text);
    return toLowerHex(md5.final());
}

}  // namespace tolvar
