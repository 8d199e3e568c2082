#pragma once

#include <span>
#include <stdexcept>
#include <string_view>

#include "storage/sql/migration.hpp"
#include "storage/sqlite/connection.hpp"

namespace vellix::storage {

// The table in every migrated database that records which migrations were applied.
inline constexpr std::string_view kMigrationTable = "_vellix_migrations";

// A migration run refused or failed; what() is the text the pages receive.
class MigrationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Brings the database up to date with the up migrations of `registered`: refuses a database
// with a partially applied, unknown or modified migration, and applies each missing one in a
// transaction of its own together with its bookkeeping row. Throws MigrationError.
void run_migrations(sqlite::Connection& connection, std::span<const Migration> registered);

}  // namespace vellix::storage
