/*
 * Gives tests an MD5 in lowercase hex computed by OpenSSL; the function is inline so several test
 * sources can include it.
 */
#pragma once

#include <openssl/evp.h>

#include <string>
#include <string_view>

// Reference digest from OpenSSL, independent of our implementation.
inline std::string opensslMd5Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, so 0x0a becomes "0a".
        hex += kDigits[digest[i] >> 4];
        hex += kDigits[digest[i] & 0x0f];
    }
    return hex;
}
