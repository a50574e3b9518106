/*
 * Breaks UTF-8 text into lines that fit a width and draws them as white pixels with the glyph
 * coverage in alpha. The constructor does all the breaking and measuring: it decodes the text,
 * cuts it at newlines and wraps each paragraph into lines made of single-font runs. Line height
 * and ascent come from the fonts those lines use, so they are worked out last. render only places
 * the stored runs, and it uses the font pointers again, so the fonts must stay open until then.
 */
#include "engine/scene/TextLayout.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr char32_t kReplacement = 0xFFFD;

// Fonts draw a tab as a missing glyph; it advances as this many spaces instead.
constexpr int kTabSpaces = 4;

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

// The run as the font is given it: tabs become spaces.
std::string runText(const std::vector<char32_t>& text, std::size_t begin, std::size_t end) {
    std::string out;
    for (std::size_t i = begin; i < end; ++i) {
        if (text[i] == U'\t') {
            out.append(kTabSpaces, ' ');
        } else {
            out += encodeUtf8(text, i, i + 1);
        }
    }
    return out;
}

// Keeps the brightest coverage where two runs' boxes overlap; colour is always white.
void mergeAlpha(SDL_Surface* glyphs, SDL_Surface* target, int left, int top) {
    SDL_LockSurface(glyphs);
    const SDL_PixelFormat* format = glyphs->format;
    for (int y = 0; y < glyphs->h; ++y) {
        const int ty = top + y;
        // Rows and columns outside the target are skipped, since render may pass negative offsets
        // for text larger than its box.
        if (ty < 0 || ty >= target->h) continue;
        const auto* src =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(glyphs->pixels) + y * glyphs->pitch);
        auto* dst = static_cast<Uint8*>(target->pixels) + ty * target->pitch;
        for (int x = 0; x < glyphs->w; ++x) {
            const int tx = left + x;
            if (tx < 0 || tx >= target->w) continue;
            Uint8 r, g, b, a;
            SDL_GetRGBA(src[x], format, &r, &g, &b, &a);
            // Writing four bytes in R, G, B, A order relies on the target being
            // SDL_PIXELFORMAT_RGBA32, as render creates it.
            Uint8* pixel = dst + tx * 4;
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = std::max(pixel[3], a);
        }
    }
    SDL_UnlockSurface(glyphs);
}
}  // namespace

// Decoding does not fail: a byte that starts no valid sequence becomes U+FFFD. For a valid one,
// the lead byte gives the length and top bits and each further byte adds six: E2 82 AC gives 0x2,
// then 0x82, then 0x20AC.
std::vector<char32_t> decodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char lead = p[i];
        int length = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            c = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            c = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            c = lead & 0x07;
        }
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= n;
        for (int k = 1; valid && k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) valid = false;
            c = (c << 6) | (p[i + k] & 0x3F);
        }
        // The smallest value allowed for each length, indexed by length. It rejects overlong forms
        // such as C0 80, while the other tests reject surrogates and values past the Unicode
        // limit.
        constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid && (c < kMinimum[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) valid = false;
        out.push_back(valid ? c : kReplacement);
        // After a bad sequence only one byte is skipped, so in C3 42 the 42 is still read as a
        // letter.
        i += valid ? static_cast<std::size_t>(length) : 1;
    }
    return out;
}

// Encodes the half-open range [begin, end) without checking the values, which decodeUtf8 has
// already limited to valid ones. For example, 0xE9 becomes C3 A9.
std::string encodeUtf8(const std::vector<char32_t>& codepoints, std::size_t begin, std::size_t end) {
    std::string out;
    for (std::size_t i = begin; i < end; ++i) {
        const char32_t c = codepoints[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Chiefly East Asian scripts and full-width forms, which are written without spaces, so a line may
// break next to any of these characters.
bool breaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

TextLayout::TextLayout(std::vector<TTF_Font*> fonts, const std::string& text, float wrapWidth)
    : fonts_(std::move(fonts)), fontUsed_(fonts_.size(), false) {
    if (fonts_.empty()) return;
    // The first font counts as used even for empty text, so the line height still comes from a
    // real font.
    fontUsed_[0] = true;
    const std::vector<char32_t> codepoints = decodeUtf8(text);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= codepoints.size(); ++i) {
        // The end of the text closes a paragraph just as a newline does: empty text gives one
        // empty line and "a\n" gives two lines.
        if (i == codepoints.size() || codepoints[i] == U'\n') {
            std::size_t end = i;
            if (end > start && codepoints[end - 1] == U'\r') --end;
            breakParagraph(codepoints, start, end, wrapWidth);
            start = i + 1;
        }
    }
    for (std::size_t f = 0; f < fonts_.size(); ++f) {
        // A fallback font that no line needed does not make the lines taller.
        if (!fontUsed_[f]) continue;
        lineHeight_ = std::max(lineHeight_, TTF_FontHeight(fonts_[f]));
        ascent_ = std::max(ascent_, TTF_FontAscent(fonts_[f]));
    }
}

std::size_t TextLayout::fontFor(char32_t c) const {
    if (isSpace(c) || fonts_.size() == 1) return 0;
    for (std::size_t f = 0; f < fonts_.size(); ++f) {
        if (c <= 0x10FFFF && TTF_GlyphIsProvided32(fonts_[f], static_cast<Uint32>(c))) return f;
    }
    // When no font has the character, the first one draws its missing-glyph sign.
    return 0;
}

TextLayout::Line TextLayout::measureLine(const std::vector<char32_t>& text, std::size_t begin,
                                         std::size_t end) const {
    Line line;
    std::size_t runStart = begin;
    std::size_t runFont = begin < end ? fontFor(text[begin]) : 0;
    // Going one step past the last character closes the final run with the same code. An empty
    // range therefore gives one empty run of width 0.
    for (std::size_t i = begin; i <= end; ++i) {
        // A space stays in the current run whatever its font, so words in one font are measured
        // and drawn together.
        const std::size_t font = i < end ? (isSpace(text[i]) ? runFont : fontFor(text[i])) : runFont;
        if (i < end && font == runFont) continue;
        Run run{runFont, runText(text, runStart, i), 0};
        int height = 0;
        if (!run.utf8.empty()) TTF_SizeUTF8(fonts_[runFont], run.utf8.c_str(), &run.width, &height);
        line.width += run.width;
        line.runs.push_back(std::move(run));
        runStart = i;
        runFont = font;
    }
    return line;
}

std::size_t TextLayout::fitCharacters(const std::vector<char32_t>& text, std::size_t begin, std::size_t end,
                                      float wrapWidth) const {
    std::size_t fitted = begin + 1;  // at least one character per line, or no progress is made
    // Each prefix is measured whole, because kerning can make a run's width differ from the sum of
    // its characters.
    for (std::size_t i = begin + 2; i <= end; ++i) {
        if (static_cast<float>(measureLine(text, begin, i).width) > wrapWidth) break;
        fitted = i;
    }
    return fitted;
}

void TextLayout::breakParagraph(const std::vector<char32_t>& text, std::size_t begin, std::size_t end,
                                float wrapWidth) {
    auto emit = [&](std::size_t from, std::size_t to) {
        // Trailing spaces would push centred and right-aligned text to the left.
        while (to > from && isSpace(text[to - 1]))
            --to;
        Line line = measureLine(text, from, to);
        // Fonts are marked here and not in measureLine, which also runs for trial measurements.
        for (const Run& run : line.runs)
            fontUsed_[run.font] = true;
        lines_.push_back(std::move(line));
    };
    if (wrapWidth <= 0 || begin == end) {
        emit(begin, end);
        return;
    }
    std::size_t pos = begin;
    // Fills one line per round. With characters 10 wide and a limit of 50, "aa bb cc" grows to "aa
    // bb" (50), "cc" would make it 80, so the first line ends there and "cc" starts the next.
    while (pos < end) {
        const std::size_t lineStart = pos;
        std::size_t fitted = lineStart;
        std::size_t i = lineStart;
        while (i < end) {
            // The unit added to the line is one space, one character that breaks anywhere, or a
            // whole word.
            std::size_t unitEnd = i + 1;
            if (!isSpace(text[i]) && !breaksAnywhere(text[i])) {
                while (unitEnd < end && !isSpace(text[unitEnd]) && !breaksAnywhere(text[unitEnd]))
                    ++unitEnd;
            }
            // Spaces at the end are left out of the width, so a word that just fits is not
            // rejected for the space after it.
            std::size_t measuredEnd = unitEnd;
            while (measuredEnd > lineStart && isSpace(text[measuredEnd - 1]))
                --measuredEnd;
            if (static_cast<float>(measureLine(text, lineStart, measuredEnd).width) > wrapWidth) {
                // Nothing fits yet, so the first unit is itself too wide and is cut between
                // characters. At least one is taken, which keeps the outer loop moving.
                if (fitted == lineStart) fitted = fitCharacters(text, lineStart, unitEnd, wrapWidth);
                break;
            }
            fitted = unitEnd;
            i = unitEnd;
        }
        emit(lineStart, fitted);
        pos = fitted;
        // Spaces at the break belong to neither line.
        while (pos < end && isSpace(text[pos]))
            ++pos;
    }
}

int TextLayout::widestLine() const {
    int widest = 0;
    for (const Line& line : lines_)
        widest = std::max(widest, line.width);
    return widest;
}

SDL_Surface* TextLayout::render(Size box, TextHAlignment horizontal, TextVAlignment vertical) const {
    const int width = static_cast<int>(std::ceil(box.width));
    const int height = static_cast<int>(std::ceil(box.height));
    // Null means there is nothing to draw as well as a failed allocation, so callers must expect
    // it. Otherwise the caller owns the surface and frees it.
    if (width <= 0 || height <= 0 || widestLine() == 0) return nullptr;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (target == nullptr) return nullptr;
    SDL_FillRect(target, nullptr, 0);
    int top = 0;
    // The offset is negative when the text is taller than the box: a height of 60 in a box of 40
    // gives -10, cropping both ends equally.
    if (vertical == TextVAlignment::Center) top = (height - textHeight()) / 2;
    if (vertical == TextVAlignment::Bottom) top = height - textHeight();
    const SDL_Color white{255, 255, 255, 255};
    for (const Line& line : lines_) {
        int left = 0;
        if (horizontal == TextHAlignment::Center) left = (width - line.width) / 2;
        if (horizontal == TextHAlignment::Right) left = width - line.width;
        for (const Run& run : line.runs) {
            if (!run.utf8.empty()) {
                TTF_Font* font = fonts_[run.font];
                if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, run.utf8.c_str(), white)) {
                    // Lines up the baselines of mixed fonts: with a shared ascent of 20, a font
                    // whose ascent is 14 is drawn 6 pixels lower.
                    mergeAlpha(glyphs, target, left, top + ascent_ - TTF_FontAscent(font));
                    SDL_FreeSurface(glyphs);
                }
            }
            // The position advances even if a run could not be rendered, so the runs after it keep
            // their measured places.
            left += run.width;
        }
        top += lineHeight_;
    }
    return target;
}

}  // namespace engine
