#include "StoredText.h"

namespace tolvar::server {
namespace {

// The length of a sequence by its lead byte and the smallest character it may carry.
struct Lead {
    int length;
    char32_t smallest;
    char32_t bits;
};

std::optional<Lead> leadOf(unsigned char byte) {
    if (byte < 0x80) return Lead{1, 0, byte};
    if ((byte & 0xE0) == 0xC0) return Lead{2, 0x80, static_cast<char32_t>(byte & 0x1F)};
    if ((byte & 0xF0) == 0xE0) return Lead{3, 0x800, static_cast<char32_t>(byte & 0x0F)};
    if ((byte & 0xF8) == 0xF0) return Lead{4, 0x10000, static_cast<char32_t>(byte & 0x07)};
    return std::nullopt;
}

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

}  // namespace

std::optional<std::u32string> decodeUtf8(std::string_view text) {
    std::u32string out;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = leadOf(static_cast<unsigned char>(text[at]));
        if (!lead || at + lead->length > text.size()) return std::nullopt;
        char32_t c = lead->bits;
        for (int i = 1; i < lead->length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        if (c < lead->smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
        out += c;
        at += lead->length;
    }
    return out;
}

bool isStorableText(std::string_view text, std::size_t maxCharacters) {
    const auto characters = decodeUtf8(text);
    if (!characters || characters->empty() || characters->size() > maxCharacters) return false;
    for (const char32_t c : *characters)
        if (isControl(c)) return false;
    return true;
}

}  // namespace tolvar::server
