/*
 * Turns a string and a list of fonts into a picture in two stages. relayout() wraps and measures
 * at once, so the content size is right straight after a setter, while getTexture() renders only
 * when the picture is next asked for. Text, wrap width and dimensions go through relayout(); an
 * alignment change leaves the measurements alone and only marks the picture stale. The font
 * pointers are borrowed from FontCache, which must not be cleared while a label still uses them.
 */
#include "engine/scene/Label.h"

#include <filesystem>

#include "engine/base/AssetPaths.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/FontCache.h"

namespace engine {
namespace {
// Rounds to the nearest whole pixel: 17.5 gives 18 and 17.4 gives 17. A size below 0.5 gives 0,
// for which the cache returns no font.
int pixelSize(float fontSize) {
    return static_cast<int>(fontSize + 0.5f);
}

// "Arial" is shipped as font/Arial.ttf; a name that is already a file is used as it is.
std::string systemFontFile(const std::string& name) {
    // The endings are case-sensitive: "Arial.TTF" is looked up as "font/Arial.TTF.ttf". A file
    // that is not found, or cannot be checked, gives the fallback font.
    const bool isFile = name.ends_with(".ttf") || name.ends_with(".ttc") || name.ends_with(".otf");
    const std::string file = isFile ? name : "font/" + name + ".ttf";
    std::error_code error;
    return std::filesystem::exists(resolveAssetPath(file), error) ? file : Label::kFallbackFont;
}
}  // namespace

Label* Label::create(const std::string& text, const std::string& fontFile, float fontSize,
                     const Size& dimensions, TextHAlignment horizontal, TextVAlignment vertical) {
    // Without its font (reported by the cache) the label keeps its text and draws nothing.
    std::vector<TTF_Font*> fonts;
    if (TTF_Font* font = FontCache::shared().get(fontFile, pixelSize(fontSize))) fonts.push_back(font);
    return createInitialized<Label>(std::move(fonts), text, fontSize, dimensions, horizontal, vertical);
}

Label* Label::createSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                               const Size& dimensions, TextHAlignment horizontal, TextVAlignment vertical) {
    const std::string file = systemFontFile(fontName);
    std::vector<TTF_Font*> fonts;
    if (TTF_Font* main = FontCache::shared().get(file, pixelSize(fontSize))) fonts.push_back(main);
    // When the name already resolved to the fallback, adding it again would list the same handle
    // twice.
    if (file != kFallbackFont) {
        if (TTF_Font* fallback = FontCache::shared().get(kFallbackFont, pixelSize(fontSize)))
            fonts.push_back(fallback);
    }
    return createInitialized<Label>(std::move(fonts), text, fontSize, dimensions, horizontal, vertical);
}

bool Label::init(std::vector<TTF_Font*> fonts, const std::string& text, float fontSize,
                 const Size& dimensions, TextHAlignment horizontal, TextVAlignment vertical) {
    if (fontSize <= 0) return false;
    fonts_ = std::move(fonts);
    text_ = text;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    horizontal_ = horizontal;
    vertical_ = vertical;
    setAnchorPoint({0.5f, 0.5f});
    // Runs last because it reads the fields set above. It also creates layout_, which
    // getLineCount() and getTexture() use without a null check.
    relayout();
    return true;
}

Label::~Label() = default;

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

// Colour and alpha become the node's tint and opacity, applied when the picture is drawn, so
// nothing is rendered again.
void Label::setTextColor(Rgba color) {
    setColor(color.rgb());
    setOpacity(color.a);
}

void Label::setMaxLineWidth(float width) {
    if (width == maxLineWidth_) return;
    maxLineWidth_ = width;
    relayout();
}

void Label::setDimensions(float width, float height) {
    if (Size(width, height) == dimensions_) return;
    dimensions_ = {width, height};
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    if (alignment == horizontal_) return;
    horizontal_ = alignment;
    textureStale_ = true;
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    if (alignment == vertical_) return;
    vertical_ = alignment;
    textureStale_ = true;
}

std::size_t Label::getLineCount() const {
    return text_.empty() ? 0 : layout_->lines().size();
}

void Label::relayout() {
    // A fixed width wins over the maximum line width: with dimensions 200 x 0 and a maximum of
    // 120, the text wraps at 200 and the content is 200 wide and as high as the text. Empty text
    // measures 0 x 0, but a fixed side still counts.
    const float wrap = dimensions_.width > 0 ? dimensions_.width : maxLineWidth_;
    layout_ = std::make_unique<TextLayout>(fonts_, text_, wrap);
    const float textWidth = text_.empty() ? 0 : static_cast<float>(layout_->widestLine());
    const float textHeight = text_.empty() ? 0 : static_cast<float>(layout_->textHeight());
    setContentSize({dimensions_.width > 0 ? dimensions_.width : textWidth,
                    dimensions_.height > 0 ? dimensions_.height : textHeight});
    textureStale_ = true;
}

Texture* Label::getTexture() {
    if (textureStale_) {
        texture_ =
            text_.empty()
                ? nullptr
                : Texture::createFromSurface(layout_->render(getContentSize(), horizontal_, vertical_));
        // Cleared even when there is no picture, so a null result stands until the next change
        // instead of being tried on each draw.
        textureStale_ = false;
    }
    return texture_.get();
}

void Label::draw(Canvas& canvas, const DrawState& state) {
    Texture* texture = getTexture();
    if (texture == nullptr) return;
    const Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    // The picture is whole pixels; it hangs from the top edge of the content box.
    const float top = getContentSize().height;
    // With a content height of 30.5 and a picture 30 pixels high, the picture spans y 0.5 to 30.5,
    // leaving the spare half pixel below the text.
    canvas.drawTexture({texture, whole, {0, top - whole.size.height, whole.size.width, whole.size.height}},
                       state.toWorld, state.tint());
}

}  // namespace engine
