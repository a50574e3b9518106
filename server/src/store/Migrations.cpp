#include "Migrations.h"

#include <string>

namespace tolvar::server {
namespace {

bool safeBesideRunningInstances(std::string_view script) {
    constexpr std::string_view kMark = "-- live: safe\n";
    for (std::size_t line = 0; line < script.size();) {
        if (script.substr(line, kMark.size()) == kMark) return true;
        const std::size_t end = script.find('\n', line);
        if (end == std::string_view::npos) break;
        line = end + 1;
    }
    return false;
}

}  // namespace

void migrate(Database& db, const std::vector<std::string_view>& scripts) {
    for (;;) {
        // The count is read under the write lock: another instance may have migrated meanwhile.
        WriteTransaction transaction(db);
        const auto applied = static_cast<std::size_t>(db.schemaVersion());
        if (applied >= scripts.size()) return;
        // A database in use may be served by instances of the version before, which rely on its schema.
        if (applied > 0 && !safeBesideRunningInstances(scripts[applied])) {
            const std::int64_t others = db.otherConnections();
            if (others > 0)
                throw MigrationRefused("migration " + std::to_string(applied + 1) +
                                       " must run with every instance stopped, and " +
                                       std::to_string(others) +
                                       " other connections are open on the database: stop the other "
                                       "instances, then start this version (docs/operations.md)");
        }
        db.execScript(db.adaptScript(scripts[applied]));
        db.setSchemaVersion(static_cast<std::int64_t>(applied + 1));
        transaction.commit();
    }
}

}  // namespace tolvar::server
