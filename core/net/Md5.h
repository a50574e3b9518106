#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tolvar {

using Md5Digest = std::array<std::uint8_t, 16>;

// Streaming MD5 (RFC 1321). Not for security: the protocol only uses it as a keyed checksum.
class Md5 {
  public:
    Md5() { init(); }

    void init();
    void update(const void* data, std::size_t length);
    void update(std::string_view text) { update(text.data(), text.size()); }
    // Pads, returns the digest and leaves the object ready for a new message.
    Md5Digest final();

  private:
    void compress(const std::uint8_t* blocks, std::size_t blockCount);

    std::uint32_t state_[4];
    std::uint64_t totalBytes_;
    std::uint8_t pending_[64];
    std::size_t pendingBytes_;
};

std::string toLowerHex(const Md5Digest& digest);
std::string md5hex(std::string_view text);

}  // namespace tolvar
