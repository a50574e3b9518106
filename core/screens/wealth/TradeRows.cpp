#include "core/screens/wealth/TradeRows.h"

#include "core/app/ZKConst.h"
#include "core/bridge/ZKUtils.h"
#include "core/net/AnswerReading.h"
#include "engine/scene/Label.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"

namespace tolvar {
namespace {

constexpr float kRowHeight = 170;
constexpr float kLeftMargin = 42;
constexpr float kRightMargin = 74;
constexpr float kUpperLine = 115;
constexpr float kLowerLine = 50;

// anchorX decides how a text grows: 0 starts it at `at`, 1 ends it there, which keeps the
// right-hand column flush whatever the length.
engine::Label* rowLabel(engine::Node* row, const std::string& text, int size, engine::Rgb colour,
                        float anchorX, engine::Vec2 at) {
    engine::Label* label = ZKUtils::createLabel(text, size);
    if (label == nullptr) return nullptr;
    label->setColor(colour);
    label->setAnchorPoint({anchorX, 0.5f});
    label->setPosition(at);
    row->addChild(label, 1);
    return label;
}

}  // namespace

std::vector<PageRecord> parsePageRecords(const rapidjson::Value& body, const std::string& isRedDefault) {
    std::vector<PageRecord> records;
    if (!body.IsArray()) return records;
    for (const auto& element : body.GetArray()) {
        if (!element.IsObject()) continue;
        records.push_back({{"tradeType", answer::text(element, "tradeType", "")},
                           {"tradeTime", answer::text(element, "tradeTime", "")},
                           {"tradeAmt", answer::text(element, "tradeAmt", "")},
                           {"tradeStatus", answer::text(element, "tradeStatus", "")},
                           {"isRed", answer::text(element, "isRed", isRedDefault)}});
    }
    return records;
}

engine::Node* makeTradeRow(const PageRecord& record, const TradeRowLook& look) {
    const float s = SCALE;
    const auto field = [&record](const char* key) {
        const auto found = record.find(key);
        return found == record.end() ? std::string() : found->second;
    };
    engine::NineSliceSprite* row = engine::NineSliceSprite::create("img/img_white.png");
    engine::Sprite* separator = engine::Sprite::create("img/img_hline.png");
    if (row == nullptr || separator == nullptr) return nullptr;
    row->setAnchorPoint({0, 0});
    row->setContentSize({SCREEN_W, kRowHeight * s});

    const std::string amount = field("tradeAmt");
    // Only a leading plus is green: "+10.00" is green, while "-10.00", "10.00" and an empty amount
    // are red.
    const engine::Rgb amountColour = !amount.empty() && amount[0] == '+' ? COLOR_GREEN : COLOR_RED;
    std::string status = field("tradeStatus");
    if (status.empty()) status = look.emptyStatus;
    const float right = SCREEN_W - kRightMargin * s;
    if (!rowLabel(row, field("tradeType"), FS_MIDDLE, COLOR_DARK, 0, {kLeftMargin * s, kUpperLine * s}))
        return nullptr;
    engine::Label* amountLabel = rowLabel(row, amount, FS_MIDDLE, amountColour, 1, {right, kUpperLine * s});
    if (amountLabel == nullptr) return nullptr;
    if (!rowLabel(row, field("tradeTime"), FS_SMALL, COLOR_GRAY, 0, {kLeftMargin * s, kLowerLine * s}) ||
        !rowLabel(row, status, FS_SMALL, COLOR_GRAY, 1, {right, kLowerLine * s}))
        return nullptr;
    // The look may carry no test at all, and then no row is marked.
    if (look.showsExperienceMark != nullptr && look.showsExperienceMark(field("isRed"))) {
        engine::Sprite* mark = engine::Sprite::create("img/icon_exp.png");
        if (mark == nullptr) return nullptr;
        mark->setScale(s);
        mark->setAnchorPoint({1, 0.5f});
        // Placed from the amount's finished box, so a longer amount pushes the mark further left;
        // its right edge keeps 20 design pixels of distance.
        mark->setPosition(amountLabel->getBoundingBox().minX() - 20 * s, kUpperLine * s);
        row->addChild(mark, 1, "exp");
    }
    separator->setScaleX(SCREEN_W / 12);
    separator->setScaleY(2 * s);
    separator->setAnchorPoint({0, 0.5f});
    separator->setPosition(0, kRowHeight * s);
    row->addChild(separator, 1);
    return row;
}

}  // namespace tolvar
