/*
 * Turns a configured database address into an open connection. The text's prefix picks the store
 * in parse, and connect later opens the matching backend from that choice, while display gives a
 * form for logs.
 */
#include "DatabaseAddress.h"

#include "PostgresDatabase.h"
#include "SqliteDatabase.h"

namespace tolvar::server {
namespace {

constexpr std::string_view kSqlitePrefix = "sqlite:";

bool startsWith(const std::string& text, std::string_view prefix) {
    // compare clamps the length to the text, so a text shorter than the prefix is unequal, not out
    // of range.
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::optional<DatabaseAddress> DatabaseAddress::parse(const std::string& text) {
    // A bare "sqlite:" names no file and ends as nullopt.
    if (startsWith(text, kSqlitePrefix) && text.size() > kSqlitePrefix.size())
        return sqliteFile(text.substr(kSqlitePrefix.size()));
    for (const std::string_view scheme : {"postgresql://", "postgres://"})
        if (startsWith(text, scheme) && text.size() > scheme.size())
            return DatabaseAddress{Store::Postgres, text, {}};
    return std::nullopt;
}

std::string DatabaseAddress::display() const {
    if (store == Store::Sqlite) return std::string(kSqlitePrefix) + location;
    // Only scheme, user, host, port and database: a password may sit in the user part or the query.
    const std::size_t hostStart = location.find("://") + 3;
    std::string shown = location.substr(0, location.find('?'));
    const std::size_t at = shown.rfind('@');
    if (at != std::string::npos && at >= hostStart) {
        const std::size_t colon = shown.find(':', hostStart);
        if (colon != std::string::npos && colon < at) shown.erase(colon, at - colon);
    }
    return shown;
}

std::unique_ptr<Database> connect(const DatabaseAddress& address) {
    if (address.store == DatabaseAddress::Store::Postgres)
        return PostgresDatabase::open(address.location, address.deadlines);
    return SqliteDatabase::open(address.location, address.deadlines);
}

}  // namespace tolvar::server
