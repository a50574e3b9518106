#pragma once

#include <stdexcept>
#include <string_view>
#include <vector>

#include "Database.h"

namespace tolvar::server {

// The migration scripts compiled into the program, in order (generated from server/db/migrations).
const std::vector<std::string_view>& embeddedMigrations();

// Applies every script not yet recorded in the store's schema version, each in its own transaction
// and in the store's dialect (see server/db/schema.md). Call while holding the StartupLock. A script
// that older instances keep working beside says so in a line "-- live: safe"; any other is refused
// (MigrationRefused) while other instances are connected to a database already in use.
struct MigrationRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};
void migrate(Database& db, const std::vector<std::string_view>& scripts = embeddedMigrations());

}  // namespace tolvar::server
