/*
 * Makes the app package in one of two ways, by generating a small zip archive that names the
 * version or by reading a file, and gives both the same shape: a path from the version, the bytes
 * and their SHA-256. zipOfOne() assembles the generated archive by hand; put16() and put32()
 * append its numbers and crc32() supplies its checksum. The hash is taken once the bytes are
 * final, so a later change to them needs a new hash.
 */
#include "AppPackage.h"

#include <openssl/evp.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tolvar::server {
namespace {

std::uint32_t crc32(const std::string& data) {
    // Built on the first call and kept; C++ runs this initialisation once even when threads race.
    // Each entry is the remainder of one byte value, so the loop below advances a byte per step
    // instead of a bit.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char byte : data)
        crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Low byte first, as zip wants: put32() of 0x04034b50 writes 50 4B 03 04, the "PK" mark that
// loadAppPackage() looks for.
void put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A zip archive of one stored (uncompressed) file, dated 1980-01-01 so the bytes never change.
std::string zipOfOne(const std::string& name, const std::string& content) {
    const std::uint32_t crc = crc32(content);
    const auto size = static_cast<std::uint32_t>(content.size());
    const auto nameSize = static_cast<std::uint32_t>(name.size());
    // Years since 1980, month and day packed into 7, 4 and 5 bits: 0, 1 and 1 give 33.
    const std::uint32_t dosDate = (0 << 9) | (1 << 5) | 1;
    std::string zip;
    put32(zip, 0x04034b50);  // local file header
    put16(zip, 10);          // version needed
    put16(zip, 0);           // flags
    put16(zip, 0);           // stored
    put16(zip, 0);           // time
    put16(zip, dosDate);
    put32(zip, crc);
    put32(zip, size);
    put32(zip, size);
    put16(zip, nameSize);
    put16(zip, 0);
    zip += name;
    zip += content;
    // Offsets count from the start of the archive. For version 1.2.0 the header takes 30 bytes,
    // the name 14 and the content 13, so the directory starts at 57 and is 46 + 14 = 60 bytes
    // long.
    const auto directoryAt = static_cast<std::uint32_t>(zip.size());
    put32(zip, 0x02014b50);  // central directory entry
    put16(zip, 20);          // made by
    put16(zip, 10);
    put16(zip, 0);
    put16(zip, 0);
    put16(zip, 0);
    put16(zip, dosDate);
    put32(zip, crc);
    put32(zip, size);
    put32(zip, size);
    put16(zip, nameSize);
    put16(zip, 0);  // extra
    put16(zip, 0);  // comment
    put16(zip, 0);  // disk
    put16(zip, 0);  // internal attributes
    put32(zip, 0);  // external attributes
    put32(zip, 0);  // offset of the local header
    zip += name;
    const auto directorySize = static_cast<std::uint32_t>(zip.size()) - directoryAt;
    put32(zip, 0x06054b50);  // end of central directory
    put16(zip, 0);
    put16(zip, 0);
    put16(zip, 1);
    put16(zip, 1);
    put32(zip, directorySize);
    put32(zip, directoryAt);
    put16(zip, 0);
    return zip;
}

std::string sha256Hex(const std::string& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 0xF];
    }
    return text;
}

// The version as it may stand in a file name.
std::string fileSafe(const std::string& version) {
    // Other characters become underscores, slashes among them, so the version cannot add a
    // directory to the path: "1.3 b/2" gives "1.3_b_2".
    std::string safe;
    for (const char ch : version)
        safe += (std::isalnum(static_cast<unsigned char>(ch)) || ch == '.' || ch == '-') ? ch : '_';
    return safe;
}

}  // namespace

std::string appPackagePath(const std::string& version) {
    return "/download/tolvar-" + fileSafe(version) + ".apk";
}

AppPackage buildAppPackage(const std::string& version) {
    AppPackage package;
    package.path = appPackagePath(version);
    package.bytes = zipOfOne("assets/VERSION", "Tolvar " + version + "\n");
    package.sha256Hex = sha256Hex(package.bytes);
    return package;
}

AppPackage loadAppPackage(const std::string& file, const std::string& version) {
    std::ifstream input(file, std::ios::binary);
    std::ostringstream content;
    content << input.rdbuf();
    if (!input || input.bad()) throw std::runtime_error("cannot read the app package " + file);
    AppPackage package;
    package.path = appPackagePath(version);
    package.bytes = content.str();
    // An empty file passes the read check above, since only the output stream notes that nothing
    // was copied, and is turned away here.
    if (package.bytes.rfind("PK\x03\x04", 0) != 0)
        throw std::runtime_error("the app package " + file + " is not an APK (a zip archive)");
    package.sha256Hex = sha256Hex(package.bytes);
    package.source = file;
    return package;
}

}  // namespace tolvar::server
