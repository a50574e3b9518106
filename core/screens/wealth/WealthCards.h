#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "core/widgets/ZKDButton.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace tolvar {
class ZKScrollView;
}  // namespace tolvar

namespace tolvar::cards {

// One object of a wealth answer as string values under their member names.
using Record = std::map<std::string, std::string>;
// The members a record keeps, each with the value it keeps when the member is missing or not a string.
using Fields = std::vector<std::pair<const char*, const char*>>;

// The objects of an array answer in their order; an element that is not an object reads as one with
// no members, a body that is not an array as no records.
std::vector<Record> readRecords(const rapidjson::Value& body, const Fields& fields);
Record readRecord(const rapidjson::Value& object, const Fields& fields);
// The value under `key`; "" when the record has none.
const std::string& field(const Record& record, const char* key);

inline constexpr engine::Vec2 kMiddleLeft{0, 0.5f};
inline constexpr engine::Vec2 kMiddleRight{1, 0.5f};
inline constexpr engine::Vec2 kCentre{0.5f, 0.5f};

// A label of the app's font added to `parent`; null when the font cannot be loaded.
engine::Label* addLabel(engine::Node* parent, const std::string& text, int size, engine::Rgb colour,
                        engine::Vec2 anchor, engine::Vec2 at);
// A picture scaled by SCALE added to `parent`; null when it cannot be loaded.
engine::Sprite* addPicture(engine::Node* parent, const char* file, engine::Vec2 anchor, engine::Vec2 at);
// The thin separator line scaled by (scaleX, thickness x SCALE), anchored middle-left at (0, y).
engine::Sprite* addSeparator(engine::Node* parent, float scaleX, float thickness, float y);
// A white nine-slice strip (SCREEN_W, height) anchored bottom-left at (0, bottom).
engine::Node* addStrip(engine::Node* parent, float height, float bottom);
// A white card of a list (SCREEN_W, height), anchored bottom-left at (0, bottom), tagged with its
// index and shown in `pressedPicture` while held; null when it cannot be made.
ZKDButton* addCard(engine::Node* parent, const char* pressedPicture, float height, float bottom, int index);

// A holding card's three figures, held amount, experience money and expected profit: each caption
// starts at `left` and its value ends at `right`, at the heights `rowY` (design pixels, top first).
void addHoldingFigures(engine::Node* card, const Record& holding, float left, float right,
                       const float (&rowY)[3]);

// Writes a sum of amounts with two decimals.
std::string twoDecimals(double amount);
// A list filling the screen under the top bar that neither refreshes nor loads, its rows at least
// `minHeight` tall (never less than the screen); null when it cannot be made.
ZKScrollView* addStillList(engine::Node* screen, float minHeight);
// The leading decimal number of an amount ("1,2" reads 1, "abc" 0).
double amountValue(const std::string& text);

}  // namespace tolvar::cards
