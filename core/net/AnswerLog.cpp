#include "core/net/AnswerLog.h"

#include <algorithm>
#include <cctype>

namespace tolvar {
namespace {

bool holdsCredential(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "usernm" || lower == "username") return true;
    for (const char* part : {"pwd", "passwd", "password", "verifycode", "smscode", "validcode"})
        if (lower.find(part) != std::string::npos) return true;
    return false;
}

// The end of the JSON string starting at the quote `from`: the index of its closing quote, or npos.
std::size_t stringEnd(std::string_view text, std::size_t from) {
    for (std::size_t i = from + 1; i < text.size(); ++i) {
        if (text[i] == '\\') {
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

}  // namespace

std::string answerForLog(std::string_view text) {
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
        if (colon >= text.size() || text[colon] != ':' || !holdsCredential(name)) continue;
        const std::size_t value = skipSpace(text, colon + 1);
        const std::size_t valueEnd =
            value < text.size() && text[value] == '"' ? stringEnd(text, value) : std::string_view::npos;
        if (valueEnd == std::string_view::npos) continue;
        shown.append(text.substr(i, value - i));
        shown += "\"***\"";
        i = valueEnd + 1;
    }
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
