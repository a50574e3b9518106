#include "JsonRows.h"

namespace tolvar::server {

rapidjson::Value makeObject(Reply& reply, StringMembers members) {
    auto& allocator = reply.allocator();
    rapidjson::Value object(rapidjson::kObjectType);
    for (const auto& [name, value] : members)
        object.AddMember(
            rapidjson::Value(name, allocator),
            rapidjson::Value(value.c_str(), static_cast<rapidjson::SizeType>(value.size()), allocator),
            allocator);
    return object;
}

void appendRow(Reply& reply, StringMembers members) {
    rapidjson::Value row = makeObject(reply, members);
    reply.body.PushBack(row, reply.allocator());
}

}  // namespace tolvar::server
