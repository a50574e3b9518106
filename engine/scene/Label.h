#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Retained.h"
#include "engine/scene/Node.h"
#include "engine/scene/TextLayout.h"
#include "engine/scene/Texture.h"

namespace engine {

// Text in a TrueType font. The content size is the measured text, or the given dimensions.
// setColor colours the text. The text is drawn into a picture once per change.
class Label : public Node {
  public:
    // `fontFile` is a content file ("font/x.ttf"). When it cannot be opened the label keeps its text
    // but measures and draws nothing; null only for a size that is not positive.
    static Label* create(const std::string& text, const std::string& fontFile, float fontSize,
                         const Size& dimensions = {}, TextHAlignment horizontal = TextHAlignment::Left,
                         TextVAlignment vertical = TextVAlignment::Top);
    // A font by name ("Arial"), with the CJK font standing in for characters it lacks.
    static Label* createSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions = {},
                                   TextHAlignment horizontal = TextHAlignment::Left,
                                   TextVAlignment vertical = TextVAlignment::Top);
    using Node::init;
    bool init(std::vector<TTF_Font*> fonts, const std::string& text, float fontSize, const Size& dimensions,
              TextHAlignment horizontal, TextVAlignment vertical);
    ~Label() override;

    // The font file that stands in for characters a system font lacks, and for a missing system font.
    static constexpr const char* kFallbackFont = "font/Microsoft YaHei.ttf";

    // False when the font file could not be opened: the text is kept but not drawn.
    bool hasFont() const { return !fonts_.empty(); }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    float getFontSize() const { return fontSize_; }
    void setTextColor(Rgba color);

    // Wrapping width for text without fixed dimensions; 0 wraps only at line feeds.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    // A box the text is wrapped to (width) and aligned in (height); 0 leaves that side to the text.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return horizontal_; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return vertical_; }
    std::size_t getLineCount() const;

    // The drawn text as a picture (made on demand); null for empty text.
    Texture* getTexture();

    void draw(Canvas& canvas, const DrawState& state) override;
    bool drawsWithinContent() const override { return true; }

  private:
    void relayout();

    std::vector<TTF_Font*> fonts_;
    std::string text_;
    float fontSize_ = 0;
    float maxLineWidth_ = 0;
    Size dimensions_;
    TextHAlignment horizontal_ = TextHAlignment::Left;
    TextVAlignment vertical_ = TextVAlignment::Top;
    std::unique_ptr<TextLayout> layout_;
    Retained<Texture> texture_;
    bool textureStale_ = true;
};

}  // namespace engine
