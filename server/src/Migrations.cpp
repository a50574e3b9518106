#include "Migrations.h"

#include <string>

namespace tolvar::server {

void migrate(Database& db, const std::vector<std::string_view>& scripts) {
    for (;;) {
        // The count is read under the write lock: another instance may have migrated meanwhile.
        WriteTransaction transaction(db);
        const auto applied = static_cast<std::size_t>(db.schemaVersion());
        if (applied >= scripts.size()) return;
        db.execScript(db.adaptScript(scripts[applied]));
        db.setSchemaVersion(static_cast<std::int64_t>(applied + 1));
        transaction.commit();
    }
}

}  // namespace tolvar::server
