#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// Decoded UTF-8; malformed bytes become U+FFFD so that bad text never breaks the layout.
std::vector<char32_t> decodeUtf8(const std::string& text);
std::string encodeUtf8(const std::vector<char32_t>& codepoints, std::size_t begin, std::size_t end);
// Characters between which a line may break anywhere (Chinese, Japanese, Korean, full-width forms).
bool breaksAnywhere(char32_t c);

// Lines of text broken to a width and measured with real fonts. The first font is the main one;
// a character the main font lacks is taken from the first later font that has it.
class TextLayout {
  public:
    struct Run {
        std::size_t font = 0;
        std::string utf8;
        int width = 0;
    };
    struct Line {
        std::vector<Run> runs;
        int width = 0;
    };

    // `wrapWidth` 0 breaks only at line feeds.
    TextLayout(std::vector<TTF_Font*> fonts, const std::string& text, float wrapWidth);

    const std::vector<Line>& lines() const { return lines_; }
    int lineHeight() const { return lineHeight_; }
    int widestLine() const;
    int textHeight() const { return lineHeight_ * static_cast<int>(lines_.size()); }

    // White text with anti-aliased alpha on a transparent surface of `box` (rounded up), aligned
    // inside it. Null when there is nothing to show.
    SDL_Surface* render(Size box, TextHAlignment horizontal, TextVAlignment vertical) const;

  private:
    std::size_t fontFor(char32_t c) const;
    Line measureLine(const std::vector<char32_t>& text, std::size_t begin, std::size_t end) const;
    void breakParagraph(const std::vector<char32_t>& text, std::size_t begin, std::size_t end,
                        float wrapWidth);
    std::size_t fitCharacters(const std::vector<char32_t>& text, std::size_t begin, std::size_t end,
                              float wrapWidth) const;

    std::vector<TTF_Font*> fonts_;
    std::vector<bool> fontUsed_;
    std::vector<Line> lines_;
    int lineHeight_ = 0;
    int ascent_ = 0;
};

}  // namespace engine
