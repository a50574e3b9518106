/*
 * Turns a gesture pattern into a salted PBKDF2 digest string and checks a pattern against one.
 * Making a digest draws a salt, derives a key and joins scheme, count, salt and key with '$';
 * checking splits the string, refuses what is out of form, derives again from the stored salt and
 * compares the keys. The two off-main-thread functions run these same steps as jobs that wipe
 * their pattern and free OpenSSL's thread state before returning the answer.
 */
#include "core/data/GestureDigest.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <vector>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace tolvar {
namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";
// With a 16-byte salt and a 32-byte key a digest has 118 characters: 13 + 1 + 6 + 1 + 32 + 1 + 64.
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kKeyBytes = 32;

// The worker threads outlive OpenSSL's own clean-up at exit, so the state it keeps for the thread
// (its error queue) is freed after each digest; OpenSSL makes it again when needed.
void releaseOpenSslThreadState() {
    OPENSSL_thread_stop();
}

std::string toHex(const std::uint8_t* bytes, std::size_t length) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (std::size_t i = 0; i < length; ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 0x0f];
    }
    return hex;
}

int hexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    return -1;
}

// Takes only non-empty text of even length, so a decoded salt or key cannot be empty. After a bad
// digit `out` still holds the bytes read so far, so callers must drop it on false.
bool fromHex(std::string_view hex, std::vector<std::uint8_t>& out) {
    if (hex.empty() || hex.size() % 2 != 0) return false;
    out.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = hexValue(hex[i]);
        const int low = hexValue(hex[i + 1]);
        if (high < 0 || low < 0) return false;
        out.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return true;
}

bool derive(std::string_view pattern, const std::uint8_t* salt, std::size_t saltLength, int iterations,
            std::uint8_t* key, std::size_t keyLength) {
    return PKCS5_PBKDF2_HMAC(pattern.data(), static_cast<int>(pattern.size()), salt,
                             static_cast<int>(saltLength), iterations, EVP_sha256(),
                             static_cast<int>(keyLength), key) == 1;
}

// Splits "a$b$c$d" into its four fields.
bool splitDigest(std::string_view digest, std::array<std::string_view, 4>& fields) {
    // Peels three fields off the front and takes the rest as the fourth. "a$b$c" fails on the
    // third search, "a$b$c$d$e" on the check after the loop. The fields are views into the
    // caller's digest and live no longer than it.
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t end = digest.find('$');
        if (end == std::string_view::npos) return false;
        fields[i] = digest.substr(0, end);
        digest.remove_prefix(end + 1);
    }
    if (digest.find('$') != std::string_view::npos) return false;
    fields[3] = digest;
    return true;
}

// The overwrite must come before clear(), which only resets the length. OPENSSL_cleanse is a write
// the compiler may not drop, unlike a plain memset.
void wipe(std::string& secret) {
    OPENSSL_cleanse(secret.data(), secret.size());
    secret.clear();
}

}  // namespace

std::string makeGestureDigest(std::string_view pattern) {
    const int iterations = kGestureDigestIterations;
    std::array<std::uint8_t, kSaltBytes> salt{};
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) return "";
    std::array<std::uint8_t, kKeyBytes> key{};
    if (!derive(pattern, salt.data(), salt.size(), iterations, key.data(), key.size())) return "";
    std::string digest(kScheme);
    digest += '$';
    digest += std::to_string(iterations);
    digest += '$';
    digest += toHex(salt.data(), salt.size());
    digest += '$';
    digest += toHex(key.data(), key.size());
    OPENSSL_cleanse(key.data(), key.size());
    return digest;
}

bool verifyGestureDigest(std::string_view pattern, std::string_view digest) {
    std::array<std::string_view, 4> fields;
    if (!splitDigest(digest, fields) || fields[0] != kScheme) return false;
    int iterations = 0;
    const auto [end, error] =
        std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), iterations);
    // The number must fill the whole field: "100000x" parses but stops short of the end, and an
    // empty field is an error.
    if (error != std::errc() || end != fields[1].data() + fields[1].size()) return false;
    if (iterations != kGestureDigestIterations) return false;
    std::vector<std::uint8_t> salt;
    std::vector<std::uint8_t> expected;
    // The cap also bounds the work: PBKDF2 repeats all its iterations for every 32 bytes of
    // SHA-256 output, so 64 bytes cost two runs of 100000.
    if (!fromHex(fields[2], salt) || !fromHex(fields[3], expected) || expected.size() > 64) return false;
    std::vector<std::uint8_t> actual(expected.size());
    if (!derive(pattern, salt.data(), salt.size(), iterations, actual.data(), actual.size())) return false;
    const bool same = CRYPTO_memcmp(actual.data(), expected.data(), expected.size()) == 0;
    OPENSSL_cleanse(actual.data(), actual.size());
    return same;
}

engine::BackgroundJob makeGestureDigestOffMainThread(std::string pattern,
                                                     std::function<void(std::string)> done) {
    // The lambda is mutable so that wipe can overwrite its own captured copy of the pattern.
    return engine::BackgroundWork::shared().run<std::string>(
        [pattern = std::move(pattern)]() mutable {
            std::string digest = makeGestureDigest(pattern);
            wipe(pattern);
            releaseOpenSslThreadState();
            return digest;
        },
        std::move(done));
}

engine::BackgroundJob verifyGestureDigestOffMainThread(std::string pattern, std::string digest,
                                                       std::function<void(bool)> done) {
    return engine::BackgroundWork::shared().run<bool>(
        [pattern = std::move(pattern), digest = std::move(digest)]() mutable {
            const bool matches = verifyGestureDigest(pattern, digest);
            wipe(pattern);
            releaseOpenSslThreadState();
            return matches;
        },
        std::move(done));
}

bool constantTimeEquals(std::string_view a, std::string_view b) {
    // CRYPTO_memcmp reads the same number of bytes from both sides, so the lengths must agree
    // first. Two empty views count as equal.
    if (a.size() != b.size()) return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace tolvar
