/*
 * Turns an HTML page into plain text paragraphs in one forward scan, without building a tree. Each
 * run of text between tags is entity-decoded and fed to Paragraphs, which collapses white space;
 * tags only decide where lines and paragraphs break or what to skip. Decoding follows the split at
 * tags, so an escaped angle bracket never starts one. Unknown tags are dropped and their text is
 * kept.
 */
#include "engine/ui/HtmlText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string_view>

#include "engine/scene/TextLayout.h"

namespace engine {
namespace {
constexpr char32_t kReplacement = 0xFFFD;

struct NamedEntity {
    std::string_view name;
    char32_t codepoint;
};
constexpr std::array<NamedEntity, 16> kEntities{{
    {"amp", U'&'},
    {"lt", U'<'},
    {"gt", U'>'},
    {"quot", U'"'},
    {"apos", U'\''},
    {"nbsp", U' '},
    {"copy", U'\u00A9'},
    {"reg", U'\u00AE'},
    {"middot", U'\u00B7'},
    {"ndash", U'\u2013'},
    {"mdash", U'\u2014'},
    {"lsquo", U'\u2018'},
    {"rsquo", U'\u2019'},
    {"ldquo", U'\u201C'},
    {"rdquo", U'\u201D'},
    {"hellip", U'\u2026'},
}};

// Elements whose content is never shown.
constexpr std::array<std::string_view, 5> kHiddenElements{"head", "script", "style", "title", "noscript"};
// Elements that start or end a paragraph.
constexpr std::array<std::string_view, 24> kBlockElements{
    "address", "article", "blockquote", "body",   "dd", "div", "dl", "dt", "footer",  "h1",    "h2", "h3",
    "h4",      "h5",      "h6",         "header", "hr", "li",  "ol", "p",  "section", "table", "tr", "ul"};

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

std::string utf8(char32_t c) {
    // Surrogates such as 0xD800 can reach here from numeric references and have no valid UTF-8
    // form.
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    return encodeUtf8({c}, 0, 1);
}

// The code point of a numeric reference body ("#20013", "#x4E2D"), or 0 when malformed.
char32_t numericReference(std::string_view body) {
    // The body must start with '#'. For "#x4E2D" the digits are "4E2D" in base 16; "#20013" gives
    // the same value in base 10.
    const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
    const std::string_view digits = body.substr(hex ? 2 : 1);
    if (digits.empty()) return 0;
    unsigned long value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
    // Trailing junk, as in "#12z", stops the parse early and counts as malformed.
    if (error != std::errc() || end != digits.data() + digits.size()) return 0;
    return value > 0x10FFFF ? kReplacement : static_cast<char32_t>(value);
}

struct Paragraphs {
    std::vector<std::string> done;
    std::string current;
    // Set by white space and kept across addText() calls, so spaces on both sides of an inline tag
    // still yield a single one.
    bool pendingSpace = false;

    void addText(std::string_view text) {
        for (char c : text) {
            if (std::isspace(static_cast<unsigned char>(c))) {
                pendingSpace = true;
                continue;
            }
            // The space is written only ahead of a visible character, so none starts or ends a
            // line.
            if (pendingSpace && !current.empty() && current.back() != '\n') current += ' ';
            pendingSpace = false;
            current += c;
        }
    }
    void lineBreak() {
        pendingSpace = false;
        // Several breaks in a row give one newline, and a leading one gives none.
        if (!current.empty() && current.back() != '\n') current += '\n';
    }
    void end() {
        pendingSpace = false;
        while (!current.empty() && (current.back() == '\n' || current.back() == ' '))
            current.pop_back();
        // Nothing collected means no paragraph, so nested blocks leave no blank ones.
        if (!current.empty()) done.push_back(std::move(current));
        current.clear();
    }
};

std::string lowerName(std::string_view tag) {
    // The tag must not be empty. "/P" gives "p" and "br/" gives "br".
    std::size_t i = tag.front() == '/' ? 1 : 0;
    std::string name;
    for (; i < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[i])) != 0); ++i)
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(tag[i])));
    return name;
}

// Where the closing tag of a hidden element ends, or the end of the page.
std::size_t skipHidden(const std::string& html, std::size_t from, const std::string& name) {
    std::string lower(html.size() - from, ' ');
    std::transform(html.begin() + static_cast<std::ptrdiff_t>(from), html.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    const std::size_t close = lower.find("</" + name);
    if (close == std::string::npos) return html.size();
    const std::size_t end = html.find('>', from + close);
    return end == std::string::npos ? html.size() : end + 1;
}
}  // namespace

std::string decodeHtmlEntities(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t semicolon = text[i] == '&' ? text.find(';', i) : std::string::npos;
        // At most nine characters may stand between ampersand and semicolon; an ampersand with no
        // semicolon that near is ordinary text.
        if (semicolon == std::string::npos || semicolon - i > 10) {
            out += text[i++];
            continue;
        }
        const std::string_view body(text.data() + i + 1, semicolon - i - 1);
        char32_t decoded = 0;
        if (!body.empty() && body.front() == '#') {
            decoded = numericReference(body);
        } else {
            for (const NamedEntity& e : kEntities) {
                if (e.name == body) decoded = e.codepoint;
            }
        }
        if (decoded == 0) {
            // Only the ampersand is copied, so in "& b &lt;" the scan goes on and still decodes
            // the second reference.
            out += text[i++];
            continue;
        }
        out += utf8(decoded);
        // Moves past the whole reference, so "&amp;lt;" becomes "&lt;" and is not decoded twice.
        i = semicolon + 1;
    }
    return out;
}

std::vector<std::string> htmlToParagraphs(const std::string& html) {
    Paragraphs text;
    std::size_t i = 0;
    while (i < html.size()) {
        const std::size_t open = html.find('<', i);
        const std::size_t textEnd = open == std::string::npos ? html.size() : open;
        if (textEnd > i) text.addText(decodeHtmlEntities(html.substr(i, textEnd - i)));
        if (open == std::string::npos) break;
        // Checked ahead of the search for '>', because a comment may contain that character.
        if (html.compare(open, 4, "<!--") == 0) {
            const std::size_t close = html.find("-->", open + 4);
            i = close == std::string::npos ? html.size() : close + 3;
            continue;
        }
        const std::size_t close = html.find('>', open);
        if (close == std::string::npos) break;
        const std::string_view tag(html.data() + open + 1, close - open - 1);
        i = close + 1;
        // Skips doctypes and processing instructions; the empty check also guards lowerName().
        if (tag.empty() || tag.front() == '!' || tag.front() == '?') continue;
        const bool closing = tag.front() == '/';
        const std::string name = lowerName(tag);
        if (!closing && contains(kHiddenElements, name)) {
            i = skipHidden(html, i, name);
        } else if (name == "br") {
            text.lineBreak();
        } else if (contains(kBlockElements, name)) {
            // Opening and closing tags both end the paragraph: a div holding "a", then a p with
            // "b", then "c" gives three.
            text.end();
        }
    }
    text.end();
    return text.done;
}

}  // namespace engine
