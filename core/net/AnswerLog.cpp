#include "core/net/AnswerLog.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/scene/TextLayout.h"

namespace tolvar {
namespace {

// How a member's string value appears in the log.
enum class Shown { AsSent, Hidden, LastFour };

// The service's members that name a person or hold an identifying number, lower-cased. A payment
// order carries the holder's name, ID number and card number twice: in its own members and in the
// risk text embedded in one of them.
constexpr std::array kNameMembers = {"acct_name",           "realnm", "relnm",    "userrealname",
                                     "user_info_full_name", "empnm",  "servicenm"};
constexpr std::array kNumberMembers = {"id_no",       "idcardno",    "useridcardno", "user_info_id_no",
                                       "card_no",     "cardno",      "bankcardno",   "mobileno",
                                       "newmobileno", "oldmobileno", "loginid",      "user_info_bind_phone",
                                       "empphone",    "serviceno"};

// Strings holding JSON of their own are masked inside as well, this many levels down.
constexpr int kMaxEmbeddedDepth = 4;

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool holdsCredential(const std::string& lower) {
    if (lower == "usernm" || lower == "username") return true;
    for (const char* part : {"pwd", "passwd", "password", "verifycode", "smscode", "validcode"})
        if (lower.find(part) != std::string::npos) return true;
    return false;
}

Shown shownAs(std::string_view name) {
    const std::string lower = lowerCase(name);
    if (holdsCredential(lower)) return Shown::Hidden;
    if (std::find(kNameMembers.begin(), kNameMembers.end(), lower) != kNameMembers.end())
        return Shown::Hidden;
    if (std::find(kNumberMembers.begin(), kNumberMembers.end(), lower) != kNumberMembers.end())
        return Shown::LastFour;
    return Shown::AsSent;
}

// The value between the quotes of a masked member: "***", and for a number its last four digits or
// letters (an ID number may end in X) when there are more than four and no escapes.
std::string maskedValue(std::string_view raw, Shown shown) {
    constexpr std::size_t kKept = 4;
    if (shown != Shown::LastFour || raw.size() <= kKept) return "***";
    const std::string_view tail = raw.substr(raw.size() - kKept);
    // An escape could stand for anything; only plain digits or letters are kept.
    const bool plain =
        raw.find('\\') == std::string_view::npos &&
        std::all_of(tail.begin(), tail.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
    return plain ? "***" + std::string(tail) : "***";
}

// The end of the JSON string starting at the quote `from`: the index of its closing quote, or npos.
std::size_t stringEnd(std::string_view text, std::size_t from) {
    for (std::size_t i = from + 1; i < text.size(); ++i) {
        if (text[i] == '\\') {
            // Steps over the escaped character, so the quote in \" does not end the string.
            ++i;
        } else if (text[i] == '"') {
            return i;
        }
    }
    return std::string_view::npos;
}

std::size_t skipSpace(std::string_view text, std::size_t i) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    return i;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The four hex digits at `at` as a number, or -1.
long hex4(std::string_view raw, std::size_t at) {
    if (at + 4 > raw.size()) return -1;
    long value = 0;
    for (std::size_t k = at; k < at + 4; ++k) {
        const int digit = hexDigit(raw[k]);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

// The text a JSON string's contents stand for; an escape it cannot read stays as written.
std::string unescaped(std::string_view raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            out += raw[i];
            continue;
        }
        const char kind = raw[++i];
        switch (kind) {
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                long code = hex4(raw, i + 1);
                if (code < 0) {
                    out += "\\u";
                    break;
                }
                i += 4;
                const bool pairs = code >= 0xD800 && code < 0xDC00 && i + 2 < raw.size() &&
                                   raw[i + 1] == '\\' && raw[i + 2] == 'u';
                const long low = pairs ? hex4(raw, i + 3) : -1;
                if (low >= 0xDC00 && low < 0xE000) {
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    i += 6;
                }
                out += engine::encodeUtf8({static_cast<char32_t>(code)}, 0, 1);
                break;
            }
            default:
                out += kind;
                break;
        }
    }
    return out;
}

std::string escaped(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

std::string masked(std::string_view text, int depth);

// A member's string value that is JSON itself (an order's risk text), masked inside.
std::string maskedString(std::string_view raw, int depth) {
    const std::size_t first = skipSpace(raw, 0);
    if (depth >= kMaxEmbeddedDepth || first == raw.size() || (raw[first] != '{' && raw[first] != '[')) {
        return std::string(raw);
    }
    const std::string inner = unescaped(raw);
    const std::string shown = masked(inner, depth + 1);
    return shown == inner ? std::string(raw) : escaped(shown);
}

std::string masked(std::string_view text, int depth) {
    std::string shown;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '"') {
            shown += text[i++];
            continue;
        }
        const std::size_t end = stringEnd(text, i);
        if (end == std::string_view::npos) {
            shown.append(text.substr(i));
            break;
        }
        shown.append(text.substr(i, end + 1 - i));
        const std::string_view name = text.substr(i + 1, end - i - 1);
        i = end + 1;
        const std::size_t colon = skipSpace(text, i);
        if (colon >= text.size() || text[colon] != ':') continue;
        const std::size_t value = skipSpace(text, colon + 1);
        const std::size_t valueEnd =
            value < text.size() && text[value] == '"' ? stringEnd(text, value) : std::string_view::npos;
        if (valueEnd == std::string_view::npos) continue;
        const std::string_view raw = text.substr(value + 1, valueEnd - value - 1);
        const Shown as = shownAs(name);
        shown.append(text.substr(i, value + 1 - i));
        shown += as == Shown::AsSent ? maskedString(raw, depth) : maskedValue(raw, as);
        shown += '"';
        i = valueEnd + 1;
    }
    return shown;
}

}  // namespace

std::string answerForLog(std::string_view text) {
    std::string shown = masked(text, 0);
    if (shown.size() <= kAnswerLogBytes) return shown;
    std::size_t cut = kAnswerLogBytes;
    // Not inside a character.
    while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80)
        --cut;
    const std::size_t left = shown.size() - cut;
    shown.resize(cut);
    return shown + "…(" + std::to_string(left) + " more bytes)";
}

}  // namespace tolvar
