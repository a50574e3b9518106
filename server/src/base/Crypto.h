#pragma once

#include <string>
#include <string_view>

namespace tolvar::server {

// Cryptographic random bytes as lowercase hex (2 characters per byte).
std::string randomHex(std::size_t bytes);
// Uniform decimal digits from the cryptographic generator.
std::string randomDigits(std::size_t count);
// Uniform characters of `alphabet`.
std::string randomFrom(std::string_view alphabet, std::size_t count);

// Salted, slow password hash: "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".
std::string hashPassword(std::string_view password);
bool verifyPassword(std::string_view password, std::string_view stored);

std::string hmacSha256Hex(std::string_view key, std::string_view message);
bool constantTimeEquals(std::string_view a, std::string_view b);

}  // namespace tolvar::server
