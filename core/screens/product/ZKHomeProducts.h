#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/base/Value.h"

namespace tolvar {

// Keys of a product record: an int-keyed map of the product list's strings.
enum ProductKey : int {
    PRODUCT_PERIOD = 100,
    PRODUCT_L_RATE = 101,
    PRODUCT_M_RATE = 102,
    PRODUCT_H_RATE = 103,
    PRODUCT_NEXT_DATE = 104,
    PRODUCT_END_DATE = 105,
    PRODUCT_REAL_INVEST_DAYS = 106,
    PRODUCT_HIGHT = 107,
    PRODUCT_MIDDLE = 108,
    PRODUCT_LOW = 109,
    PRODUCT_PID = 110,
};

// The record's string at `key`; "" when it has none.
std::string productField(const engine::Value& record, ProductKey key);

// Replaces `products` with the list of an answer body, in its order; false (and `products` left as it
// was) when the body is not an array. An element
// that is not an object is skipped; a missing or non-string member is stored as "" (for the id that
// reads as sold out, the safe side).
bool readProductList(const rapidjson::Value& body, std::vector<engine::Value>& products);

}  // namespace tolvar
