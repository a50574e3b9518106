#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "Envelope.h"

namespace tolvar::server {

using StringMembers = std::initializer_list<std::pair<const char*, std::string>>;

// An object of string members, built with the reply's allocator.
rapidjson::Value makeObject(Reply& reply, StringMembers members);
// Appends such an object to an array body.
void appendRow(Reply& reply, StringMembers members);

}  // namespace tolvar::server
