/*
 * Lays the manifest's pictures out as a grid of labelled cells, one scene per page. buildPage
 * picks the run of pictures that belongs to its page and gives each to addCell with that cell's
 * rectangle; addCell adds the checkerboard before the picture, so the picture lies over it, and
 * then the captions. Coordinates run upward from the page's bottom left, so rows are counted down
 * from the header. Building a page leaves the picture list unchanged, so pages can be built in any
 * order or more than once.
 */
#include "host/desktop/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace host {
namespace {

constexpr int kColumns = 5;
constexpr int kRows = 7;
constexpr float kHeaderHeight = 90;
constexpr float kCellWidth = ContactSheet::kPageSize.width / kColumns;
// The fraction is kept: (1920 - 90) / 7 is about 261.4, so seven rows fill the space below the
// header. A cell is 1080 / 5 = 216 wide.
constexpr float kCellHeight = (ContactSheet::kPageSize.height - kHeaderHeight) / kRows;
constexpr float kMargin = 8;
// Room at the bottom of a cell for its two caption lines. With the margins it leaves a picture box
// of 200 by about 177.4.
constexpr float kCaptionHeight = 76;
constexpr float kChecker = 12;
constexpr float kLargestEnlargement = 4;
constexpr engine::Rgba kPage{255, 255, 255, 255};
constexpr engine::Rgba kCheckerLight{214, 214, 220, 255};
constexpr engine::Rgba kCheckerDark{168, 168, 178, 255};
constexpr engine::Rgb kCaption{30, 30, 30};
constexpr engine::Rgb kMissing{200, 0, 0};

// Centred text; nothing when the font cannot be opened.
void addCaption(engine::Node& parent, const std::string& text, float size, engine::Rgb color, float width,
                engine::Vec2 centre) {
    engine::Label* label = engine::Label::create(text, engine::Label::kFallbackFont, size, {width, 0},
                                                 engine::TextHAlignment::Center);
    if (label == nullptr) return;
    label->setColor(color);
    label->setPosition(centre);
    parent.addChild(label);
}

// One light layer covers the whole box and only the dark squares are added on top, which halves
// the number of nodes. Rounding the counts up covers the box's edges: 200 / 12 gives 17 columns.
void addChecker(engine::Node& parent, const engine::Rect& box) {
    const int columns = static_cast<int>(std::ceil(box.size.width / kChecker));
    const int rows = static_cast<int>(std::ceil(box.size.height / kChecker));
    parent.addChild(engine::ColorLayer::create(kCheckerLight, box.size.width, box.size.height));
    // The layer just added is fetched back as the last child, so this must directly follow its
    // addChild.
    parent.getChildren().back()->setPosition(box.origin);
    for (int row = 0; row < rows; ++row) {
        // Even rows start at column 0 and odd ones at column 1, which makes the pattern alternate.
        for (int column = (row % 2); column < columns; column += 2) {
            const float x = static_cast<float>(column) * kChecker;
            const float y = static_cast<float>(row) * kChecker;
            // The last column and row are cut to the box: column 16 starts at 192, so in a box 200
            // wide it is 8 wide, not 12.
            const float w = std::min(kChecker, box.size.width - x);
            const float h = std::min(kChecker, box.size.height - y);
            engine::ColorLayer* square = engine::ColorLayer::create(kCheckerDark, w, h);
            square->setPosition(box.origin.x + x, box.origin.y + y);
            parent.addChild(square);
        }
    }
}

// Whole factors for enlarging, so single pixels stay crisp; any factor for shrinking.
float fitScale(float width, float height, const engine::Size& room) {
    // The tighter direction decides. In a 200 by 177.4 box a 60 by 60 picture fits 2.96 times and
    // is drawn at 2, a 30 by 30 one fits 5.9 times and stops at 4, and a 400 by 100 one shrinks to
    // 0.5. Width and height must not be zero.
    const float fit = std::min(room.width / width, room.height / height);
    if (fit >= 1) return std::min(std::floor(fit), kLargestEnlargement);
    return fit;
}

// Factors from 1 up come from fitScale as whole numbers, so no decimals are lost; 0.5 becomes
// "×0.50". At exactly 1 the result is empty and the caption shows the size alone.
std::string formatScale(float scale) {
    char text[32];
    if (scale >= 1) {
        std::snprintf(text, sizeof text, " ×%.0f", scale);
    } else {
        std::snprintf(text, sizeof text, " ×%.2f", scale);
    }
    return scale == 1 ? std::string() : std::string(text);
}

void addCell(engine::Node& page, const PictureEntry& picture, const engine::Rect& cell) {
    // The box sits above the caption strip, with a margin on its left, right and top.
    const engine::Rect box(cell.minX() + kMargin, cell.minY() + kCaptionHeight, cell.size.width - 2 * kMargin,
                           cell.size.height - kCaptionHeight - kMargin);
    addChecker(page, box);
    std::string sizeText = std::to_string(picture.width) + "×" + std::to_string(picture.height);
    // A picture that cannot be loaded still gets its cell, with its name and the manifest's size
    // under the red word.
    engine::Sprite* sprite = engine::Sprite::create(picture.name);
    if (sprite == nullptr) {
        addCaption(page, "missing", 26, kMissing, box.size.width, {box.midX(), box.midY()});
    } else if (!picture.nineSlice) {
        const engine::Size own = sprite->getContentSize();
        const float scale = fitScale(own.width, own.height, box.size);
        sprite->setScale(scale);
        sprite->setPosition(box.midX(), box.midY());
        page.addChild(sprite);
        sizeText += formatScale(scale);
    } else {
        // The picture itself on the left, stretched to the right half's size on the right.
        const engine::Size half(box.size.width / 2 - kMargin, box.size.height - 2 * kMargin);
        const engine::Size own = sprite->getContentSize();
        const float scale = fitScale(own.width, own.height, half);
        sprite->setScale(scale);
        sprite->setPosition(box.minX() + box.size.width / 4, box.midY());
        page.addChild(sprite);
        // The stretchable middle is what the four borders leave: a 30 by 20 picture with borders
        // of 10 left and right and 5 top and bottom gives a 10 by 10 rectangle at (10, 5).
        const engine::Rect middle(static_cast<float>(picture.left), static_cast<float>(picture.top),
                                  static_cast<float>(picture.width - picture.left - picture.right),
                                  static_cast<float>(picture.height - picture.top - picture.bottom));
        if (engine::NineSliceSprite* stretched = engine::NineSliceSprite::create(picture.name, middle)) {
            stretched->setContentSize(half);
            stretched->setPosition(box.minX() + box.size.width * 3 / 4, box.midY());
            page.addChild(stretched);
        }
        sizeText += formatScale(scale) + " 9-slice " + std::to_string(picture.left) + "," +
                    std::to_string(picture.top) + "," + std::to_string(picture.right) + "," +
                    std::to_string(picture.bottom);
    }
    // Searching backwards from position 0 can match only at the start, so "img/" deeper in a name
    // stays.
    const std::string shortName = picture.name.rfind("img/", 0) == 0 ? picture.name.substr(4) : picture.name;
    addCaption(page, shortName, 22, kCaption, cell.size.width - 4,
               {cell.midX(), cell.minY() + kCaptionHeight - 22});
    addCaption(page, sizeText, 16, kCaption, cell.size.width - 4, {cell.midX(), cell.minY() + 20});
}

}  // namespace

ContactSheet::ContactSheet(std::vector<PictureEntry> pictures) : pictures_(std::move(pictures)) {}

std::size_t ContactSheet::pageCount() const {
    constexpr std::size_t perPage = kColumns * kRows;
    // Division rounded up: 35 pictures make one page, 36 make two, and an empty list makes none.
    return (pictures_.size() + perPage - 1) / perPage;
}

engine::Scene* ContactSheet::buildPage(std::size_t index) const {
    // With no pictures even page 0 is refused, so the code below has at least one picture to show.
    if (index >= pageCount()) return nullptr;
    engine::Scene* scene = engine::Scene::create(kPageSize);
    scene->addChild(engine::ColorLayer::create(kPage, kPageSize.width, kPageSize.height));
    const std::string title = "Pictures " + std::to_string(index + 1) + "/" + std::to_string(pageCount()) +
                              "  (" + std::to_string(pictures_.size()) + " in img/manifest.tsv)";
    addCaption(*scene, title, 34, kCaption, kPageSize.width,
               {kPageSize.width / 2, kPageSize.height - kHeaderHeight / 2});
    constexpr std::size_t perPage = kColumns * kRows;
    const std::size_t first = index * perPage;
    // A last page may be partly filled: with 36 pictures, page 1 covers only index 35.
    const std::size_t last = std::min(pictures_.size(), first + perPage);
    for (std::size_t i = first; i < last; ++i) {
        const int slot = static_cast<int>(i - first);
        const float x = static_cast<float>(slot % kColumns) * kCellWidth;
        // Slot 7 is column 2 of row 1: x is 432 and top about 1568.6. The cell's origin is its
        // lower left corner, hence the height taken off below.
        const float top =
            kPageSize.height - kHeaderHeight - static_cast<float>(slot / kColumns) * kCellHeight;
        addCell(*scene, pictures_[i], {x, top - kCellHeight, kCellWidth, kCellHeight});
    }
    return scene;
}

}  // namespace host
