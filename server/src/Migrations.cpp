#include "Migrations.h"

#include <string>

namespace tolvar::server {

void migrate(Database& db, const std::vector<std::string_view>& scripts) {
    std::int64_t applied = 0;
    {
        auto version = db.prepare("PRAGMA user_version");
        if (version.step()) applied = version.integer(0);
    }
    for (std::size_t index = static_cast<std::size_t>(applied); index < scripts.size(); ++index) {
        WriteTransaction transaction(db);
        db.execScript(std::string(scripts[index]));
        db.execScript("PRAGMA user_version = " + std::to_string(index + 1));
        transaction.commit();
    }
}

}  // namespace tolvar::server
