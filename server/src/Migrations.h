#pragma once

#include <string_view>
#include <vector>

#include "Database.h"

namespace tolvar::server {

// The migration scripts compiled into the program, in order (generated from server/db/migrations).
const std::vector<std::string_view>& embeddedMigrations();

// Applies every script not yet recorded in the store's schema version, each in its own transaction
// and in the store's dialect (see server/db/schema.md). Call while holding the StartupLock.
void migrate(Database& db, const std::vector<std::string_view>& scripts = embeddedMigrations());

}  // namespace tolvar::server
