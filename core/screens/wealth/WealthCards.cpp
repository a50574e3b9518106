#include "core/screens/wealth/WealthCards.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "core/app/ZKConst.h"
#include "core/bridge/ZKUtils.h"
#include "core/net/AnswerReading.h"
#include "core/widgets/ZKScrollView.h"
#include "engine/scene/NineSliceSprite.h"

namespace tolvar::cards {

Record readRecord(const rapidjson::Value& object, const Fields& fields) {
    Record record;
    for (const auto& [name, fallback] : fields)
        record[name] = answer::text(object, name, fallback);
    return record;
}

std::vector<Record> readRecords(const rapidjson::Value& body, const Fields& fields) {
    std::vector<Record> records;
    if (!body.IsArray()) return records;
    for (const auto& element : body.GetArray())
        records.push_back(readRecord(element, fields));
    return records;
}

// Returns a reference into the record or to one shared empty string, so it costs no copy but must
// not outlive the record.
const std::string& field(const Record& record, const char* key) {
    static const std::string none;
    const auto found = record.find(key);
    return found == record.end() ? none : found->second;
}

engine::Label* addLabel(engine::Node* parent, const std::string& text, int size, engine::Rgb colour,
                        engine::Vec2 anchor, engine::Vec2 at) {
    engine::Label* label = ZKUtils::createLabel(text, size);
    if (label == nullptr) return nullptr;
    label->setColor(colour);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label, 1);
    return label;
}

engine::Sprite* addPicture(engine::Node* parent, const char* file, engine::Vec2 anchor, engine::Vec2 at) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (sprite == nullptr) return nullptr;
    sprite->setScale(SCALE);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(at);
    parent->addChild(sprite, 1);
    return sprite;
}

engine::Sprite* addSeparator(engine::Node* parent, float scaleX, float thickness, float y) {
    engine::Sprite* line = engine::Sprite::create("img/img_hline.png");
    if (line == nullptr) return nullptr;
    line->setScaleX(scaleX);
    line->setScaleY(thickness * SCALE);
    line->setAnchorPoint(kMiddleLeft);
    line->setPosition(0, y);
    parent->addChild(line, 1);
    return line;
}

engine::Node* addStrip(engine::Node* parent, float height, float bottom) {
    engine::NineSliceSprite* strip = engine::NineSliceSprite::create("img/img_white.png");
    if (strip == nullptr) return nullptr;
    strip->setContentSize({SCREEN_W, height});
    strip->setAnchorPoint({0, 0});
    strip->setPosition(0, bottom);
    parent->addChild(strip);
    return strip;
}

ZKDButton* addCard(engine::Node* parent, const char* pressedPicture, float height, float bottom, int index) {
    ZKDButton* card = ZKDButton::create("img/img_white.png", pressedPicture);
    if (card == nullptr) return nullptr;
    card->setNineSlice(true);
    card->setContentSize({SCREEN_W, height});
    card->setAnchorPoint({0, 0});
    card->setPosition(0, bottom);
    card->setTag(index);
    parent->addChild(card);
    return card;
}

void addHoldingFigures(engine::Node* card, const Record& holding, float left, float right,
                       const float (&rowY)[3]) {
    const struct {
        const char* caption;
        const char* key;
        engine::Rgb colour;
    } rows[] = {{"持有金额 ( 元 )", "investAmt", COLOR_DARK},
                {"体验金额 ( 元 )", "redAmt", COLOR_RED},
                {"预期收益 ( 元 )", "incomeAmt", COLOR_RED}};
    // rowY is in design pixels and scaled here, while left and right are used as they come. rows
    // and rowY both have three entries; another figure needs a longer rowY too.
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const float y = rowY[i] * SCALE;
        addLabel(card, rows[i].caption, FS_SMALL, COLOR_GRAY, kMiddleLeft, {left, y});
        addLabel(card, field(holding, rows[i].key), FS_SMALL, rows[i].colour, kMiddleRight, {right, y});
    }
}

std::string twoDecimals(double amount) {
    char text[64];
    // snprintf cuts the text off at 63 characters instead of overrunning the buffer. No grouping
    // is added: 1234.5 becomes "1234.50".
    std::snprintf(text, sizeof text, "%.2f", amount);
    return text;
}

double amountValue(const std::string& text) {
    const double value = std::strtod(text.c_str(), nullptr);
    // strtod also reads "inf", "nan" and, by overflow, "1e999"; these count as 0 so that one such
    // text cannot spoil a sum.
    return std::isfinite(value) ? value : 0;
}

ZKScrollView* addStillList(engine::Node* screen, float minHeight) {
    ZKScrollView* list = ZKScrollView::create();
    if (list == nullptr) return nullptr;
    const float visible = SCREEN_H - TOP_H;
    // Anchored by its top edge, so the y below is the underside of the top bar.
    list->setAnchorPoint({0, 1});
    list->setPosition(0, SCREEN_H - TOP_H);
    list->setContentSize({SCREEN_W, visible});
    list->setRefreshVisible(false);
    list->setLoadVisible(false);
    list->setBlockBotBounce(false);
    // With 900 visible, rows of 600 get a container of 900 and rows of 1500 one of 1500.
    list->setInnerContainerSize({SCREEN_W, std::max(visible, minHeight)});
    screen->addChild(list);
    return list;
}

}  // namespace tolvar::cards
