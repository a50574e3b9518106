#pragma once

#include <string_view>
#include <vector>

#include "Database.h"

namespace tolvar::server {

// The migration scripts compiled into the program, in order (generated from server/db/migrations).
const std::vector<std::string_view>& embeddedMigrations();

// Applies every script not yet recorded in PRAGMA user_version, each in its own transaction.
void migrate(Database& db, const std::vector<std::string_view>& scripts = embeddedMigrations());

}  // namespace tolvar::server
