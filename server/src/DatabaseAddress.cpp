/*
 * Turns a "sqlite:" address into a database connection. "sqlite:data/app.db" yields the location
 * "data/app.db"; a bare "sqlite:" or another prefix yields nullopt.
 */
#include "DatabaseAddress.h"

#include "SqliteDatabase.h"

namespace tolvar::server {
namespace {

constexpr std::string_view kSqlitePrefix = "sqlite:";

bool startsWith(const std::string& text, std::string_view prefix) {
    // compare() clips the range to the text, so a text shorter than the prefix is simply unequal.
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::optional<DatabaseAddress> DatabaseAddress::parse(const std::string& text) {
    if (startsWith(text, kSqlitePrefix) && text.size() > kSqlitePrefix.size())
        return sqliteFile(text.substr(kSqlitePrefix.size()));
    return std::nullopt;
}

std::string DatabaseAddress::display() const {
    return std::string(kSqlitePrefix) + location;
}

std::unique_ptr<Database> connect(const DatabaseAddress& address) {
    return SqliteDatabase::open(address.location);
}

}  // namespace tolvar::server
