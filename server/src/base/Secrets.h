#pragma once

#include <string>

namespace tolvar::server {

// A random 32-byte key kept in `path` (owner-only, written atomically), created on first use.
std::string loadOrCreateSecret(const std::string& path);

}  // namespace tolvar::server
