#pragma once

#include <string_view>

#include "storage/sql/migration.hpp"

namespace vellix::storage {

inline constexpr std::string_view kNotesConnectionString = "sqlite:notes.db";

// The bytes of the files of migrations/, embedded at build time.
std::string_view initial_migration_sql() noexcept;
std::string_view lookup_indexes_migration_sql() noexcept;
std::string_view view_order_indexes_migration_sql() noexcept;
std::string_view search_index_migration_sql() noexcept;

// What the host registers with the SQL bridge: notes.db and its migrations.
MigrationRegistry notes_database_migrations();

}  // namespace vellix::storage
