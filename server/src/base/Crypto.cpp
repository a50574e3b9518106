/*
 * Produces random text, salted password hashes and keyed digests on top of OpenSSL, all returned
 * as printable strings. hashPassword writes the iteration count and salt into its result, and
 * verifyPassword reads them back to derive the hash again and compare. Hex is lowercase
 * throughout, which matters because hashes are compared as text. A failure of the random source or
 * of the key derivation throws.
 */
#include "Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace tolvar::server {
namespace {

// Applies to new hashes only: verifyPassword takes the count from the stored text, so changing
// this leaves existing passwords working. The same holds for the salt size.
constexpr int kPasswordIterations = 60000;
constexpr std::size_t kSaltBytes = 16;
// Not stored with the hash: derive uses this length for old and new alike, so changing it makes
// every existing password fail.
constexpr std::size_t kHashBytes = 32;

std::string toHex(const unsigned char* bytes, std::size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 0x0f];
    }
    return hex;
}

// Returns an empty vector for an odd length or a character outside 0-9 and a-f, uppercase
// included. Empty input gives the same result, so callers must treat empty as invalid.
std::vector<unsigned char> fromHex(std::string_view hex) {
    std::vector<unsigned char> bytes;
    if (hex.size() % 2 != 0) return bytes;
    const auto nibble = [](char ch) -> int {
        if (ch >= '0' && ch <= '9') return ch - '0';
        if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = nibble(hex[i]), low = nibble(hex[i + 1]);
        if (high < 0 || low < 0) return {};
        bytes.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    return bytes;
}

void fillRandom(unsigned char* out, std::size_t count) {
    if (RAND_bytes(out, static_cast<int>(count)) != 1) throw std::runtime_error("no random bytes available");
}

std::string derive(std::string_view password, const std::vector<unsigned char>& salt, int iterations) {
    unsigned char hash[kHashBytes];
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(), sizeof hash, hash) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return toHex(hash, sizeof hash);
}

}  // namespace

std::string randomHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    fillRandom(buffer.data(), bytes);
    return toHex(buffer.data(), bytes);
}

std::string randomFrom(std::string_view alphabet, std::size_t count) {
    std::string out;
    // Bytes from the limit up are drawn again, since a plain remainder would favour the first
    // characters. With ten digits the limit is 250: 249 gives '9', while 250 to 255 are dropped.
    // The alphabet must hold 1 to 256 characters; an empty one divides by zero, and a longer one
    // makes the limit 0 so the loop never ends.
    const auto limit = static_cast<unsigned>(256 - 256 % alphabet.size());
    while (out.size() < count) {
        unsigned char byte;
        fillRandom(&byte, 1);
        if (byte < limit) out += alphabet[byte % alphabet.size()];
    }
    return out;
}

std::string randomDigits(std::size_t count) {
    return randomFrom("0123456789", count);
}

std::string hashPassword(std::string_view password) {
    std::vector<unsigned char> salt(kSaltBytes);
    fillRandom(salt.data(), salt.size());
    return "pbkdf2-sha256$" + std::to_string(kPasswordIterations) + "$" + toHex(salt.data(), salt.size()) +
           "$" + derive(password, salt, kPasswordIterations);
}

bool verifyPassword(std::string_view password, std::string_view stored) {
    constexpr std::string_view prefix = "pbkdf2-sha256$";
    if (stored.substr(0, prefix.size()) != prefix) return false;
    stored.remove_prefix(prefix.size());
    const auto first = stored.find('$');
    // Passing npos on as the start makes this search fail too, so one test covers both separators.
    // For "60000$", a salt of 32 hex digits and "$", first is 5 and second is 38.
    const auto second = stored.find('$', first == std::string_view::npos ? first : first + 1);
    if (first == std::string_view::npos || second == std::string_view::npos) return false;
    const int iterations = std::atoi(std::string(stored.substr(0, first)).c_str());
    const auto salt = fromHex(stored.substr(first + 1, second - first - 1));
    // atoi gives 0 for text that is no number, so a malformed count is refused here along with an
    // unreadable salt.
    if (iterations <= 0 || salt.empty()) return false;
    return constantTimeEquals(derive(password, salt, iterations), stored.substr(second + 1));
}

std::string hmacSha256Hex(std::string_view key, std::string_view message) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &length);
    return toHex(digest, length);
}

bool constantTimeEquals(std::string_view a, std::string_view b) {
    // Different lengths return at once; for equal lengths the time does not show where the
    // contents differ.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace tolvar::server
