#pragma once

#include <map>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/scene/Node.h"

namespace tolvar {

// One movement of a wealth list as the service lists it: tradeType, tradeTime, tradeAmt, tradeStatus
// and isRed, every one a string.
using PageRecord = std::map<std::string, std::string>;

// The objects of a page answer in their order; a member that is missing or not a string reads as ""
// (isRed as `isRedDefault`), an element that is not an object is left out, and a body that is not
// an array holds no records.
std::vector<PageRecord> parsePageRecords(const rapidjson::Value& body, const std::string& isRedDefault);

// How the lists differ in drawing a movement.
struct TradeRowLook {
    // Shown for an empty tradeStatus.
    std::string emptyStatus;
    // Whether isRed asks for the experience-money mark.
    bool (*showsExperienceMark)(const std::string& isRed);
};

// A row of the list, 170 design pixels high and as wide as the screen, anchored bottom-left: the type
// and amount above, the time and status below, the separator on its top edge. Null on failure.
engine::Node* makeTradeRow(const PageRecord& record, const TradeRowLook& look);

}  // namespace tolvar
