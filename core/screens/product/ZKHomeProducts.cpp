/*
 * Turns the product list in a service answer into int-keyed records of strings, and reads single
 * strings back out by key. One table pairs the record keys with their JSON member names, so
 * reading a list is the same loop for every field.
 */
#include "core/screens/product/ZKHomeProducts.h"

#include <utility>

#include "core/net/AnswerReading.h"

namespace tolvar {
namespace {

struct Member {
    ProductKey key;
    const char* name;
};

// A ProductKey without a row here is not filled from an answer, and productField() then gives ""
// for it.
constexpr Member kMembers[] = {
    {PRODUCT_PERIOD, "period"},
    {PRODUCT_L_RATE, "lRate"},
    {PRODUCT_M_RATE, "mRate"},
    {PRODUCT_H_RATE, "hRate"},
    {PRODUCT_NEXT_DATE, "nextDate"},
    {PRODUCT_END_DATE, "endDate"},
    {PRODUCT_REAL_INVEST_DAYS, "realInvestDays"},
    {PRODUCT_HIGHT, "hight"},
    {PRODUCT_MIDDLE, "middle"},
    {PRODUCT_LOW, "low"},
    {PRODUCT_PID, "pid"},
};

}  // namespace

std::string productField(const engine::Value& record, ProductKey key) {
    const engine::IntValueMap& fields = record.asIntKeyMap();
    const auto found = fields.find(key);
    return found == fields.end() ? std::string() : found->second.asString();
}

bool readProductList(const rapidjson::Value& body, std::vector<engine::Value>& products) {
    if (!body.IsArray()) return false;
    // Filled apart and moved over at the end. An empty array counts as read and leaves `products`
    // empty.
    std::vector<engine::Value> read;
    for (const rapidjson::Value& element : body.GetArray()) {
        if (!element.IsObject()) continue;
        engine::IntValueMap record;
        for (const Member& member : kMembers)
            record[member.key] = answer::text(element, member.name, "");
        read.emplace_back(std::move(record));
    }
    products = std::move(read);
    return true;
}

}  // namespace tolvar
