/*
 * Turns a parsed JSON value into compact text, either as a string or directly as an MD5 digest.
 * One recursive writer serves both through its Out parameter, which is std::string or
 * DigestWriter, so the two results are built from the same bytes. Strings pass through the escaper
 * and numbers through to_chars. Members and elements are written in the order the value holds
 * them, so a different member order gives a different text and a different check value.
 */
#include "CheckText.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "Md5.h"

namespace tolvar {
namespace {

// Built at compile time and indexed by the unsigned byte. Bytes from 0x7f up are false, so UTF-8
// sequences are copied unchanged.
constexpr std::array<bool, 256> kNeedsEscape = [] {
    std::array<bool, 256> table{};
    for (int byte = 0; byte < 0x20; ++byte)
        table[byte] = true;
    table['"'] = true;
    table['\\'] = true;
    return table;
}();

template <class Out>
void appendEscape(unsigned char byte, Out& out) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    switch (byte) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case 0x08:
            out += "\\b";
            break;
        case 0x09:
            out += "\\t";
            break;
        case 0x0a:
            out += "\\n";
            break;
        case 0x0c:
            out += "\\f";
            break;
        case 0x0d:
            out += "\\r";
            break;
        default: {
            // The two fixed zeros suffice because the bytes that reach this case are below 0x20.
            const char escaped[] = {'\\', 'u', '0', '0', kDigits[byte >> 4], kDigits[byte & 0x0f]};
            out.append(escaped, sizeof escaped);
        }
    }
}

// True when one of the eight bytes is below 0x20, a double quote or a backslash (bit tricks on a
// 64-bit word, so plain text is skipped eight bytes at a time).
bool wordNeedsEscape(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    const std::uint64_t quote = word ^ (kOnes * '"');
    const std::uint64_t backslash = word ^ (kOnes * '\\');
    const std::uint64_t zeroQuote = (quote - kOnes) & ~quote;
    const std::uint64_t zeroBackslash = (backslash - kOnes) & ~backslash;
    // A byte below 0x20 wraps and sets its high bit: 0x1f - 0x20 is 0xff, while 0x20 - 0x20 is 0.
    // Masking with ~word drops bytes that had the high bit from the start, such as 0xc3. A borrow
    // can mark the byte above a real hit by mistake, which does not matter since the word as a
    // whole is a hit already.
    const std::uint64_t control = (word - kOnes * 0x20) & ~word;
    return ((zeroQuote | zeroBackslash | control) & kHighs) != 0;
}

// Runs of bytes that need no escape are copied in one go; answers are mostly such runs.
template <class Out>
void appendString(const char* text, rapidjson::SizeType length, Out& out) {
    // runStart marks the first byte not yet written. For a"b the quote at index 1 writes a, then
    // the escape, and sets runStart to 2; the last append writes b.
    out += '"';
    rapidjson::SizeType runStart = 0;
    rapidjson::SizeType i = 0;
    while (i < length) {
        if (length - i >= 8) {
            std::uint64_t word;
            // memcpy reads the word at any alignment, and the length test above keeps it inside
            // the string.
            std::memcpy(&word, text + i, sizeof word);
            if (!wordNeedsEscape(word)) {
                i += 8;
                continue;
            }
        }
        // A word with a hit is worked off byte by byte, with the word test tried again after each
        // byte. The tail of fewer than eight bytes also comes here.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (kNeedsEscape[byte]) {
            out.append(text + runStart, i - runStart);
            appendEscape(byte, out);
            runStart = i + 1;
        }
        ++i;
    }
    out.append(text + runStart, length - runStart);
    out += '"';
}

template <class Number, class Out>
void appendChars(Number number, Out& out) {
    // A 64-bit integer needs at most 20 characters, sign included, so to_chars cannot run out of
    // room.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, number);
    out.append(text, static_cast<std::size_t>(result.ptr - text));
}

// to_chars with the general format and precision 6 writes what printf's "%g" writes, much faster.
template <class Out>
void appendNumber(const rapidjson::Value& value, Out& out) {
    // Integers are tested first so that they keep all their digits: 1234567 stays 1234567, while
    // the double 1234567.0 becomes 1.23457e+06. A double 5.0 becomes 5, the same text as the
    // integer.
    if (value.IsInt64()) {
        appendChars(value.GetInt64(), out);
    } else if (value.IsUint64()) {
        appendChars(value.GetUint64(), out);
    } else {
        char text[64];
        const auto result =
            std::to_chars(text, text + sizeof text, value.GetDouble(), std::chars_format::general, 6);
        out.append(text, static_cast<std::size_t>(result.ptr - text));
    }
}

// Recurses once per nesting level, so stack use grows with the depth of the value. Empty arrays
// and objects give [] and {}.
template <class Out>
void writeValue(const rapidjson::Value& value, Out& out) {
    switch (value.GetType()) {
        case rapidjson::kNullType:
            out += "null";
            break;
        case rapidjson::kFalseType:
            out += "false";
            break;
        case rapidjson::kTrueType:
            out += "true";
            break;
        case rapidjson::kStringType:
            appendString(value.GetString(), value.GetStringLength(), out);
            break;
        case rapidjson::kNumberType:
            appendNumber(value, out);
            break;
        case rapidjson::kArrayType: {
            out += '[';
            bool first = true;
            for (const auto& element : value.GetArray()) {
                if (!first) out += ',';
                first = false;
                writeValue(element, out);
            }
            out += ']';
            break;
        }
        case rapidjson::kObjectType: {
            out += '{';
            bool first = true;
            for (const auto& member : value.GetObject()) {
                if (!first) out += ',';
                first = false;
                appendString(member.name.GetString(), member.name.GetStringLength(), out);
                out += ':';
                writeValue(member.value, out);
            }
            out += '}';
            break;
        }
    }
}

// Feeds the text to MD5 in blocks instead of keeping it whole; offers the few string operations
// the writer uses.
class DigestWriter {
  public:
    void append(const char* data, std::size_t length) {
        // Flushing first keeps the byte order when a long piece bypasses the buffer below. With
        // 8000 bytes held and 300 more to come, the 8000 go to MD5 and the 300 start an empty
        // buffer.
        if (used_ + length > sizeof buffer_) flush();
        if (length >= sizeof buffer_) {
            md5_.update(data, length);
            return;
        }
        std::memcpy(buffer_ + used_, data, length);
        used_ += length;
    }
    void append(const char* text) { append(text, std::strlen(text)); }
    DigestWriter& operator+=(char c) {
        // append may leave the buffer exactly full, so room is checked before the byte is stored.
        if (used_ == sizeof buffer_) flush();
        buffer_[used_++] = c;
        return *this;
    }
    DigestWriter& operator+=(const char* text) {
        append(text);
        return *this;
    }
    // Hands over the buffered rest before the digest is taken; without the flush the end of the
    // text would be missing from it.
    Md5Digest finish() {
        flush();
        return md5_.final();
    }

  private:
    void flush() {
        md5_.update(buffer_, used_);
        used_ = 0;
    }
    Md5 md5_;
    // Only the first used_ bytes hold text; the rest is uninitialised.
    char buffer_[8192];
    std::size_t used_ = 0;
};

}  // namespace

// Gives the same result as md5hex over writeCheckText of the same value.
std::string checkTextMd5Hex(const rapidjson::Value& value) {
    DigestWriter writer;
    writeValue(value, writer);
    return toLowerHex(writer.finish());
}

std::string writeCheckText(const rapidjson::Value& value) {
    std::string out;
    out.reserve(256);
    writeValue(value, out);
    return out;
}

}  // namespace tolvar
