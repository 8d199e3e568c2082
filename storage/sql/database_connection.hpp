#pragma once

#include <chrono>
#include <filesystem>
#include <memory>

#include "storage/sqlite/connection.hpp"

namespace vellix::storage {

inline constexpr std::chrono::seconds kBusyTimeout{5};

// Opens an existing database file read-write with the settings every connection of the program
// has: foreign keys enforced (the schema's cascades depend on it), a 5 s busy timeout, a
// statement cache of up to 100 statements, and no way for its SQL to reach other files
// (confine_to_own_file). Throws sqlite::Error.
std::unique_ptr<sqlite::Connection> open_database_connection(const std::filesystem::path& file);

// Creates a missing database file in write-ahead-log mode (SQLite records the mode in the file,
// so later connections leave it alone). The file holds no tables yet. Throws sqlite::Error.
void create_database_file(const std::filesystem::path& file);

}  // namespace vellix::storage
