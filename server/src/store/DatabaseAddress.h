#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Database.h"

namespace tolvar::server {

// Where the data lives: "sqlite:PATH" (a file) or "postgresql://..." (a libpq connection URI).
struct DatabaseAddress {
    enum class Store { Sqlite, Postgres };
    Store store = Store::Sqlite;
    std::string location;  // the file path, or the whole URI
    StoreDeadlines deadlines;

    // Null when the text is neither form (or names no file).
    static std::optional<DatabaseAddress> parse(const std::string& text);
    static DatabaseAddress sqliteFile(const std::string& path) { return {Store::Sqlite, path, {}}; }
    // For log lines: a URI loses its password.
    std::string display() const;
};

// A new connection; throws DatabaseError when the store cannot be reached.
std::unique_ptr<Database> connect(const DatabaseAddress& address);

}  // namespace tolvar::server
